#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Arrange.h"
#include "CommandHistory.h"
#include "DocumentTextures.h"
#include "EditorHost.h"
#include "GameFolders.h"
#include "LevelCheck.h"
#include "LevelReader.h"
#include "Notifier.h"
#include "Selection.h"
#include "commands/NodePlacement.h"

class CSGNode;
class CSGGroup;
class PlacedNode;
class Wall;
class Item;
class SnakeStartMarker;
class TextureMapping;
class CICubeMapNode;
class CSGLight;
class NodeHandle;
class DecorationHandle;
class LightHandle;
class TransformHandle;

// The level being edited: its node tree, its texture table, the selection,
// the animation clock and the history of every change made to it. Every
// change goes through a command (editor/core/commands, one kind a file), so
// it can be undone and the modified mark follows the history. Whoever shows
// the level subscribes to the notifications of what it draws.
//
// The document takes paths: reading and writing the file is LevelFiles' and
// LevelAsWritten's, choosing the file the window's.
class CLevelMapDoc {
public:
    // What the status bar says once an undo, redo, New or Open has made
    // its earlier news stale.
    static constexpr const char* kReadyStatus = "Ready";
    // How long a new special item waits to be picked before it goes (the
    // bundled levels give theirs 6 to 10 seconds).
    static constexpr float kNewItemTimeToLive = 8;

    explicit CLevelMapDoc(EditorHost& host);
    ~CLevelMapDoc();
    CLevelMapDoc(const CLevelMapDoc&) = delete;
    CLevelMapDoc& operator=(const CLevelMapDoc&) = delete;

    // Where the game's files are: the folder the level's file names start
    // from, the default folders of the file dialogs. The program sets the
    // folders it found; by default the working directory is the game's bin/.
    GameFolders folders = GameFolders::workingDirectory();

    // --- State the views read -------------------------------------------
    DocumentTextures textures;
    std::unique_ptr<LevelReader> level;
    SnakeStartMarker* snakeStart = nullptr;  // owned by the tree
    bool animate = false;
    float animTime = 0;
    float lastClock = 0;

    // --- Notifications -----------------------------------------------------
    // The selection is another set of nodes (once per change, however many
    // nodes it concerns).
    Notifier<> selectionDidChange;
    // A node is about to leave the tree (deleted, cut, an addition undone);
    // it stays alive, held by the history.
    Notifier<const CSGNode*> nodeWillBeRemoved;
    // Nodes came into the tree (they have no GL objects yet).
    Notifier<> nodesWereAdded;
    // The texture table's names, or the slot of a floor or wall, changed.
    Notifier<> texturesDidChange;
    // The whole tree goes (New, Open, Recover): nothing may keep a node of it.
    Notifier<> levelWillBeReplaced;
    // Another tree is in place.
    Notifier<> levelWasReplaced;
    // A child of a group moved among its siblings.
    Notifier<> nodesWereReordered;
    // A gesture in progress (a drag, a wall being dragged out) ends now, as
    // if its button were released: Delete, New, Open, Undo and Redo ask it
    // before they change the tree.
    Notifier<> gesturesMustEnd;

    // --- Files ----------------------------------------------------------
    // The default level: settings, texture list, a 20 x 16 floor on slot 0
    // and the start marker at the origin.
    bool OnNewDocument();
    // Reads `path`. A file that cannot be opened or parsed is reported with
    // the reason (and the parser's messages with their line numbers) and the
    // current level stays.
    bool OnOpenDocument(const std::string& path);
    // Writes the level to `path` through a temporary file in the same folder
    // renamed over it, so a failed save leaves the old file whole. Failures
    // are reported with the file name and the reason. The level keeps its
    // own path.
    bool OnSaveDocument(const std::string& path);
    // Saves to `path`, which becomes the level's path and title.
    bool saveAs(const std::string& path);
    // Opens the backup `backupFile` of the level at `levelPath` (empty: a
    // level never saved): the level takes that path and is modified, so
    // nothing of it is lost until it is saved.
    bool OnRecoverDocument(const std::string& backupFile, const std::string& levelPath);
    // Releases the level.
    void DeleteContents();
    // The level's file text as it would be saved.
    std::string levelText() const;

    const std::string& pathName() const { return path_; }
    // The file name of the path, or "Untitled" for a level never saved.
    std::string title() const;
    bool IsModified() const { return history_.modified(); }

    // --- Selection -------------------------------------------------------
    const Selection& selection() const { return selection_; }
    // The selected node when exactly one is selected, else nullptr.
    PlacedNode* selectedNode() const { return selection_.single(); }
    // That node alone (nullptr: nothing).
    void select(PlacedNode* node);
    void setSelection(const std::vector<PlacedNode*>& nodes);
    // In or out of the selection, the others staying.
    void toggleSelected(PlacedNode* node);
    void clearSelection();
    // Every wall and item of the playing field.
    void selectAll();
    // Whether a wall or an item is selected (what Cut, Copy, Delete and
    // Duplicate work on).
    bool wallOrItemSelected() const;
    // Whether the selection holds a wall, a decoration, a light or an item
    // the clipboard can carry (an item of a type the game does not play
    // cannot be pasted: nor copied).
    bool canCopySelection() const;

    // --- Changes, each an undoable command -----------------------------
    CommandHistory& history() { return history_; }
    const CommandHistory& history() const { return history_; }
    void undo();
    void redo();
    // Performs a command as the newest step: any gesture in progress ends
    // first, `then` runs once the step is made (the new nodes selected), and
    // the views are told once. False when there is no command.
    bool perform(std::unique_ptr<EditCommand> command, const std::function<void()>& then = {});
    // The same with the command made by `make` once the gestures have ended,
    // so it sees the tree as they leave it (nullptr: nothing to do).
    bool perform(const std::function<std::unique_ptr<EditCommand>()>& make,
                 const std::function<void()>& then = {});
    // An edit of fields made in a form or a dialog as the newest step: no
    // gesture ends and the views are not told (the form refreshes them once
    // the whole edit is in).
    void performFieldEdit(std::unique_ptr<EditCommand> command);
    // Takes a command whose change is made already (a drag) as the newest step.
    void record(std::unique_ptr<EditCommand> command);
    // A field edit given as two actions (see performFieldEdit): `apply` makes it (now and on redo),
    // `revert` takes it back. `mergeKey`, when not empty, lets the next change
    // with the same key (a run of spins on one field) join this step.
    void change(const std::string& name, std::function<void()> apply, std::function<void()> revert,
                const std::string& mergeKey = {});

    // A wall dragged out in the plan view, already at the end of the level
    // group: it takes a reference to slot 0 and becomes a step.
    void wallCreated(Wall* wall);
    // A wall whose drag ended without size leaves the tree; no step.
    void discardWall(Wall* wall);
    // Nodes dragged from where they were (`before`) to where they are now
    // become one step.
    void nodesMoved(const std::vector<std::pair<PlacedNode*, NodePlacement>>& before);
    void nodeMoved(PlacedNode* node, float fromX, float fromZ);
    // A wall resized in the plan from `before` to how it is now: one step.
    void wallResized(Wall* wall, const NodePlacement& before);
    // The selection (but the floor) dx, dz further, as one step; false when
    // nothing moves. With `nudge`, a move right after another nudge of the
    // same nodes joins that step (a run of arrow keys is undone at once).
    bool moveSelection(float dx, float dz, bool nudge = false);
    // The selection (but the floor) a quarter turn to the left about
    // (pivotX, pivotZ), as one step.
    bool rotateSelection(double pivotX, double pivotZ);
    // Appends a special item of type 17 at (x, 0, z) and selects it; it
    // waits kNewItemTimeToLive seconds to be picked.
    Item* insertItem(float x, float z);
    // Deletes the selected walls, items, decorations and lights (never the
    // floor or the start marker); their texture references are dropped. A
    // transform selected on its own is taken out of its decoration, unless
    // it is the only translation or matrix that places it (refused with a
    // message). A
    // decoration whose every wall is selected goes as a whole, so none is
    // left without shapes. False when nothing was deleted. The step is named
    // `stepName` ("Cut" when the selection went to the clipboard).
    bool deleteSelection(const std::string& stepName = "Delete");
    // The selected walls, items, decorations and lights as level-file text
    // for the clipboard (items of a type the game does not play left out);
    // empty when none is selected.
    std::string selectionText() const;
    // Inserts the walls, items, decorations and lights of level-file text as
    // one step, keeping their places relative to each other (decorations
    // before the playing field after the others, lights at its end). With `at` (x, z) they lie
    // around that point: the middle of what they cover moved there, by whole grid steps when `snap`
    // is set (so what lay on the grid stays on it). Without `at` they go `gridStep` further along x
    // than where they were copied. Their pictures are shared through the texture table; they become
    // the selection. Text that holds none of them is refused with a message.
    bool paste(const std::string& text, std::optional<std::pair<float, float>> at, double gridStep,
               bool snap = true);
    // Copies of the selected walls, items, decorations and lights `dx`
    // further along x, as one step; a copy of a decoration's shape stays in
    // that decoration. The copies become the selection.
    bool duplicateSelection(float dx);
    // What makes the level unplayable or suspicious, as the level tool's
    // check says it, for the level as it would be saved. Findings of the
    // start point at the start marker.
    std::vector<Finding> checkLevel() const;
    // "2 errors, 1 warning": the counts of a check for the status bar.
    static std::string checkSummary(const std::vector<Finding>& findings);
    // Gives floors and walls the picture at `path` (the path as stored in
    // the level file), as one step; a 1001st distinct picture is refused
    // with a message.
    bool assignTexture(PlacedNode* node, const std::string& path);
    bool assignTexture(const std::vector<PlacedNode*>& nodes, const std::string& path);
    // Adds the sky box (base name "../data/CubeMaps/Special/default.png",
    // first among the root's children) or takes it away.
    void setCubeMapEnabled(bool enabled);
    void setCubeMapBaseName(const std::string& baseName);
    // The items' type, with the amount reset for the new type.
    void changeItemTypes(const std::vector<Item*>& items, int type);

    // --- Decorations and lights -------------------------------------------
    // The handle that stands for a decoration group or a light of the tree in
    // the selection and the views (made on first ask, kept while the level
    // is); nullptr for any other node.
    NodeHandle* handleFor(CSGNode* node);
    // The decorations (the root's groups other than the playing field) and
    // the lights (anywhere in the tree), in file order, their handles pulled.
    std::vector<DecorationHandle*> decorations();
    std::vector<LightHandle*> lights();
    // A decoration at (x, height 2, z) holding one 1 x 1 wall on slot 0, put
    // before the playing field after the other decorations; selected; one step.
    DecorationHandle* insertDecoration(float x, float z);
    // A white point light at (x, 4, z) at the end of the playing field;
    // selected; one step.
    LightHandle* insertLight(float x, float z);
    // The decoration whose group `node` is or lies in; nullptr for a node of
    // the playing field or of no decoration.
    DecorationHandle* decorationOf(const CSGNode* node);
    // The decoration a new shape or transform goes to: the one selected
    // decoration, or the decoration of the one selected shape or transform;
    // nullptr otherwise.
    DecorationHandle* decorationForNewShape();
    // One more wall in `decoration`, like its last (size, angle, picture and
    // its placement) and beside all its walls along x, so it sits on none;
    // a 1 x 1 wall on slot 0 at the decoration's place when it has none. It
    // goes right after the last wall among the group's own children, is
    // selected alone (its form then edits its place within the decoration)
    // and is one step.
    Wall* addShapeToDecoration(DecorationHandle* decoration);
    // A decoration's animation: 0 none, 1 a rotation (about y, 45 degrees a
    // second), 2 a precession (30 degrees, 10 a second), in place of the one
    // it has or before its first shape; one step, false when it has that
    // kind already.
    bool setAnimation(DecorationHandle* decoration, int kind);
    // A static rotation (about x, 0 degrees) right after the translation, or
    // none; one step, false when nothing changes.
    bool setStaticRotation(DecorationHandle* decoration, bool on);
    // The handle that stands for one transform of a decoration (made on first
    // ask, kept while the level is); nullptr for a node that is not a
    // transform among a decoration group's own children.
    TransformHandle* transformHandleFor(CSGNode* node);
    // The kinds of transform Insert puts in a decoration.
    enum class TransformKind { Translation, Rotation, AnimatedRotation, Precession };
    // A transform of `kind` appended to `decoration`'s transforms (after the
    // last of them, before its first shape): a translation by nothing, a
    // rotation of 0 degrees about y, a rotation about y at 45 degrees a
    // second, a precession of 30 degrees at 10 a second. Selected on its
    // own; one step.
    TransformHandle* insertTransform(DecorationHandle* decoration, TransformKind kind);
    // Changes nodes of the tree as one step named `name`: `apply` is done
    // now and on redo, `revert` on undo; the views are told.
    void changeNodes(const std::string& name, std::function<void()> apply,
                     std::function<void()> revert);

    // --- Arranging (CLevelMapDocArrange.cpp) --------------------------------
    // Each works on the selected walls, items, decorations, lights and the
    // start marker (a transform stands for its decoration, the floor never
    // moves), is one step, and is false when nothing changes.
    // Lines them up on the edge or the middle of what they all cover (at least
    // two of them).
    bool alignSelection(arrange::Edge edge);
    // Spaces their middles evenly along x or z between the first and the last
    // (at least three of them).
    bool distributeSelection(bool alongX);
    // Mirrors them across the vertical line (`inX`) or the horizontal line
    // through the middle of what they cover: places, walls' angles, the
    // start's heading, and every transform, shape and light inside a
    // decoration.
    bool mirrorSelection(bool inX);
    // Copies of the walls, items, decorations and lights in a row or a ring
    // (arrange::RepeatStep); the copies become the selection. A count out of
    // 1 to arrange::kMaxRepeatCount is refused with a message.
    bool repeatSelection(const arrange::RepeatStep& step);

    // --- Clocks ------------------------------------------------------------
    // One idle pass at monotonic time `now` (seconds): the animation clock
    // runs while animate is set.
    void idleTick(double now);

    // A file path as the level file stores it: a file under the game's folder
    // (the parent of `workingFolder`) relative to `workingFolder`
    // ("../data/Textures/stone.jpg"), any other file as given.
    static std::string storedPath(const std::string& chosen, const std::string& workingFolder);
    // The folder of a chosen path, cut at its last '/'.
    static std::string folderOf(const std::string& path);

    EditorHost& host() { return host_; }

    // --- Tree edits: the only code that changes the children of the level's
    // groups (the commands and the gestures use them). Each tells whoever
    // shows the level.
    // `node` into `parent` at `position` (at its end when beyond it).
    CSGNode* insertChild(CSGGroup& parent, unsigned position, std::unique_ptr<CSGNode> node);
    // The child at `position` out of `parent`, out of the selection first.
    std::unique_ptr<CSGNode> removeChild(CSGGroup& parent, unsigned position);
    // `next` in place of the child at `position`, which is returned.
    std::unique_ptr<CSGNode> replaceChild(CSGGroup& parent, unsigned position,
                                          std::unique_ptr<CSGNode> next);
    // The child at `from` to `to` (counted once it is out of the list).
    void moveChild(CSGGroup& parent, unsigned from, unsigned to);

    // --- Used by the commands ------------------------------------------------
    // `node` is about to leave the tree: out of the selection, and told.
    void nodeLeaving(const CSGNode* node);
    void texturesChanged() { texturesDidChange.notify(); }

private:
    void changed();
    void replaceLevel(std::unique_ptr<LevelReader> next);
    void selectionChanged(bool changed);
    std::vector<PlacedNode*> selectedWallsAndItems() const;
    bool deleteTransform(TransformHandle& transform, const std::string& stepName);
    // What arranging works on (see alignSelection), handles pulled.
    std::vector<PlacedNode*> arrangedNodes();
    // One arranging step named `name` over at least `fewest` nodes: `change`
    // changes their fields directly; what it changed becomes the step.
    bool arrangeStep(const std::string& name, size_t fewest,
                     const std::function<void(const std::vector<PlacedNode*>&)>& change);
    // The selected decorations and lights, in the order of the tree.
    std::vector<NodeHandle*> selectedHandles();
    // The decoration groups and lights whose handles are selected, in the
    // order of the tree (a light inside a selected decoration goes with it).
    std::vector<const CSGNode*> selectedTreeNodes() const;

    EditorHost& host_;
    CommandHistory history_;
    Selection selection_;
    std::string path_;
    std::map<const CSGNode*, std::unique_ptr<NodeHandle>> handles_;
};
