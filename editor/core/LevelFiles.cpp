/*
 * Turns a level file, or nothing at all, into a LevelReader that the editor can work on. Opening
 * parses the XML, lets the reader build the tree from it and then runs complete; a new level is an
 * empty reader put through the same complete. After that the reader's levelGroup, floor,
 * texturesNode and gameSettings all point to nodes that its tree owns.
 */
#include "LevelFiles.h"

#include "GameSettingsNode.h"
#include "LevelFloor.h"
#include "LevelGroupNode.h"
#include "LevelReader.h"
#include "TexturesNode.h"
#include "XmlParser.h"

namespace levelfiles {

namespace {

std::string joined(const std::vector<std::string>& words) {
    std::string list;
    for (const std::string& w : words) list += (list.empty() ? "" : ", ") + w;
    return list;
}

// Takes `node` out of wherever it is below the root and puts it first among
// the root's children.
void toRootFront(CSGGroup& root, CSGNode* node) {
    // findNode fills in the parent and the position there; a node already directly under the root
    // keeps its place.
    unsigned position = 0;
    CSGGroup* parent = nullptr;
    if (!root.findNode(node, position, parent) || parent == &root) return;
    // Ownership is taken before the slot is erased, which would otherwise destroy the node. The
    // node keeps its address, so the reader's pointer to it stays valid.
    std::unique_ptr<CSGNode> held = std::move(parent->children[position]);
    parent->children.erase(parent->children.begin() + position);
    root.children.insert(root.children.begin(), std::move(held));
}

}  // namespace

std::vector<std::string> complete(LevelReader& reader, std::vector<std::string>* moved) {
    std::vector<std::string> added;
    CSGGroup& root = reader.rootGroup;
    // The group has to come before the floor, which is inserted into it.
    if (!reader.levelGroup) {
        auto group = std::make_unique<LevelGroupNode>();
        reader.levelGroup = group.get();
        root.append(std::move(group));
        added.push_back("level group");
    }
    if (!reader.floor) {
        auto floor = std::make_unique<LevelFloor>();
        reader.floor = floor.get();
        auto& c = reader.levelGroup->children;
        c.insert(c.begin(), std::move(floor));
        added.push_back("floor");
    }
    if (!reader.texturesNode) {
        auto node = std::make_unique<TexturesNode>();
        reader.texturesNode = node.get();
        root.children.insert(root.children.begin(), std::move(node));
        added.push_back("texture list");
    }
    if (!reader.gameSettings) {
        auto node = std::make_unique<GameSettingsNode>();
        reader.gameSettings = node.get();
        // Inserted after the texture list and also at the front, so a new level's root holds
        // settings, texture list, level group in that order.
        root.children.insert(root.children.begin(), std::move(node));
        added.push_back("game settings");
    }
    const struct {
        CSGNode* node;
        const char* name;
    } singletons[] = {{reader.texturesNode, "texture list"},
                      {reader.gameSettings, "game settings"}};
    // Nodes made above already have the root as parent and are skipped here. When both are moved,
    // the settings go last and so end up first.
    for (const auto& s : singletons) {
        unsigned position = 0;
        CSGGroup* parent = nullptr;
        if (root.findNode(s.node, position, parent) && parent != &root) {
            toRootFront(root, s.node);
            if (moved) moved->push_back(s.name);
        }
    }
    return added;
}

std::unique_ptr<LevelReader> newLevel() {
    auto level = std::make_unique<LevelReader>();
    complete(*level);
    return level;
}

Opened open(const std::string& path) {
    Opened opened;
    XmlParseResult parsed = xmlParseFile(path.c_str());
    if (!parsed.opened) {
        opened.error = "Cannot open " + path + ": " + parsed.openError;
        return opened;
    }
    if (!parsed) {
        std::string text = "Cannot read " + path + ", it is not a level file:";
        for (const XmlDiagnostic& d : parsed.diagnostics)
            if (d.kind == XmlDiagnostic::Message) text += "\n" + d.text;
        opened.error = text;
        return opened;
    }
    auto reader = std::make_unique<LevelReader>();
    // The parse result is handed over here, so its diagnostics have to be read before this call.
    LevelLoadResult loaded = reader->read(std::move(parsed));
    if (!loaded) {
        opened.error = "Cannot read " + path + ":\n" + loaded.messageText();
        return opened;
    }
    std::vector<std::string> moved;
    const std::vector<std::string> added = complete(*reader, &moved);
    if (!added.empty())
        opened.mended.push_back("The file had no " + joined(added) + "; added with defaults");
    if (!moved.empty())
        opened.mended.push_back("The " + joined(moved) + " moved to the top of the level");
    // The reader may have something to say about a level it did accept, so its messages are kept
    // on success too.
    opened.messages = loaded.messageText();
    opened.level = std::move(reader);
    return opened;
}

}  // namespace levelfiles
