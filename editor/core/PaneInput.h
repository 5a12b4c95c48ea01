#pragma once

// What a pane of the editor takes from the window that holds it and gives
// back: the commands it handles, its keys and mouse modifiers, its cursor,
// its popup menu and how a command shows. Toolkit-free, and free of the
// document, so the window's code needs nothing else to talk to a pane.

#include <string>

// Menu and tool-bar commands the OpenGL panes handle.
namespace view_command {
constexpr int kSelectMode = 134;
constexpr int kCreateWallMode = 135;
constexpr int kGridSize1 = 140;
constexpr int kGridSize2 = 141;
constexpr int kGridSize5 = 142;
constexpr int kGridSize10 = 143;
constexpr int kSnapToGrid = 144;
// Grid steps finer than a unit, for thin walls and small decorations.
constexpr int kGridSizeHalf = 167;
constexpr int kGridSizeQuarter = 168;
constexpr int kInsertItemMode = 147;
constexpr int kDelete = 152;
constexpr int kToggleAnimation = 155;
// The plan view's commands on the selection and its view.
constexpr int kSelectAll = 160;
constexpr int kSelectNone = 161;
constexpr int kDuplicate = 162;
constexpr int kRotate = 163;
constexpr int kZoomToLevel = 164;
constexpr int kZoomToSelection = 165;
constexpr int kShowGrid = 166;
// Insert > Decoration and Insert > Light.
constexpr int kInsertDecoration = 169;
constexpr int kInsertLight = 170;
// Insert > Shape in Decoration: one more wall in the selected decoration (or
// the decoration of the selected shape).
constexpr int kAddShape = 171;
// Insert > Transform in Decoration > Translation, Rotation, Animated
// Rotation, Precession: one more transform after the selected decoration's
// (or the decoration of the selected shape or transform's) transforms.
constexpr int kInsertTranslation = 172;
constexpr int kInsertRotation = 173;
constexpr int kInsertAnimatedRotation = 174;
constexpr int kInsertPrecession = 175;
// Options > Measure: the plan's tool that shows distances and angles.
constexpr int kMeasureMode = 176;
}  // namespace view_command

// Keys the panes take, whatever the toolkit calls them.
enum PaneKey : int {
    kKeyLeft = 1,
    kKeyRight,
    kKeyUp,
    kKeyDown,
    kKeyEscape,
    kKeyHome,
};

// Keys held during a mouse event, or-ed together.
enum MouseModifier : unsigned {
    kNoModifier = 0,
    kShiftHeld = 1,
    // Alt held, or the second press of a double click: in the plan, a press
    // on a decoration's shape takes that shape rather than the decoration.
    kAltHeld = 4,
    kDoubleClick = 8,
};

// The cursor a pane wants over it.
enum class PaneCursor {
    Arrow,
    Cross,
    ItemInsert,  // the cursor file res/Item_insert.cur
    Move,        // four-way arrows while panning
};

// One entry of a pane's popup menu.
struct PopupItem {
    int command;
    std::string label;
};

// What the menu and tool bar show for a command.
struct CommandState {
    bool enabled = true;
    bool checked = false;
};
