#pragma once

#include <GL/gl.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CommandHistory.h"
#include "DocumentTextures.h"
#include "EditorHost.h"
#include "GameFolders.h"
#include "Item.h"
#include "LevelCheck.h"
#include "LevelReader.h"

class CSGNode;
class CSGGroup;
class PlacedNode;
class Wall;
class Item;
class SnakeStartMarker;
class TextureMapping;
class CICubeMapNode;

// Told when a node leaves the level or the whole level is replaced, so that
// nobody keeps working on a node that is gone (a gesture, a texture dialog).
class DocumentObserver {
public:
    virtual ~DocumentObserver() = default;
    virtual void nodeRemoved(const CSGNode* node) { (void)node; }
    virtual void levelReplaced() {}
    // A gesture in progress (a drag, a wall being dragged out) ends now, as
    // if its button were released: Delete, New, Open, Undo and Redo call it
    // before they change the tree.
    virtual void endGestures() {}
};

// The level being edited: its node tree, texture table, selection and
// animation clock, and the history of every change made to it. Every change
// goes through a command here, so it can be undone and marks the level
// modified.
class CLevelMapDoc {
public:
    static constexpr const char* kSection = "Coilquest";
    static constexpr const char* kLevelFilter = "Level Map Files (*.xml)|*.xml||";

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
    GLuint itemSphereTexture = 0;
    ItemLists itemLists;  // shared by every item
    std::unique_ptr<LevelReader> level;
    SnakeStartMarker* snakeStart = nullptr;  // owned by the tree
    PlacedNode* selected = nullptr;          // owned by the tree
    bool animate = false;
    float animTime = 0;
    float lastClock = 0;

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
    // are reported with the file name and the reason.
    bool OnSaveDocument(const std::string& path);
    // Opens the backup `backupFile` of the level at `levelPath` (empty: a
    // level never saved): the level takes that path and is modified, so
    // nothing of it is lost until it is saved.
    bool OnRecoverDocument(const std::string& backupFile, const std::string& levelPath);
    // Releases the level (its GL textures are queued for the preview to delete).
    void DeleteContents();
    // The level's file text as it would be saved.
    std::string levelText();

    // The Save command: to the current path, or through Save As.
    bool fileSave();
    // The Save As command; a saved level takes the new path and title.
    bool fileSaveAs();
    // The Open command's dialog: the chosen path, or empty when cancelled.
    std::string chooseLevelToOpen();

    const std::string& pathName() const { return path_; }
    // The file name of the path, or "Untitled" for a level never saved.
    std::string title() const;
    bool IsModified() const { return history_.modified(); }

    // --- Selection -------------------------------------------------------
    void select(PlacedNode* node);
    void clearSelection();

    // --- Changes, each an undoable command -----------------------------
    CommandHistory& history() { return history_; }
    void undo();
    void redo();
    // Performs a command made elsewhere (forms, dialogs) as the newest step.
    void perform(std::unique_ptr<EditCommand> command);
    // A change given as two actions: `apply` makes it (now and on redo),
    // `revert` takes it back. `mergeKey`, when not empty, lets the next change
    // with the same key (a run of spins on one field) join this step.
    void change(const std::string& name, std::function<void()> apply,
                std::function<void()> revert, const std::string& mergeKey = {});

    // A wall dragged out in the plan view, already at the end of the level
    // group: it takes a reference to slot 0 and becomes a step.
    void wallCreated(Wall* wall);
    // A wall whose drag ended without size leaves the tree; no step.
    void discardWall(Wall* wall);
    // A node dragged from (fromX, fromZ) to where it is now becomes a step.
    void nodeMoved(PlacedNode* node, float fromX, float fromZ);
    // Appends a special item of type 17 at (x, 0, z) and selects it.
    Item* insertItem(float x, float z);
    // Deletes the selection (not the floor or the start marker); its texture
    // reference is dropped. False when nothing was deleted. The step is
    // named `stepName` ("Cut" when the selection went to the clipboard).
    bool deleteSelection(const std::string& stepName = "Delete");
    // The selection, a wall or an item, as level-file text for the
    // clipboard; empty when nothing that can be copied is selected.
    std::string selectionText() const;
    // Whether the selection is a wall or an item the clipboard can carry.
    bool canCopySelection() const;
    // Inserts the walls and items of level-file text as one step: the first
    // at `at` (x, z) and the others as they lay around it, or, without `at`,
    // all `gridStep` further along x than where they were copied. Their
    // pictures are shared through the texture table; the first becomes the
    // selection. Text that holds no wall or item is refused with a message.
    bool paste(const std::string& text, std::optional<std::pair<float, float>> at, int gridStep);
    // What makes the level unplayable or suspicious, as the level tool's
    // check says it, with the nodes of this tree.
    std::vector<Finding> checkLevel();
    // "2 errors, 1 warning": the counts of a check for the status bar.
    static std::string checkSummary(const std::vector<Finding>& findings);
    // Gives a floor or wall the picture at `path` (the path as stored in the
    // level file); a 1001st distinct picture is refused with a message.
    bool assignTexture(PlacedNode* node, const std::string& path);
    // Adds the sky box (base name "../data/CubeMaps/Special/default.png",
    // first among the root's children) or takes it away.
    void setCubeMapEnabled(bool enabled);
    void setCubeMapBaseName(const std::string& baseName);
    // The item's type, with the amount reset for the new type.
    void changeItemType(Item* item, int type);

    // --- Observers ---------------------------------------------------------
    void addObserver(DocumentObserver* observer);
    void removeObserver(DocumentObserver* observer);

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
    // Runs the file dialog with the profile's folder under `key` (default
    // `fallbackFolder`); a confirmed choice writes its folder back. Returns
    // the chosen full path, or empty when cancelled.
    std::string chooseFile(bool open, const std::string& filter, const std::string& extension,
                           const std::string& key, const std::string& fallbackFolder);

    EditorHost& host() { return host_; }

    // Used by the commands.
    void notifyRemoved(const CSGNode* node);
    void changed();

private:
    void tellObservers(const std::function<void(DocumentObserver&)>& tell);
    std::vector<std::string> completeLevel(LevelReader& reader);

    EditorHost& host_;
    CommandHistory history_;
    std::string path_;
    std::vector<DocumentObserver*> observers_;
};
