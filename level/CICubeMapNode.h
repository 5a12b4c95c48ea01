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
    // A face whose picture is one colour throughout is drawn as that colour
    // without its texture: the same picture, without sampling every pixel.
    bool faceIsFlat[6] = {false, false, false, false, false, false};
    unsigned char flatColour[6][3] = {};
    std::string TextureBaseName;
    // The folder TextureBaseName starts from (the game's bin/, pathFrom in
    // GameFolders.h); empty: the working directory. Not stored in the file.
    std::string fileFolder;
    bool needsLoad = true;
    Matrix4 orientation;

    // Set by a program that draws the sky behind the playing field
    // (LevelGroupNode::drawSkyBehind): render() then only takes the camera's
    // turn, and drawBehind() draws the sky later, at the far plane, where
    // nothing has been drawn. Picking draws it in place as ever.
    bool drawnBehind = false;

    ~CICubeMapNode() override;
    // Loads the six faces; a face that cannot be read shows a dark grey.
    void prepareGL() override;
    void render(float time) override;
    void xmlWrite(FILE* out) const override;
    void xmlRead(const XmlElement& element, CSGNodeFactory& factory) override;

    // The file name of face i (0 _negx, 1 _posx, 2 _negy, 3 _posy, 4 _negz,
    // 5 _posz) as the level names it; read from fileFolder.
    std::string faceFileName(int face) const;

    // Whether the sky is drawn behind now: when asked for, while drawing (not
    // picking) with the depth test on (which keeps what is in front).
    bool behindNow() const;
    // The sky at the far plane in the turn the last render() took: it covers
    // only what is still empty, so what was drawn before it saves its cost.
    void drawBehind() const;

private:
    void drawFaces() const;
};
