/*
 * Turns the window events of an OpenGL canvas into calls on the attached view and reports back
 * through two callbacks. Painting, resizing and mouse input first pass the view any new client
 * size, so it draws and reads pointer positions against the current dimensions. Presses and the
 * wheel take the keyboard focus and call onActivate before the view acts; onChange follows once
 * the view has handled the event. Until a view is set, input does nothing and keys are passed on.
 */
#include "GLPane.h"

#include "CGLView.h"

GLPane::GLPane(wxWindow* parent, const wxGLAttributes& attributes)
    : wxGLCanvas(parent, attributes, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                 wxFULL_REPAINT_ON_RESIZE | wxWANTS_CHARS) {
    context_ = std::make_unique<wxGLContext>(this);
    SetBackgroundStyle(wxBG_STYLE_PAINT);  // the GL frame covers the whole pane
    Bind(wxEVT_PAINT, &GLPane::paint, this);
    Bind(wxEVT_SIZE, &GLPane::size, this);
    Bind(wxEVT_SET_CURSOR, &GLPane::setCursor, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &GLPane::captureLost, this);
    Bind(wxEVT_KEY_DOWN, &GLPane::key, this);
    Bind(wxEVT_LEAVE_WINDOW, [this](wxMouseEvent& e) {
        if (view_) view_->onLeave();
        e.Skip();
    });
    for (auto type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_LEFT_DCLICK, wxEVT_MIDDLE_DOWN,
                      wxEVT_MIDDLE_UP, wxEVT_RIGHT_DOWN, wxEVT_MOTION, wxEVT_MOUSEWHEEL})
        Bind(type, &GLPane::mouse, this);
}

// The visibility test comes first because a GL context can only be made current on a window that
// is on screen; callers get false otherwise.
bool GLPane::makeCurrent() {
    return IsShownOnScreen() && SetCurrent(*context_);
}

// The size is recorded only when it is really sent. A resize while the pane is hidden or has no
// view therefore stays pending, and the next paint or mouse event delivers it.
void GLPane::sendSize() {
    const wxSize s = GetClientSize();
    if (!view_ || s == sentSize_ || !IsShownOnScreen()) return;
    sentSize_ = s;
    view_->onSize(s.x, s.y);
}

void GLPane::paint(wxPaintEvent&) {
    // A paint handler must create this object even though GL does the drawing, and even when there
    // is no view; otherwise the area can stay marked as needing a repaint.
    wxPaintDC dc(this);
    if (!view_) return;
    sendSize();
    view_->draw();
}

void GLPane::size(wxSizeEvent& e) {
    sendSize();
    Refresh(false);
    e.Skip();
}

void GLPane::mouse(wxMouseEvent& e) {
    if (!view_) return;
    sendSize();
    const int x = e.GetX(), y = e.GetY();
    // Kept for captureLost, whose event carries no position.
    last_ = e.GetPosition();
    const wxEventType type = e.GetEventType();
    bool changes = true;
    if (type == wxEVT_LEFT_DOWN || type == wxEVT_LEFT_DCLICK) {
        SetFocus();
        if (onActivate) onActivate();
        unsigned modifiers = kNoModifier;
        if (e.ShiftDown()) modifiers |= kShiftHeld;
        if (e.AltDown()) modifiers |= kAltHeld;
        if (type == wxEVT_LEFT_DCLICK) modifiers |= kDoubleClick;
        view_->onLeftDown(x, y, modifiers);
    } else if (type == wxEVT_LEFT_UP) {
        view_->onLeftUp(x, y);
    } else if (type == wxEVT_MIDDLE_DOWN) {
        SetFocus();
        if (onActivate) onActivate();
        view_->onMiddleDown(x, y);
    } else if (type == wxEVT_MIDDLE_UP) {
        view_->onMiddleUp(x, y);
    } else if (type == wxEVT_RIGHT_DOWN) {
        SetFocus();
        if (onActivate) onActivate();
        if (view_->onRightDown(x, y)) {
            wxMenu menu;
            for (const PopupItem& item : view_->popupMenu())
                menu.Append(item.command, wxString::FromUTF8(item.label));
            // Blocks until the menu closes and gives wxID_NONE when it is dismissed, so a chosen
            // command has run by the time onChange is called below.
            const int chosen = GetPopupMenuSelectionFromUser(menu, e.GetPosition());
            if (chosen != wxID_NONE) view_->onCommand(chosen);
        }
    } else if (type == wxEVT_MOUSEWHEEL) {
        // The wheel acts on the pane: the keyboard comes with it.
        SetFocus();
        if (onActivate) onActivate();
        view_->onMouseWheel(e.GetWheelRotation());
    } else if (type == wxEVT_MOTION) {
        // A move with no button held changes nothing but the cursor.
        changes = e.LeftIsDown() || e.MiddleIsDown();
        view_->onMouseMove(x, y);
    }
    if (changes && onChange) onChange();
}

void GLPane::setCursor(wxSetCursorEvent& e) {
    if (!view_) return;
    static const wxCursor arrow(wxCURSOR_ARROW), cross(wxCURSOR_CROSS), move(wxCURSOR_SIZING);
    // Loaded once, on the first cursor request with a view: itemCursorFile must be set before
    // then, and a failed load is not retried.
    if (!itemCursor_)
        itemCursor_ = std::make_unique<wxCursor>(itemCursorFile, wxBITMAP_TYPE_CUR, 1, 1);
    const wxCursor& insert = *itemCursor_;
    switch (view_->cursor()) {
        case PaneCursor::Arrow:
            e.SetCursor(arrow);
            break;
        case PaneCursor::Cross:
            e.SetCursor(cross);
            break;
        // Without its file the pane shows no cursor of its own in that mode.
        case PaneCursor::ItemInsert:
            e.SetCursor(insert.IsOk() ? insert : wxCursor(wxCURSOR_BLANK));
            break;
        case PaneCursor::Move:
            e.SetCursor(move);
            break;
    }
}

void GLPane::captureLost(wxMouseCaptureLostEvent&) {
    // Another window took the mouse: the gesture ends where the pointer was.
    if (!view_) return;
    // Which button was held is not tracked, so both releases are sent, and the view must accept
    // one without a matching press.
    view_->onLeftUp(last_.x, last_.y);
    view_->onMiddleUp(last_.x, last_.y);
    if (onChange) onChange();
}

void GLPane::key(wxKeyEvent& e) {
    if (!view_) return e.Skip();
    static const struct {
        int wx;
        int pane;
    } keys[] = {{WXK_LEFT, kKeyLeft},        {WXK_RIGHT, kKeyRight},        {WXK_UP, kKeyUp},
                {WXK_DOWN, kKeyDown},        {WXK_ESCAPE, kKeyEscape},      {WXK_HOME, kKeyHome},
                {WXK_NUMPAD_LEFT, kKeyLeft}, {WXK_NUMPAD_RIGHT, kKeyRight}, {WXK_NUMPAD_UP, kKeyUp},
                {WXK_NUMPAD_DOWN, kKeyDown}};
    for (const auto& k : keys) {
        if (k.wx != e.GetKeyCode()) continue;
        const unsigned modifiers = e.ShiftDown() ? kShiftHeld : kNoModifier;
        // A key the view declines falls through to Skip, so other handlers still get it; an
        // accepted key stops here.
        if (view_->onKey(k.pane, modifiers)) {
            if (onChange) onChange();
            return;
        }
    }
    e.Skip();
}
