#include "LevelClipboard.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <typeinfo>

#include "CSGLight.h"
#include "CSGTransforms.h"
#include "DocumentTextures.h"
#include "ForEachNode.h"
#include "Item.h"
#include "LevelGroupNode.h"
#include "LevelReader.h"
#include "TexturesNode.h"
#include "Wall.h"

namespace levelclipboard {

namespace {

// The walls of a node (itself, or inside it when it is a group) in the
// order of the tree.
std::vector<Wall*> wallsOf(CSGNode& node) {
    std::vector<Wall*> walls;
    if (auto* wall = dynamic_cast<Wall*>(&node)) walls.push_back(wall);
    if (auto* group = dynamic_cast<CSGGroup*>(&node))
        forEachNode(*group, [&](CSGNode& n) {
            if (auto* wall = dynamic_cast<Wall*>(&n)) walls.push_back(wall);
        });
    return walls;
}

bool isDecorationPart(const CSGNode& node) {
    return dynamic_cast<const CSGTranslation*>(&node) || dynamic_cast<const CSGRotation*>(&node) ||
           dynamic_cast<const CSGTransformation*>(&node) ||
           dynamic_cast<const CSGAnimRotation*>(&node) ||
           dynamic_cast<const CSGAnimZPrecession*>(&node) || dynamic_cast<const Wall*>(&node) ||
           dynamic_cast<const CSGLight*>(&node);
}

// Keeps in `group` what a decoration may hold, plain groups `depth` deep at
// most.
void keepDecorationParts(CSGGroup& group, int depth) {
    auto& children = group.children;
    for (auto it = children.begin(); it != children.end();) {
        CSGNode& child = **it;
        const bool plainGroup = typeid(child) == typeid(CSGGroup);
        if (plainGroup && depth < kMaxDecorationDepth)
            keepDecorationParts(static_cast<CSGGroup&>(child), depth + 1);
        const bool keep = isDecorationPart(child) || (plainGroup && depth < kMaxDecorationDepth);
        it = keep ? it + 1 : children.erase(it);
    }
}

// Whether a decoration shows anything: a wall or a light inside it.
bool holdsAnything(CSGGroup& group) {
    bool holds = false;
    forEachNode(group, [&](CSGNode& n) {
        holds = holds || dynamic_cast<Wall*>(&n) || dynamic_cast<CSGLight*>(&n);
    });
    return holds;
}

// Whether a group beside the playing field goes through the clipboard as a
// decoration: a plain group, keeping what a decoration may hold, when that
// shows anything. Copy and Paste both ask this, so Paste takes what Copy wrote.
bool keepAsDecoration(CSGNode& node) {
    if (typeid(node) != typeid(CSGGroup)) return false;
    auto& group = static_cast<CSGGroup&>(node);
    keepDecorationParts(group, 0);
    return holdsAnything(group);
}

}  // namespace

std::unique_ptr<PlacedNode> copyOfNode(const PlacedNode& node) {
    if (auto* wall = dynamic_cast<const Wall*>(&node)) {
        auto copy = std::make_unique<Wall>(*wall);
        copy->isSelected = false;
        copy->setNeedsRebind(true);
        return copy;
    }
    if (auto* item = dynamic_cast<const Item*>(&node)) {
        auto copy = std::make_unique<Item>(item->x, item->y, item->z, item->itemType, true);
        copy->respawnTime = item->respawnTime;
        copy->timeToLive = item->timeToLive;
        copy->amount = item->amount;
        return copy;
    }
    return nullptr;
}

std::vector<int> wallSlots(CSGNode& node) {
    std::vector<int> slots;
    for (Wall* wall : wallsOf(node)) slots.push_back(wall->getTextureID());
    return slots;
}

std::unique_ptr<CSGNode> copyOfTreeNode(const CSGNode& node) {
    if (auto* light = dynamic_cast<const CSGLight*>(&node)) {
        auto copy = std::make_unique<CSGLight>(light->lightIndex);
        std::copy(light->position, light->position + 4, copy->position);
        std::copy(light->ambient, light->ambient + 4, copy->ambient);
        std::copy(light->diffuse, light->diffuse + 4, copy->diffuse);
        std::copy(light->specular, light->specular + 4, copy->specular);
        return copy;
    }
    if (!dynamic_cast<const CSGGroup*>(&node)) return nullptr;
    char* buffer = nullptr;
    size_t size = 0;
    FILE* out = open_memstream(&buffer, &size);
    if (!out) return nullptr;
    std::fputs("<CSGGroup SaveLightState = \"1\" >\n", out);
    node.xmlWrite(out);
    std::fputs("</CSGGroup>\n", out);
    std::fclose(out);
    const std::string text(buffer, size);
    std::free(buffer);
    LevelReader reader;
    if (!reader.loadText(text).ok || reader.rootGroup.children.empty()) return nullptr;
    std::unique_ptr<CSGNode> copy = std::move(reader.rootGroup.children.front());
    reader.rootGroup.children.clear();
    for (Wall* wall : wallsOf(*copy)) wall->setNeedsRebind(true);
    return copy;
}

std::string fragmentText(const std::vector<const PlacedNode*>& nodes,
                         const DocumentTextures& textures,
                         const std::vector<const CSGNode*>& treeNodes) {
    // The fragment's own list numbers the pictures in the order first used.
    std::map<int, int> fragmentSlot;
    TexturesNode list;
    LevelGroupNode field;
    std::vector<std::unique_ptr<CSGNode>> decorations;
    auto renumber = [&](Wall& copy, int slot) {
        if (slot > 0 && slot < int(textures.textureTable.size()) &&
            !textures.textureTable[size_t(slot)].name.empty()) {
            auto [it, added] = fragmentSlot.emplace(slot, int(list.textures.size()) + 1);
            if (added) list.textures.push_back(textures.textureTable[size_t(slot)].name);
            copy.setTextureID(it->second);
        } else {
            copy.setTextureID(0);
        }
    };
    for (const CSGNode* node : treeNodes) {
        if (!node) continue;
        std::unique_ptr<CSGNode> copy = copyOfTreeNode(*node);
        if (!copy) continue;
        const bool light = dynamic_cast<CSGLight*>(copy.get()) != nullptr;
        if (!light && !keepAsDecoration(*copy)) continue;
        for (Wall* wall : wallsOf(*copy)) renumber(*wall, wall->getTextureID());
        if (light)
            field.append(std::move(copy));
        else
            decorations.push_back(std::move(copy));
    }
    for (const PlacedNode* node : nodes) {
        if (!node) continue;
        std::unique_ptr<PlacedNode> copy = copyOfNode(*node);
        if (!copy) continue;
        if (auto* wall = dynamic_cast<Wall*>(copy.get())) renumber(*wall, wall->getTextureID());
        field.append(std::move(copy));
    }
    if (field.children.empty() && decorations.empty()) return {};
    char* buffer = nullptr;
    size_t size = 0;
    FILE* out = open_memstream(&buffer, &size);
    if (!out) return {};
    fprintf(out, "<CSGGroup SaveLightState = \"1\" >\n");
    list.xmlWrite(out);
    for (const auto& decoration : decorations) decoration->xmlWrite(out);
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
    if (text.size() > kMaxFragmentBytes) return refuse("it is too long for a copied selection");
    if (text.find('<') == std::string::npos) return refuse("it is not level-file text");
    LevelReader reader;
    const LevelLoadResult loaded = reader.loadText(text);
    if (!loaded) {
        std::string reason = "it is not level-file text";
        const std::string messages = loaded.messageText();
        if (!messages.empty()) reason += " (" + messages.substr(0, messages.find('\n')) + ")";
        return refuse(reason);
    }
    const std::vector<std::string> names =
        reader.texturesNode ? reader.texturesNode->textures : std::vector<std::string>();
    auto pictureOf = [&](const Wall& wall) {
        const int slot = wall.getTextureID();
        return slot >= 1 && slot <= int(names.size()) ? names[size_t(slot - 1)] : std::string();
    };
    Fragment fragment;
    auto takeTreeNode = [&](std::unique_ptr<CSGNode>& child) {
        std::vector<std::string> pictures;
        for (Wall* wall : wallsOf(*child)) pictures.push_back(pictureOf(*wall));
        fragment.treeNodes.push_back(std::move(child));
        fragment.treePictures.push_back(std::move(pictures));
    };
    // The playing field: the first LevelGroupNode among the root's children
    // (the reader remembers the last one read anywhere, which may lie inside
    // a group that is left out below).
    LevelGroupNode* field = nullptr;
    for (auto& child : reader.rootGroup.children)
        if ((field = dynamic_cast<LevelGroupNode*>(child.get()))) break;
    if (field) {
        for (auto& child : field->children) {
            if (dynamic_cast<CSGLight*>(child.get())) {
                takeTreeNode(child);
                continue;
            }
            const auto* wall = dynamic_cast<const Wall*>(child.get());
            auto* item = dynamic_cast<Item*>(child.get());
            if (!wall && !item) continue;
            // An item of a type the game does not play is not pasted.
            if (item && !item->knownType()) continue;
            fragment.pictures.push_back(wall ? pictureOf(*wall) : std::string());
            fragment.nodes.emplace_back(dynamic_cast<PlacedNode*>(child.get()));
            child.release();
        }
    }
    // Decorations: plain groups beside the playing field that hold a wall
    // or a light once what they may not hold is left out.
    for (auto& child : reader.rootGroup.children)
        if (child && keepAsDecoration(*child)) takeTreeNode(child);
    // What was taken leaves empty places in the reader's tree, whose
    // remembered nodes may be gone.
    if (field) {
        auto& children = field->children;
        children.erase(std::remove(children.begin(), children.end(), nullptr), children.end());
    }
    auto& roots = reader.rootGroup.children;
    roots.erase(std::remove(roots.begin(), roots.end(), nullptr), roots.end());
    reader.clear();
    if (fragment.nodes.empty() && fragment.treeNodes.empty())
        return refuse("it holds no walls, items, decorations or lights");
    return fragment;
}

bool isFragment(const std::string& text) {
    return readFragment(text).has_value();
}

}  // namespace levelclipboard
