#pragma once

#include <GL/gl.h>

#include <cstdio>

struct XmlElement;
class CSGNodeFactory;

// Copies the current colour into the material when colour tracking is on.
void syncColorMaterial();

// How a floor or wall is textured: its texture slot, the GL texture the
// program bound to that slot, and the texture transform.
class TextureMapping {
public:
    virtual ~TextureMapping() = default;

    virtual GLuint getTextureName() const { return textureName_; }
    virtual void setTextureName(GLuint name) { textureName_ = name; }
    virtual int getTextureID() const { return textureID_; }
    virtual void setTextureID(int id) { textureID_ = id; }
    virtual float getTranslationS() const { return translationS_; }
    virtual void setTranslationS(float v) { translationS_ = v; }
    virtual float getTranslationT() const { return translationT_; }
    virtual void setTranslationT(float v) { translationT_ = v; }
    virtual float getScaleS() const { return scaleS_; }
    virtual void setScaleS(float v) { scaleS_ = v; }
    virtual float getScaleT() const { return scaleT_; }
    virtual void setScaleT(float v) { scaleT_ = v; }
    virtual float getRotation() const { return rotation_; }
    // Stores the angle less its whole turns, keeping its sign.
    virtual void setRotation(float degrees);
    virtual bool getNeedsRebind() const { return needsRebind_; }
    virtual void setNeedsRebind(bool v) { needsRebind_ = v; }

protected:
    // Colour, texture and texture matrix for drawing the surface at `time`
    // (the plan view draws `planColour` untextured; a selected surface is red
    // there and tinted in a lit view). Returns whether the surface is
    // textured; endSurface undoes what beginSurface set.
    bool beginSurface(float time, const float planColour[3], bool selected) const;
    void endSurface(bool textured) const;

    // The texture attributes of a floor or wall element.
    void writeTextureAttributes(FILE* out) const;
    void readTextureAttributes(const XmlElement& e, CSGNodeFactory& factory);

    int textureID_ = 0;
    GLuint textureName_ = 0;
    float translationS_ = 0, translationT_ = 0;
    float scaleS_ = 1, scaleT_ = 1;
    float rotation_ = 0;
    bool needsRebind_ = true;
};
