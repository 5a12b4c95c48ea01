#include "LevelClipboard.h"

#include <cstdio>
#include <cstdlib>
#include <map>

#include "DocumentTextures.h"
#include "Item.h"
#include "LevelGroupNode.h"
#include "LevelReader.h"
#include "TexturesNode.h"
#include "Wall.h"

namespace levelclipboard {

std::string fragmentText(const std::vector<const PlacedNode*>& nodes,
                         const DocumentTextures& textures) {
    // The fragment's own list numbers the pictures in the order first used.
    std::map<int, int> fragmentSlot;
    TexturesNode list;
    LevelGroupNode field;
    for (const PlacedNode* node : nodes) {
        if (!node) continue;
        if (auto* wall = dynamic_cast<const Wall*>(node)) {
            auto copy = std::make_unique<Wall>(*wall);
            copy->isSelected = false;
            const int slot = wall->getTextureID();
            if (slot > 0 && slot < int(textures.textureTable.size()) &&
                !textures.textureTable[size_t(slot)].name.empty()) {
                auto [it, added] = fragmentSlot.emplace(slot, int(list.textures.size()) + 1);
                if (added) list.textures.push_back(textures.textureTable[size_t(slot)].name);
                copy->setTextureID(it->second);
            } else {
                copy->setTextureID(0);
            }
            field.append(std::move(copy));
        } else if (auto* item = dynamic_cast<const Item*>(node)) {
            auto copy = std::make_unique<Item>(item->x, item->y, item->z, item->itemType, true);
            copy->respawnTime = item->respawnTime;
            copy->timeToLive = item->timeToLive;
            copy->amount = item->amount;
            field.append(std::move(copy));
        }
    }
    if (field.children.empty()) return {};
    char* buffer = nullptr;
    size_t size = 0;
    FILE* out = open_memstream(&buffer, &size);
    if (!out) return {};
    fprintf(out, "<CSGGroup SaveLightState = \"1\" >\n");
    list.xmlWrite(out);
    field.xmlWrite(out);
    fprintf(out, "</CSGGroup>\n");
    fclose(out);
    std::string text(buffer, size);
    free(buffer);
    return text;
}

std::optional<Fragment> readFragment(const std::string& text, std::string* why) {
    auto refuse = [why](const std::string& reason) -> std::optional<Fragment> {
        if (why) *why = reason;
        return std::nullopt;
    };
    // The editor reads the clipboard by itself every second: a text far
    // longer than any copied selection is not read at all.
    if (text.size() > kMaxFragmentBytes) return refuse("it is too long for copied walls and items");
    if (text.find('<') == std::string::npos) return refuse("it is not level-file text");
    LevelReader reader;
    const LevelLoadResult loaded = reader.loadText(text);
    if (!loaded) {
        std::string reason = "it is not level-file text";
        const std::string messages = loaded.messageText();
        if (!messages.empty()) reason += " (" + messages.substr(0, messages.find('\n')) + ")";
        return refuse(reason);
    }
    if (!reader.levelGroup) return refuse("it holds no walls or items");
    const std::vector<std::string> names =
        reader.texturesNode ? reader.texturesNode->textures : std::vector<std::string>();
    Fragment fragment;
    auto& children = reader.levelGroup->children;
    for (auto& child : children) {
        const auto* wall = dynamic_cast<const Wall*>(child.get());
        auto* item = dynamic_cast<Item*>(child.get());
        if (!wall && !item) continue;
        // An item of a type the game does not play is not pasted.
        if (item && !item->knownType()) continue;
        std::string picture;
        if (wall) {
            const int slot = wall->getTextureID();
            if (slot >= 1 && slot <= int(names.size())) picture = names[size_t(slot - 1)];
        }
        fragment.nodes.emplace_back(dynamic_cast<PlacedNode*>(child.get()));
        child.release();
        fragment.pictures.push_back(picture);
    }
    children.clear();
    if (fragment.nodes.empty()) return refuse("it holds no walls or items");
    return fragment;
}

bool isFragment(const std::string& text) { return readFragment(text).has_value(); }

}  // namespace levelclipboard
