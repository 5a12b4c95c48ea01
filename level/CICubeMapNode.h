#pragma once

#include <GL/gl.h>

#include <string>

#include "CSGNode.h"
#include "Matrix4.h"

// A sky box: six textured faces around the eye that turn with the camera
// but never move with it. The six face files are derived from
// TextureBaseName: stem + "_negx" ... "_posz" + extension. Every face shows
// the right way up as an image viewer shows its file: _posz ahead of the
// unturned camera (towards -z), _posx to its right, _negz behind, _negx to
// its left; _posy above with its lower edge towards _posz, _negy below with
// its upper edge towards _posz.
class CICubeMapNode : public CSGNode {
public:
    static const char* const kFaceSuffixes[6];

    GLuint faceTextures[6] = {0, 0, 0, 0, 0, 0};
    std::string TextureBaseName;
    bool needsLoad = true;
    Matrix4 orientation;

    ~CICubeMapNode() override;
    // Loads the six faces; a face that cannot be read shows a dark grey.
    void prepareGL() override;
    void render(float time) override;
    void xmlWrite(FILE* out) const override;
    void xmlRead(const XmlElement& element, CSGNodeFactory& factory) override;

    // The file name of face i (0 _negx, 1 _posx, 2 _negy, 3 _posy, 4 _negz, 5 _posz).
    std::string faceFileName(int face) const;
};
