#pragma once

#include <GL/gl.h>

#include <string>
#include <vector>

// Pictures in memory, read from and written to files, and made into GL
// textures. One row order holds everywhere: row 0 is the BOTTOM row of the
// picture as an image viewer shows it. That is the row OpenGL takes for t = 0
// (and glReadPixels returns first), so a texture shows its picture upright
// where t grows upwards, and a frame read back saves the right way up.
struct Image {
    int width = 0;
    int height = 0;
    int channels = 0;                   // 3 (RGB) or 4 (RGBA), 8 bits each
    std::vector<unsigned char> pixels;  // rows bottom first, no padding

    bool empty() const { return pixels.empty(); }
    // The first channel of the pixel in column x of row `row` (0 = bottom).
    const unsigned char* at(int x, int row) const {
        return &pixels[(size_t(row) * size_t(width) + size_t(x)) * size_t(channels)];
    }
};

enum class ImageChannels {
    AsFile,  // RGBA when the file has alpha, RGB otherwise
    RGB,
    RGBA,
};

// Reads a picture file in any format the image library knows (the format is
// told by the file's contents or extension). An empty Image when the file
// cannot be read.
Image loadImage(const std::string& path, ImageChannels channels = ImageChannels::AsFile);

enum class ImageFileFormat {
    ByExtension,  // told by the file name's extension
    Png,
};

// Writes `image` to `path`, replacing the file. False when the picture cannot
// be written (unknown format, no folder, no permission, an empty image).
bool saveImage(const std::string& path, const Image& image,
               ImageFileFormat format = ImageFileFormat::ByExtension);

// How a texture is sampled.
enum class TextureSampling {
    Mipmapped,  // mipmaps, the nearer level filtered linearly: level textures, snake, splash
    Linear,     // one level, linear both ways: the font's glyph cells
    SkyFace,    // one level, linear both ways, edges clamped: sky-box faces
};

// Loads `image` into the texture `name` (made by glGenTextures), which is left
// bound to GL_TEXTURE_2D.
void setTextureImage(GLuint name, const Image& image, TextureSampling sampling);
// A new texture of `image`; 0 when the image is empty.
GLuint makeTexture(const Image& image, TextureSampling sampling);
// A new texture of a picture file; 0 when the file cannot be read.
GLuint loadTexture(const std::string& path, TextureSampling sampling);
