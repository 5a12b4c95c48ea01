#pragma once

#include <optional>
#include <string>

// The two OpenGL panes of the editor's window.
enum class EditorPane { Edit, Preview };

// A file dialog's settings: "Level Map Files (*.xml)|*.xml||" style filter,
// the extension added to a name typed without one, and the folder it opens in.
struct FileDialogRequest {
    bool open = true;  // false: a save dialog (which confirms overwriting)
    std::string filter;
    std::string defaultExtension;
    std::string initialFolder;
};

// What the editor's logic asks of the window around it. The program
// implements it with its toolkit; the tests fake it.
class EditorHost {
public:
    virtual ~EditorHost() = default;

    // A modal message box with an OK button.
    virtual void showMessage(const std::string& text) = 0;
    // The chosen file's full path, or nothing when the user cancelled.
    virtual std::optional<std::string> chooseFile(const FileDialogRequest& request) = 0;
    // The per-user settings store.
    virtual std::string profileString(const std::string& section, const std::string& key,
                                      const std::string& fallback) = 0;
    virtual void writeProfileString(const std::string& section, const std::string& key,
                                    const std::string& value) = 0;
    // The message pane of the status bar.
    virtual void setStatusText(const std::string& text) = 0;
    // The status bar's pane for the floor point under the pointer ("x 2.30
    // z -1.40"); empty when the pointer is off the plan.
    virtual void setPointerText(const std::string& text) = 0;
    // Forms refresh their fields from the document, the OpenGL panes repaint.
    virtual void updateAllViews() = 0;
    // The document's path, title or modified mark changed: the window title
    // and the Undo/Redo menu entries follow.
    virtual void documentStateChanged() = 0;
    // Makes the pane's GL context current; false when that failed.
    virtual bool makeCurrent(EditorPane pane) = 0;
    // Shows what the pane drew (swap buffers).
    virtual void swapBuffers(EditorPane pane) = 0;
    // Schedules a repaint of one pane.
    virtual void invalidate(EditorPane pane) = 0;
    // Keeps mouse events going to the pane while a button is held.
    virtual void captureMouse(EditorPane pane, bool capture) = 0;
};
