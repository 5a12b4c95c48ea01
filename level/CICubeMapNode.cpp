#include "CICubeMapNode.h"

#include <algorithm>
#include <cmath>

#include "GameFolders.h"
#include "ImageLibrary.h"
#include "XmlElement.h"

const char* const CICubeMapNode::kFaceSuffixes[6] = {"_negx", "_posx", "_negy",
                                                     "_posy", "_negz", "_posz"};

namespace {
// Whether every pixel of an RGB picture has the same colour, given in `rgb`.
bool oneColour(const Image& image, unsigned char rgb[3]) {
    if (image.channels != 3 || image.pixels.size() < 3) return false;
    const unsigned char* p = image.pixels.data();
    for (size_t i = 3; i + 2 < image.pixels.size(); i += 3)
        if (p[i] != p[0] || p[i + 1] != p[1] || p[i + 2] != p[2]) return false;
    std::copy(p, p + 3, rgb);
    return true;
}
}  // namespace

CICubeMapNode::~CICubeMapNode() {
    for (GLuint name : faceTextures)
        if (name != 0 && glIsTexture(name)) glDeleteTextures(1, &name);
}

std::string CICubeMapNode::faceFileName(int face) const {
    // Only a dot of the file's own name starts an extension ("../data/sky"
    // has none).
    const size_t dot = TextureBaseName.rfind('.');
    const size_t slash = TextureBaseName.find_last_of("/\\");
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return TextureBaseName + kFaceSuffixes[face];
    return TextureBaseName.substr(0, dot) + kFaceSuffixes[face] + TextureBaseName.substr(dot);
}

void CICubeMapNode::prepareGL() {
    glPushAttrib(GL_ENABLE_BIT);
    glDisable(GL_TEXTURE_1D);
    glEnable(GL_TEXTURE_2D);
    if (faceTextures[0] == 0) glGenTextures(6, faceTextures);
    // A face that cannot be read shows a dark grey.
    Image grey;
    grey.width = grey.height = 1;
    grey.channels = 3;
    grey.pixels = {48, 48, 56};
    for (int i = 0; i < 6; ++i) {
        // Converted to 8-bit RGB so that images with alpha or a palette do
        // not reach GL as garbage.
        const Image face = loadImage(pathFrom(fileFolder, faceFileName(i)), ImageChannels::RGB);
        const Image& shown = face.empty() ? grey : face;
        setTextureImage(faceTextures[i], shown, TextureSampling::SkyFace);
        faceIsFlat[i] = oneColour(shown, flatColour[i]);
    }
    glPopAttrib();
    needsLoad = false;
}

void CICubeMapNode::render(float) {
    if (needsLoad) prepareGL();
    Matrix4 m;
    glGetFloatv(GL_MODELVIEW_MATRIX, m.m);
    m.transpose();
    m.m[3] = m.m[7] = m.m[11] = 0;
    m.m[15] = 1;
    const float s = std::pow(m.determinant(), 0.33333334f);
    Matrix4 scale;
    if (s != 0 && std::isfinite(s)) scale.m[0] = scale.m[5] = scale.m[10] = 1.0f / s;
    orientation = m * scale;

    if (!behindNow()) {
        for (int p = 0; p < 4; ++p) glDisable(GL_CLIP_PLANE0 + p);
        drawFaces();
    }
    for (int p = 0; p < 4; ++p) glEnable(GL_CLIP_PLANE0 + p);
    glDisable(GL_TEXTURE_2D);
}

bool CICubeMapNode::behindNow() const {
    if (!drawnBehind || !glIsEnabled(GL_DEPTH_TEST)) return false;
    GLint renderMode = GL_RENDER;
    glGetIntegerv(GL_RENDER_MODE, &renderMode);
    return renderMode == GL_RENDER;
}

void CICubeMapNode::drawBehind() const {
    glPushAttrib(GL_ENABLE_BIT | GL_DEPTH_BUFFER_BIT | GL_VIEWPORT_BIT);
    for (int p = 0; p < 4; ++p) glDisable(GL_CLIP_PLANE0 + p);
    glDepthRange(1, 1);
    glDepthFunc(GL_LEQUAL);
    drawFaces();
    glPopAttrib();
}

void CICubeMapNode::drawFaces() const {
    glMatrixMode(GL_MODELVIEW);
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT);
    glPushMatrix();
    glLoadIdentity();
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_1D);
    glDepthMask(GL_FALSE);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    Matrix4 turn = orientation;
    turn.transpose();
    glMultMatrixf(turn.m);
    glScalef(-1, -1, 1);

    static const float c[8][3] = {{-1, 1, -1}, {-1, -1, -1}, {1, -1, -1}, {1, 1, -1},
                                  {-1, 1, 1},  {-1, -1, 1},  {1, -1, 1},  {1, 1, 1}};
    static const int faces[6][4] = {{3, 2, 6, 7}, {4, 5, 1, 0}, {4, 0, 3, 7},
                                    {1, 5, 6, 2}, {7, 6, 5, 4}, {0, 1, 2, 3}};
    // Pictures reach GL bottom row first (t = 0), so t = 1 goes to the upper
    // corners of each side face: a face that is upright in an image viewer
    // is upright in the sky. The top face's lower edge meets the _posz face
    // and the bottom face's upper edge does, so both are upright when the
    // view turns up or down from _posz.
    static const float tex[4][2] = {{1, 0}, {1, 1}, {0, 1}, {0, 0}};
    for (int i = 0; i < 6; ++i) {
        if (faceIsFlat[i]) {
            glDisable(GL_TEXTURE_2D);
            glColor3ubv(flatColour[i]);
        } else {
            glEnable(GL_TEXTURE_2D);
            glBindTexture(GL_TEXTURE_2D, faceTextures[i]);
        }
        glBegin(GL_QUADS);
        for (int k = 0; k < 4; ++k) {
            glTexCoord2fv(tex[k]);
            glVertex3fv(c[faces[i][k]]);
        }
        glEnd();
    }
    glDepthMask(GL_TRUE);
    glPopMatrix();
    glPopAttrib();
}

void CICubeMapNode::xmlWrite(FILE* out) const {
    fprintf(out, "<CICubeMapNode\n  TextureBaseName = \"%s\"\n/>\n", TextureBaseName.c_str());
}

void CICubeMapNode::xmlRead(const XmlElement& e, CSGNodeFactory&) {
    const std::string_view name = e.attribute("TextureBaseName");
    if (!name.empty()) TextureBaseName = name;
}
