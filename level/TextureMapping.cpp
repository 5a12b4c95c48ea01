#include "TextureMapping.h"

#include <cmath>
#include <cstdio>

#include "CSGNode.h"
#include "ValueLimits.h"
#include "XmlElement.h"

void TextureMapping::setRotation(float degrees) {
    // Whole turns counted from the angle truncated toward zero, in floating
    // point: any finite angle keeps its sign and its part of a turn.
    if (!std::isfinite(degrees)) {
        rotation_ = 0;
        return;
    }
    const double turns = std::trunc(std::trunc(double(degrees)) / 360.0);
    rotation_ = float(double(degrees) - 360.0 * turns);
}

// With colour tracking on, GL copies a glColor into the material only when
// the colour differs from the current one. A node that drew in its own colour
// and then restored the current colour with glPopAttrib leaves the material
// in its colour, and a following glColor of the restored value changes
// nothing: the surface would be tinted. Switching tracking off and on copies
// the current colour into the material again.
void syncColorMaterial() {
    if (glIsEnabled(GL_COLOR_MATERIAL)) {
        glDisable(GL_COLOR_MATERIAL);
        glEnable(GL_COLOR_MATERIAL);
    }
}

bool TextureMapping::beginSurface(float time, const float planColour[3], bool selected) const {
    glPushAttrib(GL_CURRENT_BIT);
    bool textured = false;
    if (time == PLAN_VIEW_TIME) {
        glColor3fv(planColour);
    } else {
        glColor3f(1, 1, 1);
        if (textureName_ != 0) {
            textured = true;
            glEnable(GL_TEXTURE_2D);
            glBindTexture(GL_TEXTURE_2D, textureName_);
            glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
            glMatrixMode(GL_TEXTURE);
            glPushMatrix();
            glLoadIdentity();
            glScalef(scaleS_, scaleT_, 1);
            glTranslatef(0.5f, 0.5f, 0);
            glRotatef(rotation_, 0, 0, 1);
            glTranslatef(-0.5f, -0.5f, 0);
            glTranslatef(translationS_, translationT_, 0);
            glMatrixMode(GL_MODELVIEW);
        }
    }
    // Selected: red in the plan; in a lit view a light tint through which
    // the picture still shows.
    if (selected) time == PLAN_VIEW_TIME ? glColor3f(1, 0, 0) : glColor3f(1, 0.7f, 0.7f);
    syncColorMaterial();
    return textured;
}

void TextureMapping::endSurface(bool textured) const {
    if (textured) {
        glDisable(GL_TEXTURE_2D);
        glMatrixMode(GL_TEXTURE);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
    }
    glPopAttrib();
}

void TextureMapping::writeTextureAttributes(FILE* out) const {
    fprintf(out,
            "TextureID = \"%i\" TexTX = \"%f\" TexTY = \"%f\" TexScaleX = \"%f\" TexScaleY = "
            "\"%f\" TexRotationAngleDeg = \"%f\"",
            textureID_, translationS_, translationT_, scaleS_, scaleT_, rotation_);
}

void TextureMapping::readTextureAttributes(const XmlElement& e, CSGNodeFactory& factory) {
    // The slot stays as read: the level check reports one outside the list.
    textureID_ = e.attrInt("TextureID");
    BoundedReader a(e, factory);
    translationS_ = a.real("TexTX", limits::kTexturePlacement);
    translationT_ = a.real("TexTY", limits::kTexturePlacement);
    scaleS_ = a.real("TexScaleX", limits::kTexturePlacement);
    scaleT_ = a.real("TexScaleY", limits::kTexturePlacement);
    // Stored as read, without reduction.
    rotation_ = a.real("TexRotationAngleDeg", limits::kAngle);
}
