#include "CLevelMapDoc.h"

#include "AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "CICubeMapNode.h"
#include "ForEachNode.h"
#include "LevelClipboard.h"
#include "GameSettingsNode.h"
#include "Item.h"
#include "LevelFloor.h"
#include "LevelGroupNode.h"
#include "SnakeStartMarker.h"
#include "TexturesNode.h"
#include "ValueLimits.h"
#include "Wall.h"
#include "XmlParser.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kDefaultCubeMap = "../data/CubeMaps/Special/default.png";

TextureMapping* mappingOf(CSGNode* node) {
    if (auto* wall = dynamic_cast<Wall*>(node)) return wall;
    if (auto* floor = dynamic_cast<LevelFloor*>(node)) return floor;
    return nullptr;
}

// A change made of two actions.
class ActionCommand : public EditCommand {
public:
    ActionCommand(std::string name, std::function<void()> apply, std::function<void()> revert,
                  std::string mergeKey)
        : name_(std::move(name)),
          apply_(std::move(apply)),
          revert_(std::move(revert)),
          mergeKey_(std::move(mergeKey)) {}
    std::string name() const override { return name_; }
    void redo() override { apply_(); }
    void undo() override { revert_(); }
    bool absorb(const EditCommand& next) override {
        auto* other = dynamic_cast<const ActionCommand*>(&next);
        if (!other || mergeKey_.empty() || other->mergeKey_ != mergeKey_) return false;
        apply_ = other->apply_;  // the run ends where the newest step left it
        return true;
    }

private:
    std::string name_;
    std::function<void()> apply_, revert_;
    std::string mergeKey_;
};

// The texture table as it stood at one moment. Putting it back queues the
// slots whose picture changed for the preview: the old picture deleted, the
// new one loaded, and the surfaces on those slots bound again.
struct TableState {
    std::vector<TextureEntry> table;

    static TableState of(const DocumentTextures& t) { return {t.textureTable}; }

    void restore(DocumentTextures& t, CSGGroup& root) const {
        std::vector<int> changedSlots;
        const size_t n = std::max(t.textureTable.size(), table.size());
        for (size_t s = 0; s < n; ++s) {
            const std::string now = s < t.textureTable.size() ? t.textureTable[s].name : "";
            const std::string then = s < table.size() ? table[s].name : "";
            if (now == then) continue;
            const int slot = int(s);
            auto queued = [&](const std::vector<int>& v) {
                return std::find(v.begin(), v.end(), slot) != v.end();
            };
            if (!now.empty() && !queued(t.pendingDelete)) t.pendingDelete.push_back(slot);
            if (!then.empty() && !queued(t.pendingLoad)) t.pendingLoad.push_back(slot);
            changedSlots.push_back(slot);
        }
        t.textureTable = table;
        if (changedSlots.empty()) return;
        forEachNode(root, [&](CSGNode& node) {
            if (TextureMapping* m = mappingOf(&node)) {
                if (std::find(changedSlots.begin(), changedSlots.end(), m->getTextureID()) !=
                    changedSlots.end())
                    m->setNeedsRebind(true);
            }
        });
        t.texturesDirty = true;
    }
};

// A node put into or taken out of a group. While out, the command owns it,
// so later steps of the history can still refer to it.
class TreeEdit {
public:
    TreeEdit(CLevelMapDoc& doc, CSGGroup& parent, unsigned position, CSGNode* node)
        : doc_(doc), parent_(parent), position_(position), node_(node) {}

    void hold(std::unique_ptr<CSGNode> node) { held_ = std::move(node); }
    CSGNode* node() const { return node_; }

    void insert() {
        auto& c = parent_.children;
        c.insert(c.begin() + std::min<size_t>(position_, c.size()), std::move(held_));
    }
    void remove() {
        auto& c = parent_.children;
        unsigned position = position_;
        if (position >= c.size() || c[position].get() != node_) {
            CSGGroup* parent = nullptr;
            if (!parent_.findNode(node_, position, parent) || parent != &parent_) return;
        }
        doc_.notifyRemoved(node_);
        held_ = std::move(c[position]);
        c.erase(c.begin() + position);
    }

private:
    CLevelMapDoc& doc_;
    CSGGroup& parent_;
    unsigned position_;
    CSGNode* node_;
    std::unique_ptr<CSGNode> held_;
};

// A node added to the level (a wall dragged out, an item, the sky box), or
// taken away (Delete, the sky box switched off): `adds` tells which way.
class NodeCommand : public EditCommand {
public:
    NodeCommand(std::string name, CLevelMapDoc& doc, CSGGroup& parent, unsigned position,
                CSGNode* node, bool adds)
        : name_(std::move(name)), doc_(doc), edit_(doc, parent, position, node), adds_(adds) {}

    std::string name() const override { return name_; }
    void hold(std::unique_ptr<CSGNode> node) { edit_.hold(std::move(node)); }
    void redo() override { adds_ ? add() : take(); }
    void undo() override { adds_ ? take() : add(); }

    // What else changes with the node: texture counts, the reader's sky box.
    std::function<void()> onAdd, onTake;

private:
    void add() {
        edit_.insert();
        if (onAdd) onAdd();
    }
    void take() {
        edit_.remove();
        if (onTake) onTake();
    }
    std::string name_;
    CLevelMapDoc& doc_;
    TreeEdit edit_;
    bool adds_;
};

class MoveCommand : public EditCommand {
public:
    MoveCommand(PlacedNode* node, float fromX, float fromZ)
        : node_(node), fromX_(fromX), fromZ_(fromZ), toX_(node->x), toZ_(node->z) {}
    std::string name() const override { return "Move"; }
    void redo() override {
        node_->x = toX_;
        node_->z = toZ_;
    }
    void undo() override {
        node_->x = fromX_;
        node_->z = fromZ_;
    }

private:
    PlacedNode* node_;
    float fromX_, fromZ_, toX_, toZ_;
};


}  // namespace

CLevelMapDoc::CLevelMapDoc(EditorHost& host) : host_(host) {}

CLevelMapDoc::~CLevelMapDoc() {
    // Commands may own nodes taken out of the tree; they go before the tree.
    history_.clear();
}

// --- Files ------------------------------------------------------------------

void CLevelMapDoc::DeleteContents() {
    tellObservers([](DocumentObserver& o) { o.endGestures(); });
    tellObservers([](DocumentObserver& o) { o.levelReplaced(); });
    selected = nullptr;
    snakeStart = nullptr;
    history_.clear();
    level.reset();
    // The items' sphere map and display lists stay in the preview's context:
    // every level's items use the same ones.
    textures.releaseAll();
}

bool CLevelMapDoc::OnNewDocument() {
    DeleteContents();
    level = std::make_unique<LevelReader>();
    // An empty level completed with the default nodes: settings, texture
    // list and level group in the root, the floor in the group.
    completeLevel(*level);
    textures.startNew();
    auto marker = std::make_unique<SnakeStartMarker>(0.0f, 0.0f, 0.0f, 0.0f);
    snakeStart = marker.get();
    auto& group = level->levelGroup->children;
    group.insert(group.begin(), std::move(marker));
    textures.texturesDirty = true;
    path_.clear();
    history_.markSaved();
    host_.documentStateChanged();
    host_.updateAllViews();
    return true;
}

// Creates the one-of-a-kind nodes a file lacks, with their defaults, and
// returns what was added.
std::vector<std::string> CLevelMapDoc::completeLevel(LevelReader& reader) {
    std::vector<std::string> added;
    CSGGroup& root = reader.rootGroup;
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
        root.children.insert(root.children.begin(), std::move(node));
        added.push_back("game settings");
    }
    return added;
}

bool CLevelMapDoc::OnOpenDocument(const std::string& path) {
    tellObservers([](DocumentObserver& o) { o.endGestures(); });
    XmlParseResult parsed = xmlParseFile(path.c_str());
    if (!parsed.opened) {
        host_.showMessage("Cannot open " + path + ": " + parsed.openError);
        return false;
    }
    if (!parsed) {
        std::string text = "Cannot read " + path + ", it is not a level file:";
        for (const XmlDiagnostic& d : parsed.diagnostics)
            if (d.kind == XmlDiagnostic::Message) text += "\n" + d.text;
        host_.showMessage(text);
        return false;
    }
    auto reader = std::make_unique<LevelReader>();
    LevelLoadResult loaded = reader->read(std::move(parsed));
    if (!loaded) {
        host_.showMessage("Cannot read " + path + ":\n" + loaded.messageText());
        return false;
    }

    DeleteContents();
    level = std::move(reader);
    std::vector<std::string> notes;
    const std::vector<std::string> added = completeLevel(*level);
    if (!added.empty()) {
        std::string list;
        for (const std::string& a : added) list += (list.empty() ? "" : ", ") + a;
        notes.push_back("The file had no " + list + "; added with defaults");
    }
    const int misplaced = textures.startOpened(level->texturesNode->textures, level->rootGroup);
    if (misplaced > 0)
        notes.push_back(std::to_string(misplaced) +
                        (misplaced == 1 ? " surface named" : " surfaces named") +
                        " no texture of the list; put on the fallback texture");
    level->texturesNode->textures.clear();
    const GameSettingsNode& s = *level->gameSettings;
    auto marker = std::make_unique<SnakeStartMarker>(s.snakeInitialPosX, s.snakeInitialPosY,
                                                     s.snakeInitialPosZ,
                                                     s.snakeInitialOrientationAngle);
    snakeStart = marker.get();
    level->levelGroup->append(std::move(marker));
    textures.texturesDirty = true;
    path_ = path;
    history_.markSaved();
    if (!loaded.messageText().empty()) notes.push_back(loaded.messageText());
    if (!notes.empty()) {
        std::string text;
        for (const std::string& n : notes) text += (text.empty() ? "" : ". ") + n;
        while (!text.empty() && text.back() == '\n') text.pop_back();
        host_.setStatusText(text);
    }
    host_.documentStateChanged();
    host_.updateAllViews();
    return true;
}

bool CLevelMapDoc::OnRecoverDocument(const std::string& backupFile,
                                     const std::string& levelPath) {
    if (!OnOpenDocument(backupFile)) return false;
    path_ = levelPath;
    history_.markUnsaved();
    host_.documentStateChanged();
    return true;
}

namespace {
// Writes the level: the marker's start into the settings, the texture table
// into the texture list for the time of the writing.
bool writeLevel(LevelReader& level, const SnakeStartMarker* marker, const DocumentTextures& t,
                FILE* out) {
    if (marker && level.gameSettings) {
        level.gameSettings->snakeInitialPosX = marker->x;
        level.gameSettings->snakeInitialPosY = marker->y;
        level.gameSettings->snakeInitialPosZ = marker->z;
        level.gameSettings->snakeInitialOrientationAngle = marker->heading;
    }
    if (level.texturesNode) level.texturesNode->textures = t.fileList();
    level.rootGroup.xmlWrite(out);
    if (level.texturesNode) level.texturesNode->textures.clear();
    return !ferror(out);
}
}  // namespace

std::string CLevelMapDoc::levelText() {
    if (!level) return {};
    char* buffer = nullptr;
    size_t size = 0;
    FILE* out = open_memstream(&buffer, &size);
    if (!out) return {};
    writeLevel(*level, snakeStart, textures, out);
    fclose(out);
    std::string text(buffer, size);
    free(buffer);
    return text;
}

bool CLevelMapDoc::OnSaveDocument(const std::string& path) {
    if (!level) return false;
    auto fail = [&](const std::string& reason) {
        host_.showMessage("Cannot save " + path + ": " + reason);
        return false;
    };
    // The new text takes the file's place only when written whole.
    const std::string text = levelText();
    if (text.empty()) return fail(std::strerror(ENOMEM));
    std::string error;
    if (!writeFileAtomically(path, text, error)) return fail(error);
    history_.markSaved();
    host_.documentStateChanged();
    return true;
}

bool CLevelMapDoc::fileSave() {
    if (path_.empty()) return fileSaveAs();
    return OnSaveDocument(path_);
}

bool CLevelMapDoc::fileSaveAs() {
    const std::string path =
        chooseFile(false, kLevelFilter, "xml", "levels_folder", folders.levels());
    if (path.empty()) return false;
    if (!OnSaveDocument(path)) return false;
    path_ = path;
    host_.documentStateChanged();
    return true;
}

std::string CLevelMapDoc::chooseLevelToOpen() {
    return chooseFile(true, kLevelFilter, "xml", "levels_folder", folders.levels());
}

std::string CLevelMapDoc::title() const {
    if (path_.empty()) return "Untitled";
    const size_t slash = path_.find_last_of('/');
    return slash == std::string::npos ? path_ : path_.substr(slash + 1);
}

std::string CLevelMapDoc::folderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string CLevelMapDoc::chooseFile(bool open, const std::string& filter,
                                     const std::string& extension, const std::string& key,
                                     const std::string& fallbackFolder) {
    FileDialogRequest request;
    request.open = open;
    request.filter = filter;
    request.defaultExtension = extension;
    request.initialFolder = host_.profileString(kSection, key, fallbackFolder);
    const std::optional<std::string> chosen = host_.chooseFile(request);
    if (!chosen || chosen->empty()) return {};
    host_.writeProfileString(kSection, key, folderOf(*chosen));
    return *chosen;
}

std::string CLevelMapDoc::storedPath(const std::string& chosen, const std::string& workingFolder) {
    const fs::path file(chosen);
    if (!file.is_absolute()) return chosen;
    std::error_code error;
    const fs::path work = fs::weakly_canonical(workingFolder, error);
    if (error || !work.has_parent_path()) return chosen;
    const fs::path game = work.parent_path();
    const fs::path target = fs::weakly_canonical(file, error);
    if (error) return chosen;
    // Only files inside the game's folder are stored relative to the working folder.
    auto g = game.begin();
    auto t = target.begin();
    for (; g != game.end(); ++g, ++t)
        if (t == target.end() || *g != *t) return chosen;
    if (t == target.end()) return chosen;
    return target.lexically_relative(work).generic_string();
}

// --- Selection ----------------------------------------------------------------

void CLevelMapDoc::select(PlacedNode* node) {
    if (selected == node) return;
    if (selected) selected->isSelected = false;
    selected = node;
    if (node) node->isSelected = true;
}

void CLevelMapDoc::clearSelection() { select(nullptr); }

// --- Changes ------------------------------------------------------------------

void CLevelMapDoc::changed() { host_.documentStateChanged(); }

void CLevelMapDoc::notifyRemoved(const CSGNode* node) {
    if (selected && static_cast<const CSGNode*>(selected) == node) clearSelection();
    tellObservers([node](DocumentObserver& o) { o.nodeRemoved(node); });
}

void CLevelMapDoc::perform(std::unique_ptr<EditCommand> command) {
    history_.perform(std::move(command));
    changed();
}

void CLevelMapDoc::change(const std::string& name, std::function<void()> apply,
                          std::function<void()> revert, const std::string& mergeKey) {
    perform(std::make_unique<ActionCommand>(name, std::move(apply), std::move(revert), mergeKey));
}

void CLevelMapDoc::undo() {
    if (!history_.canUndo()) return;
    tellObservers([](DocumentObserver& o) { o.endGestures(); });
    history_.undo();
    changed();
    host_.updateAllViews();
}

void CLevelMapDoc::redo() {
    if (!history_.canRedo()) return;
    tellObservers([](DocumentObserver& o) { o.endGestures(); });
    history_.redo();
    changed();
    host_.updateAllViews();
}

void CLevelMapDoc::wallCreated(Wall* wall) {
    if (!level || !level->levelGroup) return;
    CSGGroup& group = *level->levelGroup;
    unsigned position = 0;
    CSGGroup* parent = nullptr;
    if (!group.findNode(wall, position, parent) || parent != &group) return;
    textures.addReference(0);
    auto command = std::make_unique<NodeCommand>("Create Wall", *this, group, position, wall, true);
    command->onAdd = [this] { textures.addReference(0); };
    command->onTake = [this] { textures.release(0); };
    history_.record(std::move(command));
    changed();
}

void CLevelMapDoc::discardWall(Wall* wall) {
    if (!level || !level->levelGroup) return;
    unsigned position = 0;
    CSGGroup* parent = nullptr;
    if (!level->levelGroup->findNode(wall, position, parent)) return;
    notifyRemoved(wall);
    parent->children.erase(parent->children.begin() + position);
}

void CLevelMapDoc::nodeMoved(PlacedNode* node, float fromX, float fromZ) {
    if (!node || (node->x == fromX && node->z == fromZ)) return;
    history_.record(std::make_unique<MoveCommand>(node, fromX, fromZ));
    changed();
}

Item* CLevelMapDoc::insertItem(float x, float z) {
    if (!level || !level->levelGroup) return nullptr;
    CSGGroup& group = *level->levelGroup;
    auto item = std::make_unique<Item>(x, 0.0f, z, ITEM_LIFE_EXTRA, true);
    Item* raw = item.get();
    auto command = std::make_unique<NodeCommand>("Insert Item", *this, group,
                                                 unsigned(group.children.size()), raw, true);
    command->hold(std::move(item));
    textures.texturesDirty = true;
    perform(std::move(command));
    select(raw);
    return raw;
}

bool CLevelMapDoc::deleteSelection(const std::string& stepName) {
    tellObservers([](DocumentObserver& o) { o.endGestures(); });
    if (!level || !selected) return false;
    if (dynamic_cast<LevelFloor*>(selected) || dynamic_cast<SnakeStartMarker*>(selected))
        return false;
    unsigned position = 0;
    CSGGroup* parent = nullptr;
    if (!level->rootGroup.findNode(selected, position, parent)) return false;
    CSGNode* node = selected;
    auto command = std::make_unique<NodeCommand>(stepName, *this, *parent, position, node, false);
    if (auto* wall = dynamic_cast<Wall*>(node)) {
        // The first time, the wall's reference is dropped as always (its slot
        // freed when it was the last); redo and undo put the table back.
        auto before = std::make_shared<TableState>(TableState::of(textures));
        auto after = std::make_shared<std::optional<TableState>>();
        command->onTake = [this, wall, before, after] {
            if (!*after) {
                textures.release(wall->getTextureID());
                *after = TableState::of(textures);
            } else {
                (*after)->restore(textures, level->rootGroup);
            }
        };
        command->onAdd = [this, before] { before->restore(textures, level->rootGroup); };
    }
    perform(std::move(command));
    host_.updateAllViews();
    return true;
}

bool CLevelMapDoc::assignTexture(PlacedNode* node, const std::string& path) {
    TextureMapping* mapping = mappingOf(node);
    if (!level || !mapping) return false;
    const TableState before = TableState::of(textures);
    const int idBefore = mapping->getTextureID();
    const GLuint nameBefore = mapping->getTextureName();
    if (textures.assign(*mapping, path) == DocumentTextures::Assigned::Refused) {
        host_.showMessage("Cannot use " + path + ": the level already uses " +
                          std::to_string(DocumentTextures::kMaxSlots) +
                          " textures. Free one by giving its surfaces another texture.");
        return false;
    }
    const TableState after = TableState::of(textures);
    const int idAfter = mapping->getTextureID();
    const GLuint nameAfter = mapping->getTextureName();
    auto put = [this, mapping](const TableState& state, int id, GLuint name) {
        return [this, mapping, state, id, name] {
            state.restore(textures, level->rootGroup);
            mapping->setTextureID(id);
            mapping->setTextureName(name);
            mapping->setNeedsRebind(true);
            textures.texturesDirty = true;
        };
    };
    auto apply = put(after, idAfter, nameAfter);
    auto revert = put(before, idBefore, nameBefore);
    // The change is made already; the step only remembers how to make and
    // take it back.
    history_.record(std::make_unique<ActionCommand>("Texture", apply, revert, std::string()));
    changed();
    return true;
}

void CLevelMapDoc::setCubeMapEnabled(bool enabled) {
    if (!level) return;
    CSGGroup& root = level->rootGroup;
    if (enabled) {
        if (level->cubeMap) return;
        auto sky = std::make_unique<CICubeMapNode>();
        sky->TextureBaseName = kDefaultCubeMap;
        sky->fileFolder = folders.levelFolder;
        CICubeMapNode* raw = sky.get();
        auto command = std::make_unique<NodeCommand>("Sky Box", *this, root, 0, raw, true);
        command->hold(std::move(sky));
        command->onAdd = [this, raw] { level->cubeMap = raw; };
        command->onTake = [this] { level->cubeMap = nullptr; };
        perform(std::move(command));
    } else {
        CICubeMapNode* sky = level->cubeMap;
        if (!sky) return;
        unsigned position = 0;
        CSGGroup* parent = nullptr;
        if (!root.findNode(sky, position, parent)) {
            level->cubeMap = nullptr;
            return;
        }
        auto command = std::make_unique<NodeCommand>("Sky Box", *this, *parent, position, sky, false);
        command->onAdd = [this, sky] { level->cubeMap = sky; };
        command->onTake = [this] { level->cubeMap = nullptr; };
        perform(std::move(command));
    }
}

void CLevelMapDoc::setCubeMapBaseName(const std::string& baseName) {
    if (!level || !level->cubeMap) return;
    CICubeMapNode* sky = level->cubeMap;
    const std::string old = sky->TextureBaseName;
    if (old == baseName) return;
    auto set = [this, sky](const std::string& name) {
        return [this, sky, name] {
            sky->TextureBaseName = name;
            sky->needsLoad = true;
            textures.texturesDirty = true;
        };
    };
    change("Sky Box Image", set(baseName), set(old));
}

void CLevelMapDoc::changeItemType(Item* item, int type) {
    if (!item) return;
    const int oldType = item->itemType;
    const float oldAmount = item->amount;
    float amount = oldAmount;
    switch (type) {
    case ITEM_NO_GROWTH: amount = 5; break;
    case ITEM_DECREASE_LENGTH: amount = 0.5f; break;
    case ITEM_INCREASE_SPEED:
    case ITEM_DECREASE_SPEED: amount = 0.1f; break;
    default: break;
    }
    if (oldType == type && oldAmount == amount) return;
    change("Item Type", [item, type, amount] {
        item->itemType = type;
        item->amount = amount;
    }, [item, oldType, oldAmount] {
        item->itemType = oldType;
        item->amount = oldAmount;
    });
}

// --- Clipboard and check --------------------------------------------------------

bool CLevelMapDoc::canCopySelection() const {
    if (dynamic_cast<const Wall*>(selected)) return true;
    // An item of a type the game does not play cannot be pasted: nor copied.
    const auto* item = dynamic_cast<const Item*>(selected);
    return item && item->knownType();
}

std::string CLevelMapDoc::selectionText() const {
    if (!selected) return {};
    if (!canCopySelection()) return {};
    return levelclipboard::fragmentText({selected}, textures);
}

namespace {
// Several steps taken as one: done in order, undone in reverse.
class StepsCommand : public EditCommand {
public:
    explicit StepsCommand(std::string name) : name_(std::move(name)) {}
    std::string name() const override { return name_; }
    void add(std::unique_ptr<EditCommand> step) { steps_.push_back(std::move(step)); }
    void redo() override {
        for (auto& s : steps_) s->redo();
    }
    void undo() override {
        for (auto it = steps_.rbegin(); it != steps_.rend(); ++it) (*it)->undo();
    }

private:
    std::string name_;
    std::vector<std::unique_ptr<EditCommand>> steps_;
};
}  // namespace

bool CLevelMapDoc::paste(const std::string& text, std::optional<std::pair<float, float>> at,
                         int gridStep) {
    if (!level || !level->levelGroup) return false;
    std::string why;
    std::optional<levelclipboard::Fragment> fragment = levelclipboard::readFragment(text, &why);
    if (!fragment) {
        host_.showMessage("Cannot paste: the clipboard holds no walls or items of a level (" +
                          why + ").");
        return false;
    }
    tellObservers([](DocumentObserver& o) { o.endGestures(); });
    const PlacedNode& anchor = *fragment->nodes.front();
    const float dx = at ? at->first - anchor.x : float(gridStep);
    const float dz = at ? at->second - anchor.z : 0.0f;

    CSGGroup& group = *level->levelGroup;
    const TableState before = TableState::of(textures);
    auto steps = std::make_unique<StepsCommand>("Paste");
    PlacedNode* first = nullptr;
    bool refused = false;
    for (size_t i = 0; i < fragment->nodes.size(); ++i) {
        std::unique_ptr<PlacedNode>& node = fragment->nodes[i];
        // Within the places a level file holds: what is saved opens as saved.
        node->x = float(limits::kPosition.clamp(double(node->x) + dx));
        node->z = float(limits::kPosition.clamp(double(node->z) + dz));
        node->isSelected = false;
        PlacedNode* raw = node.get();
        if (auto* wall = dynamic_cast<Wall*>(raw)) {
            // The wall comes on slot 0, then takes its own picture's slot.
            wall->setTextureID(0);
            wall->setNeedsRebind(true);
            textures.addReference(0);
            const std::string& picture = fragment->pictures[i];
            if (!picture.empty() &&
                textures.assign(*wall, picture) == DocumentTextures::Assigned::Refused)
                refused = true;
        } else if (auto* item = dynamic_cast<Item*>(raw)) {
            item->needsLists = true;
        }
        auto add = std::make_unique<NodeCommand>("Paste", *this, group,
                                                 unsigned(group.children.size()) + unsigned(i),
                                                 raw, true);
        add->hold(std::move(node));
        steps->add(std::move(add));
        if (!first) first = raw;
    }
    const TableState after = TableState::of(textures);
    // Redo puts the table as it is after the paste back, undo as it was before.
    steps->add(std::make_unique<ActionCommand>(
        "Paste", [this, after] { after.restore(textures, level->rootGroup); },
        [this, before] { before.restore(textures, level->rootGroup); }, std::string()));
    // The table holds what the paste needs already (its redo finds nothing
    // to change); performing the steps adds the nodes.
    textures.texturesDirty = true;
    perform(std::move(steps));
    select(first);
    if (refused)
        host_.showMessage("The level already uses " + std::to_string(DocumentTextures::kMaxSlots) +
                          " textures: pasted walls without a free slot show the fallback picture.");
    host_.updateAllViews();
    return true;
}

std::vector<Finding> CLevelMapDoc::checkLevel() {
    if (!level) return {};
    // The check reads the level as it would be saved: the start from the
    // marker, the pictures from the texture table.
    if (snakeStart && level->gameSettings) {
        level->gameSettings->snakeInitialPosX = snakeStart->x;
        level->gameSettings->snakeInitialPosY = snakeStart->y;
        level->gameSettings->snakeInitialPosZ = snakeStart->z;
        level->gameSettings->snakeInitialOrientationAngle = snakeStart->heading;
    }
    if (level->texturesNode) level->texturesNode->textures = textures.fileList();
    std::vector<Finding> findings = ::checkLevel(*level, folders.levelFolder);
    if (level->texturesNode) level->texturesNode->textures.clear();
    return findings;
}

std::string CLevelMapDoc::checkSummary(const std::vector<Finding>& findings) {
    int errors = 0, warnings = 0;
    for (const Finding& f : findings) ++(f.severity == Finding::Error ? errors : warnings);
    auto count = [](int n, const char* what) {
        return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
    };
    return count(errors, "error") + ", " + count(warnings, "warning");
}

// --- Observers and clocks -----------------------------------------------------

void CLevelMapDoc::tellObservers(const std::function<void(DocumentObserver&)>& tell) {
    // An observer may stop watching (a dialog closing) while others are told.
    for (DocumentObserver* o : std::vector<DocumentObserver*>(observers_))
        if (std::find(observers_.begin(), observers_.end(), o) != observers_.end()) tell(*o);
}

void CLevelMapDoc::addObserver(DocumentObserver* observer) { observers_.push_back(observer); }

void CLevelMapDoc::removeObserver(DocumentObserver* observer) {
    observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

void CLevelMapDoc::idleTick(double now) {
    const float t = float(now);
    const float dt = t - lastClock;
    lastClock = t;
    if (animate) animTime += dt;
}
