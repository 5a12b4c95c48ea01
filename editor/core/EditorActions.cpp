/*
 * Builds the editor's command list as data: each entry carries its menu path, keys, help text,
 * toolbar look, a function that runs it and, where it can be greyed or ticked, one that reports
 * its state. The functions hold references to the host and its document and ask them afresh on
 * every call, so the list itself never needs updating, but both must outlive it. Commands go one
 * of three ways: to the plan view, to the OpenGL pane with the focus, or straight to the host or
 * document. The same list also feeds the page of keys, so a key added to an entry shows up there
 * by itself.
 */
#include "EditorActions.h"

#include <algorithm>
#include <utility>

#include "CEditGLView.h"
#include "CLevelMapDoc.h"

namespace {

// The window's own commands (the panes' are in PaneInput.h).
constexpr int kExit = 201;
constexpr int kNextPane = 202;
constexpr int kPreviousPane = 203;
constexpr int kToggleToolBar = 204;
constexpr int kToggleStatusBar = 205;
constexpr int kPlayLevel = 206;
constexpr int kPlaytest = 230;
constexpr int kPlaytestOverlay = 231;
constexpr int kKeys = 215;
// Arrange: the edges and middles, then distribute, mirror and repeat.
constexpr int kAlignFirst = 240;  // one id an arrange::Edge, in its order
constexpr int kDistributeX = 246;
constexpr int kDistributeZ = 247;
constexpr int kMirrorX = 248;
constexpr int kMirrorZ = 249;
constexpr int kRepeat = 250;

using namespace view_command;

// Fills in what nearly every entry needs and leaves the rest of the entry at its defaults. The
// caller sets run, state, icon and the other fields afterwards, or has plan or pane set the first
// two.
EditorAction action(int id, StandardCommand standard, std::string menu, std::string label,
                    std::string key = {}, std::string help = {}) {
    EditorAction a;
    a.id = id;
    a.standard = standard;
    a.menu = std::move(menu);
    a.label = std::move(label);
    a.key = std::move(key);
    a.help = std::move(help);
    return a;
}

}  // namespace

// The first field is the path that an action's menu string must repeat exactly; the second is the
// label shown. A slash puts a menu inside another, and each parent stands before its submenus. The
// list is built on the first call and shared by all later ones, so the returned reference stays
// valid.
const std::vector<EditorMenu>& editorMenus() {
    static const std::vector<EditorMenu> menus = {
        {"File", "&File", ""},
        {"Edit", "&Edit", ""},
        {"View", "&View", ""},
        {"Insert", "Insert", ""},
        {"Insert/Transform", "&Transform in Decoration",
         "Add a transform to the selected decoration"},
        {"Grid", "Grid", ""},
        {"Grid/Size", "Size", ""},
        {"Options", "Options", ""},
        {"Arrange", "&Arrange", "Line up, space, mirror and repeat the selection"},
        {"Tools", "&Tools", ""},
        {"Help", "&Help", ""},
    };
    return menus;
}

// Returns a new list on every call, in menu order. An entry's place among those with the same menu
// string is its place here, so moving a block moves the command. None of the stored functions is
// called while the list is being built.
std::vector<EditorAction> editorActions(ActionHost& host) {
    // Commands of the plan view: it runs them and says how they show.
    auto plan = [&host](EditorAction a) {
        // The id is copied out, since the functions outlive this local entry. Any run or state set
        // before this call is overwritten; the other fields may be set before or after it.
        const int id = a.id;
        a.run = [&host, id] { host.planView().onCommand(id); };
        a.state = [&host, id] { return host.planView().commandState(id); };
        return a;
    };
    // Commands of the OpenGL pane that has the focus: greyed when it does
    // not take them; the grid's check marks are the plan view's.
    auto pane = [&host](EditorAction a) {
        const int id = a.id;
        a.run = [&host, id] {
            // Without a focused pane the command does nothing, even if a key reaches it while it
            // is greyed.
            if (CGLView* view = host.activePane()) view->onCommand(id);
        };
        // Two sources are joined here. Whether the command is enabled comes from the focused pane,
        // and no pane or no answer from it counts as disabled. The check mark comes from the plan
        // view, so a grid size stays ticked while another pane has the focus and the entry is
        // greyed.
        a.state = [&host, id]() -> std::optional<CommandState> {
            CGLView* view = host.activePane();
            std::optional<CommandState> state = view ? view->commandState(id) : std::nullopt;
            CommandState shown{state && state->enabled, false};
            if (auto planState = host.planView().commandState(id))
                shown.checked = planState->checked;
            return shown;
        };
        return a;
    };
    // Turns a yes or no test into a state function for commands that can be greyed but have no
    // check mark. The test runs again each time the state is asked for, so it must stay cheap.
    auto enabledIf = [](std::function<bool()> test) {
        return [test = std::move(test)]() -> std::optional<CommandState> {
            return CommandState{test(), false};
        };
    };
    // Taken once and captured by reference below, so the host must go on using this same document
    // object while the list lives. A host that switched to another object would leave Undo,
    // Arrange and the rest working on the old one.
    CLevelMapDoc& doc = host.document();
    const std::string afterTransforms = " after the selected decoration's transforms";

    std::vector<EditorAction> actions;
    auto add = [&actions](EditorAction a) { actions.push_back(std::move(a)); };

    // --- File ---------------------------------------------------------------
    {
        // Entries with a StandardCommand pass 0 as their id and are told apart by that value. The
        // others bring an id of their own, apart from the recent files entry.
        EditorAction a = action(0, StandardCommand::New, "File", "&New", "Ctrl+N");
        a.help = "Create a new document";
        // The toolPlace numbers go in tens by group: 10 for files, 20 for the clipboard, 30 for
        // the plan's modes, 40 for inserting, 50 for playing and 60 for help. They are independent
        // of the menus: Play Level is in the File menu but has place 50, next to Playtest at 51.
        a.icon = "art:new", a.toolPlace = 10, a.toolLabel = "New", a.toolTip = "New";
        a.run = [&host] { host.newFile(); };
        add(a);
    }
    {
        EditorAction a = action(0, StandardCommand::Open, "File", "&Open...", "Ctrl+O");
        a.help = "Open an existing document";
        a.icon = "art:open", a.toolPlace = 11, a.toolLabel = "Open", a.toolTip = "Open";
        a.run = [&host] { host.openFile(); };
        add(a);
    }
    {
        EditorAction a = action(0, StandardCommand::Save, "File", "&Save", "Ctrl+S");
        a.help = "Save the active document";
        a.icon = "art:save", a.toolPlace = 12, a.toolLabel = "Save", a.toolTip = "Save";
        // The flag separates the two save commands: false here, true for Save As.
        a.run = [&host] { host.saveFile(false); };
        add(a);
    }
    {
        EditorAction a = action(0, StandardCommand::SaveAs, "File", "Save &As...");
        a.help = "Save the active document with a new name";
        a.run = [&host] { host.saveFile(true); };
        add(a);
    }
    {
        EditorAction a = action(kPlayLevel, StandardCommand::None, "File", "&Play Level", "F5");
        a.help = "Play the level as it stands in the game, in a window";
        a.icon = "tool_play.png", a.toolPlace = 50, a.toolLabel = "Play Level";
        a.toolTip = "Play Level (F5)";
        a.run = [&host] { host.playLevel(); };
        add(a);
    }
    {
        // The one entry with neither an id nor a run function. Code that shows or runs actions has
        // to look at recentFiles first and handle this entry by itself.
        EditorAction a = action(0, StandardCommand::None, "File", "Recent File");
        a.help = "Open this document";
        a.recentFiles = true;
        a.separatorBefore = true;
        add(a);
    }
    {
        EditorAction a = action(kExit, StandardCommand::None, "File", "E&xit");
        a.help = "Quit the application; prompts to save documents";
        a.separatorBefore = true;
        a.run = [&host] { host.exit(); };
        add(a);
    }

    // --- Edit ---------------------------------------------------------------
    {
        EditorAction a = action(0, StandardCommand::Undo, "Edit", "&Undo", "Ctrl+Z");
        a.moreKeys = {"Alt+Back"};
        a.help = "Undo the last action";
        // Ctrl+Z also means something while the user is typing in a text field. This names the
        // matching text edit, so that the key can be given to the field in place of the level; the
        // other entries with textField set work alike.
        a.textField = TextFieldUse::Undo;
        a.run = [&doc] { doc.undo(); };
        // The history is asked only whether there is a step. The undo itself goes through the
        // document, as redo does below.
        a.state = enabledIf([&doc] { return doc.history().canUndo(); });
        add(a);
    }
    {
        EditorAction a = action(0, StandardCommand::Redo, "Edit", "&Redo", "Ctrl+Y");
        a.moreKeys = {"Ctrl+Shift+Z"};
        a.help = "Redo the last undone action";
        a.textField = TextFieldUse::Redo;
        a.run = [&doc] { doc.redo(); };
        a.state = enabledIf([&doc] { return doc.history().canRedo(); });
        add(a);
    }
    {
        EditorAction a = action(0, StandardCommand::Cut, "Edit", "Cu&t", "Ctrl+X");
        a.moreKeys = {"Shift+Delete"};
        a.help = "Cut the selection and put it on the Clipboard";
        a.separatorBefore = true;
        a.icon = "art:cut", a.toolPlace = 20, a.toolLabel = "Cut", a.toolTip = "Cut";
        a.textField = TextFieldUse::Cut;
        // Cut and Copy share one host call, where true also removes the selection. They share the
        // enabling test too, so that whatever can be cut can also be copied.
        a.run = [&host] { host.copySelection(true); };
        a.state = enabledIf([&doc] { return doc.canCopySelection(); });
        add(a);
    }
    {
        EditorAction a = action(0, StandardCommand::Copy, "Edit", "&Copy", "Ctrl+C");
        a.moreKeys = {"Ctrl+Insert"};
        a.help = "Copy the selection and put it on the Clipboard";
        a.icon = "art:copy", a.toolPlace = 21, a.toolLabel = "Copy", a.toolTip = "Copy";
        a.textField = TextFieldUse::Copy;
        a.run = [&host] { host.copySelection(false); };
        a.state = enabledIf([&doc] { return doc.canCopySelection(); });
        add(a);
    }
    {
        EditorAction a = action(0, StandardCommand::Paste, "Edit", "&Paste", "Ctrl+V");
        a.moreKeys = {"Shift+Insert"};
        a.help = "Insert Clipboard contents";
        a.icon = "art:paste", a.toolPlace = 22, a.toolLabel = "Paste", a.toolTip = "Paste";
        a.textField = TextFieldUse::Paste;
        a.run = [&host] { host.pasteClipboard(); };
        // The host is asked, not the document, because what can be pasted depends on the clipboard
        // and not on the level.
        a.state = enabledIf([&host] { return host.pasteAvailable(); });
        add(a);
    }
    // Sent to the pane with the focus, unlike the selection commands after it, which go to the
    // plan view whichever pane has the focus.
    add(pane(action(kDelete, StandardCommand::None, "Edit", "&Delete", "Del",
                    "Delete current selection")));
    {
        EditorAction a = plan(action(kSelectAll, StandardCommand::None, "Edit", "Select &All",
                                     "Ctrl+A", "Select every wall and item"));
        a.separatorBefore = true;
        a.textField = TextFieldUse::SelectAll;
        add(a);
    }
    add(plan(action(kSelectNone, StandardCommand::None, "Edit", "Select &None", "",
                    "Select nothing (Escape in the plan view)")));
    add(plan(action(kDuplicate, StandardCommand::None, "Edit", "D&uplicate", "Ctrl+D",
                    "Copies of the selected walls, items, decorations and "
                    "lights, one grid step to the "
                    "right")));
    add(plan(action(kRotate, StandardCommand::None, "Edit", "R&otate Left", "Ctrl+R",
                    "Turn the selection a quarter turn to the left about its middle")));

    // --- View ---------------------------------------------------------------
    {
        EditorAction a = action(kToggleToolBar, StandardCommand::None, "View", "&Toolbar");
        a.help = "Show or hide the toolbar";
        a.check = true;
        a.run = [&host] { host.toggleToolBar(); };
        // This entry is never greyed; only its check mark follows the host. The status bar entry
        // works the same way.
        a.state = [&host]() -> std::optional<CommandState> {
            return CommandState{true, host.toolBarShown()};
        };
        add(a);
    }
    {
        EditorAction a = action(kToggleStatusBar, StandardCommand::None, "View", "&Status Bar");
        a.help = "Show or hide the status bar";
        a.check = true;
        a.run = [&host] { host.toggleStatusBar(); };
        a.state = [&host]() -> std::optional<CommandState> {
            return CommandState{true, host.statusBarShown()};
        };
        add(a);
    }
    {
        EditorAction a =
            action(kPlaytestOverlay, StandardCommand::None, "View", "&Playtest Overlay");
        a.help =
            "Show or hide where the last playtest's snakes died, where food appeared and "
            "where the snakes went";
        a.check = true;
        a.run = [&host] { host.togglePlaytestOverlay(); };
        // Greyed until there is a playtest report. The check mark is read separately, so the entry
        // can be ticked and greyed at once.
        a.state = [&host]() -> std::optional<CommandState> {
            return CommandState{host.hasPlaytestReport(), host.playtestOverlayShown()};
        };
        add(a);
    }
    {
        EditorAction a = plan(action(kZoomToLevel, StandardCommand::None, "View", "Zoom to &Level",
                                     "Home", "Show the whole level in the plan view"));
        a.separatorBefore = true;
        // Home moves the caret to the start in a text field, so this entry and the Shift+Home one
        // below name the text edit their key stands for.
        a.textField = TextFieldUse::ToStart;
        add(a);
    }
    {
        EditorAction a =
            plan(action(kZoomToSelection, StandardCommand::None, "View", "Zoom to S&election",
                        "Shift+Home", "Show the selection in the plan view"));
        a.textField = TextFieldUse::SelectToStart;
        add(a);
    }

    // --- Insert -------------------------------------------------------------
    {
        EditorAction a = plan(action(kInsertItemMode, StandardCommand::None, "Insert",
                                     "Special item", "Ctrl+Shift+I", "Insert special item"));
        a.icon = "tool_item.png", a.toolPlace = 40, a.toolLabel = "Special item";
        a.toolTip = "Click to insert a new special item";
        add(a);
    }
    {
        EditorAction a = plan(action(kInsertDecoration, StandardCommand::None, "Insert",
                                     "&Decoration", "Ctrl+Shift+E",
                                     "Insert a decoration (a group with a translation and one "
                                     "wall) where the plan is clicked next"));
        a.icon = "tool_decoration.png", a.toolPlace = 41, a.toolLabel = "Decoration";
        a.toolTip = "Click to insert a new decoration";
        add(a);
    }
    {
        EditorAction a =
            plan(action(kInsertLight, StandardCommand::None, "Insert", "&Light", "Ctrl+Shift+L",
                        "Insert a light where the plan is clicked next"));
        a.icon = "tool_light.png", a.toolPlace = 42, a.toolLabel = "Light";
        a.toolTip = "Click to insert a new light";
        add(a);
    }
    add(plan(action(kAddShape, StandardCommand::None, "Insert", "&Shape in Decoration",
                    "Ctrl+Shift+D",
                    "Add a wall to the selected decoration, beside its other shapes")));
    // The menu string is the submenu's path from editorMenus, not its label "Transform in
    // Decoration". The four transform entries differ only in id, label and the start of their help
    // text.
    add(plan(action(kInsertTranslation, StandardCommand::None, "Insert/Transform", "&Translation",
                    "", "Add a translation" + afterTransforms)));
    add(plan(action(kInsertRotation, StandardCommand::None, "Insert/Transform", "&Rotation", "",
                    "Add a static rotation" + afterTransforms)));
    add(plan(action(kInsertAnimatedRotation, StandardCommand::None, "Insert/Transform",
                    "&Animated Rotation", "", "Add an animated rotation" + afterTransforms)));
    add(plan(action(kInsertPrecession, StandardCommand::None, "Insert/Transform", "&Precession", "",
                    "Add a precession" + afterTransforms)));

    // --- Grid ---------------------------------------------------------------
    const std::pair<int, const char*> sizes[] = {
        {kGridSizeQuarter, "0.25 unit"}, {kGridSizeHalf, "0.5 unit"}, {kGridSize1, "1 unit"},
        {kGridSize2, "2 units"},         {kGridSize5, "5 units"},     {kGridSize10, "10 units"},
    };
    // Each size is a check entry of its own, and nothing here unticks the others. The plan view's
    // answer for each id decides which one is ticked.
    for (const auto& [id, label] : sizes) {
        EditorAction a = pane(action(id, StandardCommand::None, "Grid/Size", label));
        a.check = true;
        add(a);
    }
    {
        EditorAction a = pane(action(kSnapToGrid, StandardCommand::None, "Grid", "Snap to grid", "",
                                     "Toggle snap to grid"));
        a.check = true;
        add(a);
    }
    {
        // Goes to the plan view directly, because it concerns that view's grid alone. Snapping and
        // the sizes above go through the focused pane.
        EditorAction a = plan(action(kShowGrid, StandardCommand::None, "Grid", "Show grid", "",
                                     "Show or hide the grid in the plan view"));
        a.check = true;
        add(a);
    }

    // --- Options: the plan's tools ------------------------------------------
    {
        // The three modes are separate check entries. Choosing one changes no other entry here;
        // the ticks move because each asks the plan view for its state.
        EditorAction a = plan(action(kSelectMode, StandardCommand::None, "Options", "Select", "",
                                     "Enable selection mode"));
        a.check = true;
        a.icon = "tool_select.png", a.toolPlace = 30, a.toolLabel = "Select";
        a.toolTip = "Check to enable selection mode";
        add(a);
    }
    {
        EditorAction a = plan(action(kCreateWallMode, StandardCommand::None, "Options",
                                     "Create Wall", "Ctrl+Shift+W", "Enable wall creation mode"));
        a.check = true;
        a.icon = "tool_wall.png", a.toolPlace = 31, a.toolLabel = "Create Wall";
        a.toolTip = "Check to enable wall creation mode";
        add(a);
    }

    {
        EditorAction a =
            plan(action(kMeasureMode, StandardCommand::None, "Options", "&Measure", "Ctrl+Shift+M",
                        "Drag in the plan to see the distance and angle between two "
                        "grid points"));
        a.check = true;
        a.icon = "tool_measure.png", a.toolPlace = 32, a.toolLabel = "Measure";
        a.toolTip = "Check to measure distances in the plan";
        add(a);
    }

    // --- Arrange ------------------------------------------------------------
    {
        const struct {
            arrange::Edge edge;
            const char* label;
            const char* key;
            const char* help;
        } edges[] = {
            {arrange::Edge::Left, "Align &Left", "Alt+Shift+L",
             "Line the selection up on the left edge of what it covers"},
            {arrange::Edge::Right, "Align &Right", "Alt+Shift+R",
             "Line the selection up on the right edge of what it covers"},
            {arrange::Edge::Top, "Align &Top", "Alt+Shift+T",
             "Line the selection up on the top edge of what it covers in the plan"},
            {arrange::Edge::Bottom, "Align &Bottom", "Alt+Shift+B",
             "Line the selection up on the bottom edge of what it covers in the plan"},
            {arrange::Edge::CentreX, "Align &Centres Across", "Alt+Shift+C",
             "Line the selection's middles up on one vertical line of the plan"},
            {arrange::Edge::CentreZ, "Align Centres Do&wn", "Alt+Shift+M",
             "Line the selection's middles up on one horizontal line of the plan"},
        };
        for (const auto& e : edges) {
            // The id is the edge's enum value added to kAlignFirst, so an edge with value 2 gets
            // 242. The order of the rows above therefore affects only the menu, while reordering
            // the enum changes the ids.
            EditorAction a = action(kAlignFirst + int(e.edge), StandardCommand::None, "Arrange",
                                    e.label, e.key, e.help);
            // Copied because the table and the loop variable are gone by the time the command
            // runs.
            const arrange::Edge edge = e.edge;
            a.run = [&doc, edge] { doc.alignSelection(edge); };
            // A single object already lies on the edges and middle of what the selection covers,
            // so aligning needs at least two.
            a.state = enabledIf([&doc] { return doc.selection().size() >= 2; });
            add(a);
        }
    }
    {
        EditorAction a = action(kDistributeX, StandardCommand::None, "Arrange",
                                "&Distribute Across", "Alt+Shift+D",
                                "Space the selection's middles evenly between the leftmost and "
                                "the rightmost");
        a.separatorBefore = true;
        a.run = [&doc] { doc.distributeSelection(true); };
        // The two outermost objects mark the ends of the row, so there is something to space out
        // only from the third object on.
        a.state = enabledIf([&doc] { return doc.selection().size() >= 3; });
        add(a);
    }
    {
        EditorAction a = action(kDistributeZ, StandardCommand::None, "Arrange", "Distribute Dow&n",
                                "Alt+Shift+N",
                                "Space the selection's middles evenly between the topmost and "
                                "the bottommost");
        a.run = [&doc] { doc.distributeSelection(false); };
        a.state = enabledIf([&doc] { return doc.selection().size() >= 3; });
        add(a);
    }
    {
        EditorAction a =
            action(kMirrorX, StandardCommand::None, "Arrange", "&Mirror Left-Right", "Alt+Shift+X",
                   "Mirror the selection across the vertical line through its "
                   "middle, turning angles and decorations' transforms with it");
        a.separatorBefore = true;
        // True mirrors left to right and false up and down, just as true and false choose the
        // direction for distributeSelection. One selected object is enough, since it can be
        // mirrored about its own middle.
        a.run = [&doc] { doc.mirrorSelection(true); };
        a.state = enabledIf([&doc] { return !doc.selection().empty(); });
        add(a);
    }
    {
        EditorAction a =
            action(kMirrorZ, StandardCommand::None, "Arrange", "Mirror &Up-Down", "Alt+Shift+Z",
                   "Mirror the selection across the horizontal line through its "
                   "middle, turning angles and decorations' transforms with it");
        a.run = [&doc] { doc.mirrorSelection(false); };
        a.state = enabledIf([&doc] { return !doc.selection().empty(); });
        add(a);
    }
    {
        EditorAction a =
            action(kRepeat, StandardCommand::None, "Arrange", "R&epeat...", "Ctrl+Shift+R",
                   "Copies of the selection in a row or a ring: a count and a "
                   "step (along x, along z, an angle)");
        a.separatorBefore = true;
        a.run = [&doc, &host] {
            // Remembers the last accepted step, so that the dialog can start from it the next
            // time. Being static, it outlives the list and is shared by every list built here,
            // including those for another host.
            static arrange::RepeatStep last;
            // An empty answer means that the dialog gave no step: the level and the remembered
            // step both stay as they were.
            if (std::optional<arrange::RepeatStep> step = host.askRepeat(last)) {
                last = *step;
                doc.repeatSelection(*step);
            }
        };
        // Uses the same test as Copy, because repeating makes copies of the selection.
        a.state = enabledIf([&doc] { return doc.canCopySelection(); });
        add(a);
    }

    // --- Tools --------------------------------------------------------------
    {
        EditorAction a = action(kPlaytest, StandardCommand::None, "Tools", "&Playtest", "F7");
        a.help =
            "Play the level as it stands with the autopilot, 20 runs of 2 minutes, and "
            "report goals, food times, crashes and unreached items";
        a.icon = "art:report", a.toolPlace = 51, a.toolLabel = "Playtest";
        a.toolTip = "Playtest (F7)";
        a.run = [&host] { host.playtest(); };
        add(a);
    }

    // --- Help ---------------------------------------------------------------
    {
        EditorAction a = action(kKeys, StandardCommand::None, "Help", "&Keys...");
        a.help = "List every key of the editor";
        // Builds the list anew when the command runs. The local list cannot be captured, since it
        // is still being filled here and is gone after the return. There is no endless recursion,
        // because building a list only stores this function and does not call it.
        a.run = [&host] { host.showKeys(keysPage(editorActions(host))); };
        add(a);
    }
    {
        EditorAction a = action(0, StandardCommand::About, "Help", "&About Coilquest Editor...");
        a.help = "Display program information";
        a.icon = "art:help", a.toolPlace = 60, a.toolLabel = "About", a.toolTip = "About";
        a.run = [&host] { host.showAbout(); };
        add(a);
    }

    // --- Keys only ----------------------------------------------------------
    {
        // An empty menu string keeps this entry and the next out of the menus. Their keys are in
        // moreKeys while key stays empty, and keysPage lists them all the same, by label alone.
        EditorAction a = action(kNextPane, StandardCommand::None, "", "Next Pane", "");
        a.moreKeys = {"F6"};
        // The argument is the direction: 1 for the next pane, -1 for the previous one.
        a.run = [&host] { host.switchPane(1); };
        add(a);
    }
    {
        EditorAction a = action(kPreviousPane, StandardCommand::None, "", "Previous Pane", "");
        a.moreKeys = {"Shift+F6"};
        a.run = [&host] { host.switchPane(-1); };
        add(a);
    }
    return actions;
}

// Makes one text line for each key, not for each action: Undo gives two, for Ctrl+Z and Alt+Back,
// and an action without keys gives none. The lines keep the order of the actions, and the plan's
// own keys and mouse gestures follow at the end.
std::string keysPage(const std::vector<EditorAction>& actions) {
    // "&Decoration" -> "Decoration"; "Grid/Size" -> "Grid > Size".
    auto plain = [](std::string text) {
        text.erase(std::remove(text.begin(), text.end(), '&'), text.end());
        // The search goes on from the place just replaced. That ends, because the new text " > "
        // contains no slash.
        for (size_t at = text.find('/'); at != std::string::npos; at = text.find('/', at))
            text.replace(at, 1, " > ");
        return text;
    };
    std::vector<std::pair<std::string, std::string>> lines;
    for (const EditorAction& a : actions) {
        std::string where = plain(a.label);
        // Uses the menu's path and not its label, so a command in the transform submenu would read
        // "Insert > Transform > ...".
        if (!a.menu.empty()) where = plain(a.menu) + " > " + where;
        if (!a.key.empty()) lines.push_back({a.key, where});
        for (const std::string& key : a.moreKeys) lines.push_back({key, where});
    }
    // These have no entry in the action list, so they are written out by hand and must be kept in
    // step with the plan view's input code.
    const std::pair<const char*, const char*> plan[] = {
        {"Arrows", "Plan: move the selection one grid step"},
        {"Shift+Arrows", "Plan: move the selection a tenth of a grid step"},
        {"Escape", "Plan: end the gesture, select nothing"},
        {"Shift+Click", "Plan: add to the selection or take out of it"},
        {"Middle button", "Plan: pan"},
        {"Wheel", "Plan: zoom"},
    };
    for (const auto& [key, what] : plan) lines.push_back({key, what});
    // The longest key sets the column, so all the lines must be gathered before the first one is
    // written.
    size_t width = 0;
    for (const auto& line : lines) width = std::max(width, line.first.size());
    std::string page;
    // The padding leaves three spaces after the longest key. With "Middle button" as the longest,
    // at 13 characters, "F5" gets 13 + 3 - 2 = 14 spaces. The subtraction cannot go below 3, as no
    // key is longer than width.
    for (const auto& [key, what] : lines)
        page += key + std::string(width + 3 - key.size(), ' ') + what + "\n";
    return page;
}
