// The document's files: New, Open, Recover, Save, the paths the level names, and
// the check of the level as it would be saved.
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "AtomicFile.h"
#include "CICubeMapNode.h"
#include "CLevelMapDoc.h"
#include "CSGLight.h"
#include "CSGTransforms.h"
#include "ForEachNode.h"
#include "GameSettingsNode.h"
#include "Item.h"
#include "LevelAsWritten.h"
#include "LevelClipboard.h"
#include "LevelFiles.h"
#include "LevelFloor.h"
#include "LevelGroupNode.h"
#include "NodeHandle.h"
#include "PlanGeometry.h"
#include "PlanGrid.h"
#include "SnakeStartMarker.h"
#include "TexturesNode.h"
#include "ValueLimits.h"
#include "Wall.h"
#include "commands/AddRemoveNodesCommand.h"
#include "commands/AssignTextureCommand.h"
#include "commands/ChangeFieldsCommand.h"
#include "commands/ChangeItemTypeCommand.h"
#include "commands/MoveNodesCommand.h"
#include "commands/ResizeWallCommand.h"
#include "commands/RotateNodesCommand.h"
#include "commands/SkyBoxCommand.h"
#include "commands/SkyBoxImageCommand.h"
#include "commands/TransformNodeCommand.h"

namespace fs = std::filesystem;

// --- Files ------------------------------------------------------------------

void CLevelMapDoc::DeleteContents() {
    // Leaves level null, a state the other methods test for before they touch the tree.
    replaceLevel(nullptr);
}

// The one way a level is swapped, for New, Open and DeleteContents alike. Listeners are told while
// the old tree still stands, so they can let go of its nodes. What points into that tree is
// dropped next, and only then does the assignment to level destroy it.
void CLevelMapDoc::replaceLevel(std::unique_ptr<LevelReader> next) {
    gesturesMustEnd.notify();
    levelWillBeReplaced.notify();
    selectionChanged(selection_.clear());
    snakeStart = nullptr;
    // The steps hold raw pointers to nodes of the old tree, so they must go before the tree does.
    history_.clear();
    handles_.clear();
    level = std::move(next);
    textures.releaseAll();
}

// Builds the level, its texture table and a start marker at the origin, then announces the result.
// The marker goes to the front of the level group here, while an opened level gets its marker at
// the end. The emptied path makes title() answer "Untitled".
bool CLevelMapDoc::OnNewDocument() {
    replaceLevel(levelfiles::newLevel());
    textures.startNew();
    auto marker = std::make_unique<SnakeStartMarker>(0.0f, 0.0f, 0.0f, 0.0f);
    // Taken before the move: the tree owns the marker afterwards, and snakeStart only points at
    // it. Taking the node out of the tree elsewhere would leave this pointer dangling.
    snakeStart = marker.get();
    auto& group = level->levelGroup->children;
    group.insert(group.begin(), std::move(marker));
    path_.clear();
    history_.markSaved();
    host_.setStatusText(kReadyStatus);
    // Sent only when level, textures, marker, path and saved state fit together, because listeners
    // may read any of them.
    levelWasReplaced.notify();
    changed();
    host_.updateAllViews();
    return true;
}

// Reads the file completely before giving up the current level, so a file that cannot be read
// costs a message and nothing else. Gestures are ended even then.
bool CLevelMapDoc::OnOpenDocument(const std::string& path) {
    gesturesMustEnd.notify();
    levelfiles::Opened opened = levelfiles::open(path);
    if (!opened.level) {
        host_.showMessage(opened.error);
        return false;
    }
    replaceLevel(std::move(opened.level));
    std::vector<std::string> notes = opened.mended;
    // Must run before the file's list is cleared below, since the table is started from that list.
    // The result counts the surfaces that had to be given the fallback texture and goes into the
    // status text.
    const int misplaced = textures.startOpened(level->texturesNode->textures, level->rootGroup);
    if (misplaced > 0)
        notes.push_back(std::to_string(misplaced) +
                        (misplaced == 1 ? " surface named" : " surfaces named") +
                        " no texture of the list; put on the fallback texture");
    // While the level is open the table is the list; the file's list is
    // made from it again whenever the level is written.
    level->texturesNode->textures.clear();
    // In the file the start is four values of the settings; in the document it is a node that can
    // be selected. levelText() hands the marker to LevelAsWritten for the way back.
    const GameSettingsNode& s = *level->gameSettings;
    auto marker = std::make_unique<SnakeStartMarker>(
        s.snakeInitialPosX, s.snakeInitialPosY, s.snakeInitialPosZ, s.snakeInitialOrientationAngle);
    snakeStart = marker.get();
    level->levelGroup->append(std::move(marker));
    path_ = path;
    history_.markSaved();
    host_.setStatusText(kReadyStatus);
    if (!opened.messages.empty()) notes.push_back(opened.messages);
    if (!notes.empty()) {
        // Notes are joined by ". " and line ends are cut from the end: the notes "a" and "b\n"
        // show as "a. b". This replaces the ready text set above.
        std::string text;
        for (const std::string& n : notes) text += (text.empty() ? "" : ". ") + n;
        while (!text.empty() && text.back() == '\n') text.pop_back();
        host_.setStatusText(text);
    }
    levelWasReplaced.notify();
    changed();
    host_.updateAllViews();
    return true;
}

// Opens the backup as an ordinary level, then gives the document the path of the level it belongs
// to. Marking it unsaved is needed because opening has just marked it saved, though the level's
// own file does not hold this content yet.
bool CLevelMapDoc::OnRecoverDocument(const std::string& backupFile, const std::string& levelPath) {
    if (!OnOpenDocument(backupFile)) return false;
    path_ = levelPath;
    history_.markUnsaved();
    changed();
    return true;
}

std::string CLevelMapDoc::levelText() const {
    if (!level) return {};
    return LevelAsWritten(*level, snakeStart, textures).text();
}

// Writes to the given path without adopting it as the document's own; saveAs() does that. The
// history is marked saved only after the write succeeded, so a failure leaves the document as
// unsaved as it was.
bool CLevelMapDoc::OnSaveDocument(const std::string& path) {
    if (!level) return false;
    auto fail = [&](const std::string& reason) {
        host_.showMessage("Cannot save " + path + ": " + reason);
        return false;
    };
    // The new text takes the file's place only when written whole.
    const std::string text = levelText();
    // A level is present here, so an empty text counts as a failure; the existing file is not
    // replaced by an empty one.
    if (text.empty()) return fail(std::strerror(ENOMEM));
    std::string error;
    if (!writeFileAtomically(path, text, error)) return fail(error);
    history_.markSaved();
    changed();
    return true;
}

// The path changes only after a successful save. The second changed() is needed because the title
// is made from path_, which was still the old one when OnSaveDocument() sent the first.
bool CLevelMapDoc::saveAs(const std::string& path) {
    if (!OnSaveDocument(path)) return false;
    path_ = path;
    changed();
    return true;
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

// With the working folder /game/bin, /game/textures/a.jpg becomes ../textures/a.jpg, while
// /other/a.jpg stays as chosen. The game's folder is the parent of the working folder. A relative
// path, or one that cannot be resolved, comes back unchanged.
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
    // Compares whole path components, not characters, so /game2/a.jpg does not pass as being
    // inside /game.
    for (; g != game.end(); ++g, ++t)
        if (t == target.end() || *g != *t) return chosen;
    // The target is the game's folder itself, not something in it.
    if (t == target.end()) return chosen;
    return target.lexically_relative(work).generic_string();
}

std::vector<Finding> CLevelMapDoc::checkLevel() const {
    if (!level) return {};
    // The check runs on the form that would be saved, which has settings and a texture list of its
    // own. Those live only until this method returns, so findings that point at them are
    // redirected below.
    const LevelAsWritten written(*level, snakeStart, textures);
    std::vector<Finding> findings = ::checkLevel(written.parts(), folders.levelFolder);
    // Findings name nodes of the document's tree: the start's the marker.
    for (Finding& f : findings) {
        // Settings findings are told apart by the start of their message, so this text must stay
        // in step with the check's wording. Without a marker they all go to the settings node.
        if (f.node == &written.settings())
            f.node = f.message.rfind("the snake starts", 0) == 0 && snakeStart
                         ? static_cast<const CSGNode*>(snakeStart)
                         : level->gameSettings;
        else if (f.node == &written.textureList())
            f.node = level->texturesNode;
    }
    return findings;
}

// Two errors and one warning give "2 errors, 1 warning". Any severity other than Error is counted
// as a warning.
std::string CLevelMapDoc::checkSummary(const std::vector<Finding>& findings) {
    int errors = 0, warnings = 0;
    for (const Finding& f : findings) ++(f.severity == Finding::Error ? errors : warnings);
    auto count = [](int n, const char* what) {
        return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
    };
    return count(errors, "error") + ", " + count(warnings, "warning");
}
