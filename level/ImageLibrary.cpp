#include "ImageLibrary.h"

#include <GL/glu.h>
#include <IL/il.h>

#include <cstring>

namespace {

// DevIL is started once per process, the first time a picture is read or
// written. Loaded pictures are brought to the lower-left origin (bottom row
// first); loadImage checks each picture's origin all the same.
void startImageLibrary() {
    static const bool started = [] {
        ilInit();
        ilEnable(IL_ORIGIN_SET);
        ilOriginFunc(IL_ORIGIN_LOWER_LEFT);
        return true;
    }();
    (void)started;
}

// One DevIL image name for the length of a scope.
class BoundImage {
public:
    BoundImage() {
        startImageLibrary();
        ilGenImages(1, &name_);
        ilBindImage(name_);
    }
    ~BoundImage() { ilDeleteImages(1, &name_); }
    BoundImage(const BoundImage&) = delete;
    BoundImage& operator=(const BoundImage&) = delete;

private:
    ILuint name_ = 0;
};

bool boundImageHasAlpha() {
    if (ilGetInteger(IL_IMAGE_FORMAT) == IL_COLOUR_INDEX) return ilGetInteger(IL_PALETTE_BPP) == 4;
    const int channels = ilGetInteger(IL_IMAGE_CHANNELS);
    return channels == 2 || channels == 4;
}

}  // namespace

Image loadImage(const std::string& path, ImageChannels channels) {
    Image image;
    if (path.empty()) return image;
    BoundImage bound;
    if (!ilLoadImage(path.c_str())) return image;
    const bool alpha = channels == ImageChannels::RGBA ||
                       (channels == ImageChannels::AsFile && boundImageHasAlpha());
    if (!ilConvertImage(alpha ? IL_RGBA : IL_RGB, IL_UNSIGNED_BYTE)) return image;
    const int width = ilGetInteger(IL_IMAGE_WIDTH);
    const int height = ilGetInteger(IL_IMAGE_HEIGHT);
    const ILubyte* data = ilGetData();
    if (width <= 0 || height <= 0 || !data) return image;

    image.width = width;
    image.height = height;
    image.channels = alpha ? 4 : 3;
    const size_t rowBytes = size_t(width) * size_t(image.channels);
    image.pixels.resize(rowBytes * size_t(height));
    const bool topFirst = ilGetInteger(IL_IMAGE_ORIGIN) == IL_ORIGIN_UPPER_LEFT;
    for (int row = 0; row < height; ++row) {
        const int from = topFirst ? height - 1 - row : row;
        std::memcpy(&image.pixels[rowBytes * size_t(row)], data + rowBytes * size_t(from),
                    rowBytes);
    }
    return image;
}

bool saveImage(const std::string& path, const Image& image, ImageFileFormat format) {
    if (image.empty() || (image.channels != 3 && image.channels != 4)) return false;
    BoundImage bound;
    // DevIL copies the pixels; its const-less signature does not write them.
    if (!ilTexImage(ILuint(image.width), ILuint(image.height), 1, ILubyte(image.channels),
                    image.channels == 4 ? IL_RGBA : IL_RGB, IL_UNSIGNED_BYTE,
                    const_cast<unsigned char*>(image.pixels.data())))
        return false;
    ilRegisterOrigin(IL_ORIGIN_LOWER_LEFT);
    ilEnable(IL_FILE_OVERWRITE);
    if (format == ImageFileFormat::Png) return ilSave(IL_PNG, path.c_str());
    return ilSaveImage(path.c_str());
}

void setTextureImage(GLuint name, const Image& image, TextureSampling sampling) {
    glBindTexture(GL_TEXTURE_2D, name);
    const GLenum wrap = sampling == TextureSampling::SkyFace ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GLint(wrap));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GLint(wrap));
    // Under software rendering a blend of two mipmap levels costs about a
    // third more per pixel than filtering the nearer level alone, and on
    // these pictures the two look alike. The same filter both ways spares a
    // sky face the choice between them per pixel block.
    GLint minification = GL_LINEAR;
    if (sampling == TextureSampling::Mipmapped) minification = GL_LINEAR_MIPMAP_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minification);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);

    const GLenum format = image.channels == 4 ? GL_RGBA : GL_RGB;
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    if (sampling == TextureSampling::Mipmapped)
        gluBuild2DMipmaps(GL_TEXTURE_2D, image.channels, image.width, image.height, format,
                          GL_UNSIGNED_BYTE, image.pixels.data());
    else
        glTexImage2D(GL_TEXTURE_2D, 0, image.channels, image.width, image.height, 0, format,
                     GL_UNSIGNED_BYTE, image.pixels.data());
    glPopClientAttrib();
}

GLuint makeTexture(const Image& image, TextureSampling sampling) {
    if (image.empty()) return 0;
    GLuint name = 0;
    glGenTextures(1, &name);
    setTextureImage(name, image, sampling);
    return name;
}

GLuint loadTexture(const std::string& path, TextureSampling sampling) {
    return makeTexture(loadImage(path), sampling);
}
