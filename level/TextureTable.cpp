/*
 * Turns a level's file list into GL textures handed out by slot number. level_ owns one texture
 * per distinct readable file; slots_ repeats those names or the fallback's. The fallback and
 * sphere map load on first request and outlive level changes.
 */
#include "TextureTable.h"

#include <utility>

#include "GameFolders.h"
#include "ImageLibrary.h"

namespace {
void deleteTexture(GLuint& name) {
    if (name != 0 && glIsTexture(name)) glDeleteTextures(1, &name);
    name = 0;
}
}  // namespace

TextureTable::TextureTable(std::string fallbackFile, std::string itemSphereMapFile)
    : fallbackFile_(std::move(fallbackFile)), itemSphereMapFile_(std::move(itemSphereMapFile)) {}

TextureTable::~TextureTable() {
    clearLevel();
    // Must run before fallback_ is deleted and zeroed, or a shared name would no longer compare
    // equal.
    if (itemSphereMap_ != fallback_) deleteTexture(itemSphereMap_);
    deleteTexture(fallback_);
}

void TextureTable::loadLevel(const std::vector<std::string>& files) {
    clearLevel();
    slots_.reserve(files.size());
    for (const std::string& file : files) {
        auto known = level_.find(file);
        if (known == level_.end()) {
            const GLuint made = loadTexture(pathFrom(fileFolder, file), TextureSampling::Mipmapped);
            if (made == 0 && !file.empty()) unreadable_.push_back(file);
            // A failed load is kept as 0, so a repeated name is neither read nor reported again
            // and clearLevel leaves the fallback alone.
            known = level_.emplace(file, made).first;
        }
        slots_.push_back(known->second != 0 ? known->second : fallback());
    }
}

void TextureTable::clearLevel() {
    for (auto& [file, name] : level_) deleteTexture(name);
    level_.clear();
    slots_.clear();
    unreadable_.clear();
}

GLuint TextureTable::texture(int id) {
    // With three slots, id 3 gives slots_[2], while 0, 4 and negative ids give the fallback.
    if (id >= 1 && size_t(id) <= slots_.size()) return slots_[size_t(id) - 1];
    return fallback();
}

GLuint TextureTable::fallback() {
    if (!fallbackTried_) {
        // Set first, so a failed load is not retried.
        fallbackTried_ = true;
        fallback_ = loadTexture(pathFrom(fileFolder, fallbackFile_), TextureSampling::Mipmapped);
    }
    return fallback_;
}

GLuint TextureTable::itemSphereMap() {
    if (!itemSphereMapTried_) {
        itemSphereMapTried_ = true;
        itemSphereMap_ =
            loadTexture(pathFrom(fileFolder, itemSphereMapFile_), TextureSampling::Mipmapped);
        if (itemSphereMap_ == 0) itemSphereMap_ = fallback();
    }
    return itemSphereMap_;
}
