#pragma once

#include <wx/glcanvas.h>
#include <wx/wx.h>

#include <functional>
#include <memory>

class CGLView;

// One OpenGL pane: a canvas with a GL context of its own that hands its
// mouse events to the pane's view and draws it when the window asks.
class GLPane : public wxGLCanvas {
public:
    GLPane(wxWindow* parent, const wxGLAttributes& attributes);

    void setView(CGLView* view) { view_ = view; }
    CGLView* view() const { return view_; }
    bool makeCurrent();

    // Called after every mouse event that may have changed what the panes
    // show (the frame repaints both panes and the forms follow).
    std::function<void()> onChange;
    // Called on a click: the pane becomes the active one.
    std::function<void()> onActivate;
    // The cursor file of the item-insertion mode (read when first shown).
    wxString itemCursorFile = "res/Item_insert.cur";

private:
    void paint(wxPaintEvent&);
    void size(wxSizeEvent&);
    void mouse(wxMouseEvent& e);
    void setCursor(wxSetCursorEvent& e);
    void captureLost(wxMouseCaptureLostEvent&);
    void key(wxKeyEvent& e);
    void sendSize();

    std::unique_ptr<wxGLContext> context_;
    CGLView* view_ = nullptr;
    std::unique_ptr<wxCursor> itemCursor_;
    wxSize sentSize_;
    wxPoint last_;
};
