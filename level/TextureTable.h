#pragma once

#include <GL/gl.h>

#include <map>
#include <string>
#include <vector>

// A level's pictures as GL textures, the same for the game, the level tool's
// render and the editor's preview. Slot i (1 to n) holds the i-th file of the
// level's TexturesNode. One rule covers every gap: slot 0, a slot past the
// list, an empty file name and a file that cannot be read all show the
// fallback picture (no texture at all when that cannot be read either).
// File names are those a level gives ("../data/Textures/stone.jpg"), taken
// from fileFolder, the game's bin/ (pathFrom in GameFolders.h).
// Textures are mipmapped and made in the GL context current when they are
// first needed; the table deletes them (clearLevel, destructor) in the
// context current then.
class TextureTable {
public:
    static constexpr const char* kFallbackFile = "../data/Textures/Special/no_texture.tga";
    // The picture every level's items reflect (GL_SPHERE_MAP).
    static constexpr const char* kItemSphereMapFile = "../data/Spheremaps/item.jpg";

    explicit TextureTable(std::string fallbackFile = kFallbackFile,
                          std::string itemSphereMapFile = kItemSphereMapFile);
    ~TextureTable();
    TextureTable(const TextureTable&) = delete;
    TextureTable& operator=(const TextureTable&) = delete;

    // Where the file names start; empty: the working directory.
    std::string fileFolder;

    // Makes slots 1 to files.size() from the level's file list, replacing the
    // previous level's slots. A file named twice is read once.
    void loadLevel(const std::vector<std::string>& files);
    // Deletes the level's textures; the fallback and the sphere map stay.
    void clearLevel();
    // How many slots the level lists.
    size_t levelSize() const { return slots_.size(); }

    // The texture of slot `id`.
    GLuint texture(int id);
    // The fallback texture, read at its first use.
    GLuint fallback();
    // The items' sphere map, read at its first use and kept for every level;
    // the fallback when it cannot be read.
    GLuint itemSphereMap();

    // The named files of the current level that could not be read, in slot
    // order, each once (for the programs to report).
    const std::vector<std::string>& unreadableFiles() const { return unreadable_; }

private:
    std::string fallbackFile_;
    std::string itemSphereMapFile_;
    GLuint fallback_ = 0;
    bool fallbackTried_ = false;
    GLuint itemSphereMap_ = 0;  // owned only when not the fallback
    bool itemSphereMapTried_ = false;
    std::vector<GLuint> slots_;            // slot i + 1
    std::map<std::string, GLuint> level_;  // the level's files read (0: unreadable)
    std::vector<std::string> unreadable_;
};
