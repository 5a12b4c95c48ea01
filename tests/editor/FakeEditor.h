/*
 * Lets the editor's document, views and forms run without a window, by standing in for the host
 * around them and for a form's controls. Calls are either recorded or answered from values the
 * test set beforehand, and the test then reads the public tables. The records grow until the test
 * clears them, so a test that counts calls notes the count first.
 */
#pragma once

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "EditorHost.h"
#include "FormControls.h"

// The window around the editor's logic, kept in tables: messages and status
// texts are recorded, file dialogs answer from a queue (empty: cancelled).
class FakeHost : public EditorHost {
public:
    std::vector<std::string> messages;
    std::vector<std::string> statusTexts;
    std::string pointerText;
    std::vector<FileDialogRequest> dialogs;
    // An empty queue cancels, and so does a queued nullopt, which lets a later dialog still get an
    // answer.
    std::deque<std::optional<std::string>> dialogAnswers;
    std::map<std::string, std::string> profile;  // "section/key" -> value
    int viewUpdates = 0;
    int stateChanges = 0;
    int swaps = 0;
    bool contextWorks = true;
    std::map<EditorPane, int> invalidations;
    std::map<EditorPane, bool> captured;

    std::string status() const { return statusTexts.empty() ? std::string() : statusTexts.back(); }

    void showMessage(const std::string& text) override { messages.push_back(text); }
    std::optional<std::string> chooseFile(const FileDialogRequest& request) override {
        dialogs.push_back(request);
        if (dialogAnswers.empty()) return std::nullopt;
        // Copied out first, because pop_front destroys the element.
        auto answer = dialogAnswers.front();
        dialogAnswers.pop_front();
        return answer;
    }
    std::string profileString(const std::string& section, const std::string& key,
                              const std::string& fallback) override {
        // Uses find so that a read adds no entry, and the profile holds just what was preset or
        // written.
        auto it = profile.find(section + "/" + key);
        return it == profile.end() ? fallback : it->second;
    }
    void writeProfileString(const std::string& section, const std::string& key,
                            const std::string& value) override {
        profile[section + "/" + key] = value;
    }
    void setStatusText(const std::string& text) override { statusTexts.push_back(text); }
    void setPointerText(const std::string& text) override { pointerText = text; }
    void updateAllViews() override { ++viewUpdates; }
    void documentStateChanged() override { ++stateChanges; }
    bool makeCurrent(EditorPane) override { return contextWorks; }
    void swapBuffers(EditorPane) override { ++swaps; }
    // An unseen pane starts at 0, so its first call gives 1.
    void invalidate(EditorPane pane) override { ++invalidations[pane]; }
    void captureMouse(EditorPane pane, bool capture) override { captured[pane] = capture; }
};

// A form's fields by control id.
class FakeControls : public FormControls {
public:
    struct Field {
        std::string text;
        bool enabled = true;
        bool checked = false;
        std::vector<std::string> entries;
        int current = -1;
    };
    std::map<int, Field> fields;
    std::vector<int> focusHistory;  // every field given the focus, in order

    // Gives 0 while no field has had the focus.
    int focused() const { return focusHistory.empty() ? 0 : focusHistory.back(); }

    std::string text(int id) const override { return get(id).text; }
    // The setters create a field on first use, with its other members at their defaults: enabled,
    // unchecked, no entry chosen.
    void setText(int id, const std::string& text) override { fields[id].text = text; }
    bool enabled(int id) const override { return get(id).enabled; }
    void setEnabled(int id, bool enabled) override { fields[id].enabled = enabled; }
    bool checked(int id) const override { return get(id).checked; }
    void setChecked(int id, bool checked) override { fields[id].checked = checked; }
    void focusAndSelectAll(int id) override { focusHistory.push_back(id); }
    void setListEntries(int id, const std::vector<std::string>& entries) override {
        fields[id].entries = entries;
        // New entries drop the old choice, so setCurrentEntry has to come after setListEntries.
        fields[id].current = -1;
    }
    int currentEntry(int id) const override { return get(id).current; }
    void setCurrentEntry(int id, int index) override { fields[id].current = index; }
    // The colour dialog answers `colourAnswer` (nothing: cancelled) and
    // notes the colour it started from.
    std::optional<std::string> colourAnswer;
    std::vector<std::string> coloursAsked;
    std::optional<std::string> chooseColour(int, const std::string& current) override {
        coloursAsked.push_back(current);
        return colourAnswer;
    }

private:
    const Field& get(int id) const {
        // An id never set reads as the defaults and is not added, as the const getters require.
        static const Field empty;
        auto it = fields.find(id);
        return it == fields.end() ? empty : it->second;
    }
};
