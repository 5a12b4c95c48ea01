#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Arrange.h"
#include "PaneInput.h"

class CLevelMapDoc;
class CEditGLView;
class CGLView;

// The desktop's own commands, which the window shows with their usual look
// (and their usual pictures in the menus).
enum class StandardCommand { None, New, Open, Save, SaveAs, Undo, Redo, Cut, Copy, Paste, About };

// What a focused text field does with an action's key in place of the
// action: the keys of the clipboard, of undo and of selection keep their
// meaning in a field being typed in.
enum class TextFieldUse {
    None,
    Cut,
    Copy,
    Paste,
    Undo,  // when the field has typing to take back
    Redo,  // when the field has typing to make again
    SelectAll,
    ToStart,        // Home: the insertion point to the start
    SelectToStart,  // Shift+Home: the text before the insertion point
};

// One command of the editor, declared once: where it stands in the menus and
// on the tool bar, its keys and texts, what it does and how it shows. The
// window builds its menu bar, tool bar and keys from the list of them and
// runs every one through one handler.
struct EditorAction {
    // The command's number; for a standard command the desktop's number
    // is used instead.
    int id = 0;
    StandardCommand standard = StandardCommand::None;
    // The menu it stands in ("Edit"; a submenu after a '/': "Grid/Size");
    // empty: in no menu (a key only). Menus stand in the order of their
    // first action; see editorMenus() for their titles.
    std::string menu;
    std::string label;  // with its mnemonic: "&Undo"
    std::string key;    // as the menu shows it ("Ctrl+Z"); empty: none
    // Further keys that run it ("Alt+Back"), shown nowhere.
    std::vector<std::string> moreKeys;
    std::string help;  // the status bar's prompt, for the menu entry and the tool
    bool check = false;
    bool separatorBefore = false;  // a separator before it in its menu
    // The File menu's recent files stand here (the window fills them in).
    bool recentFiles = false;

    // The tool bar: a picture of the editor's res/ folder ("tool_wall.png")
    // or of the desktop ("art:new"); empty: not on the tool bar. Tools
    // stand by `toolPlace`, a separator between different tens.
    std::string icon;
    int toolPlace = 0;
    std::string toolLabel;
    std::string toolTip;

    TextFieldUse textField = TextFieldUse::None;

    // Runs it; how the menu and tool bar show it (nothing: as they are).
    std::function<void()> run;
    std::function<std::optional<CommandState>()> state;
};

// A menu of the menu bar or a submenu: its path as actions name it, its
// title and its prompt.
struct EditorMenu {
    std::string path;
    std::string title;
    std::string help;
};

// What the actions work on: the document, the panes and what only the
// window can do (dialogs, its bars, the clipboard of the desktop).
class ActionHost {
public:
    virtual ~ActionHost() = default;
    virtual CLevelMapDoc& document() = 0;
    virtual CEditGLView& planView() = 0;
    // The OpenGL pane that has the focus (or had it last); may be nullptr.
    virtual CGLView* activePane() = 0;

    // File > New, Open, Save and Save As, asking what they need to.
    virtual void newFile() = 0;
    virtual void openFile() = 0;
    virtual void saveFile(bool as) = 0;
    virtual void playLevel() = 0;
    virtual void exit() = 0;
    virtual void copySelection(bool cut) = 0;
    virtual void pasteClipboard() = 0;
    virtual bool pasteAvailable() = 0;
    virtual void toggleToolBar() = 0;
    virtual bool toolBarShown() = 0;
    virtual void toggleStatusBar() = 0;
    virtual bool statusBarShown() = 0;
    // The focus `step` panes further (F6, Shift+F6).
    virtual void switchPane(int step) = 0;
    virtual void showAbout() = 0;
    // Tools > Playtest: the level as it stands played headless, its report
    // shown; View > Playtest Overlay: the report's deaths, food and paths
    // over the plan. Nothing where there is no window.
    virtual void playtest() {}
    virtual bool hasPlaytestReport() { return false; }
    virtual void togglePlaytestOverlay() {}
    virtual bool playtestOverlayShown() { return false; }
    // Arrange > Repeat: the count and step of the copies, starting from
    // `last` (the step asked last); nothing when cancelled or where there is
    // no window.
    virtual std::optional<arrange::RepeatStep> askRepeat(const arrange::RepeatStep& last) {
        (void)last;
        return std::nullopt;
    }
    // Help > Keys: a page of `text` (keysPage).
    virtual void showKeys(const std::string& text) = 0;
};

// The editor's menus in the order of the menu bar (submenus where their
// first action stands).
const std::vector<EditorMenu>& editorMenus();

// Every action of the editor, in the order of the menus.
std::vector<EditorAction> editorActions(ActionHost& host);

// The page Help > Keys shows: a line for each key of `actions` (its key,
// then where it is: "Ctrl+Shift+L   Insert > Light"), then the keys of the
// plan view that no menu names (the arrows, Escape).
std::string keysPage(const std::vector<EditorAction>& actions);
