// The action table as the designer meets it: every tool of the plan has a
// key and a tool-bar picture of its own, and Help > Keys lists every key.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "CEditGLView.h"
#include "EditorActions.h"
#include "ViewTestSupport.h"

namespace {

// The window's side of the actions; only Help > Keys is watched.
class KeysHost : public ActionHost {
public:
    // Both references are kept, not copied, so the document and the plan view must outlive the
    // host. The test declares them in that order.
    KeysHost(CLevelMapDoc& doc, CEditGLView& plan) : doc_(doc), plan_(plan) {}
    CLevelMapDoc& document() override { return doc_; }
    CEditGLView& planView() override { return plan_; }
    CGLView* activePane() override { return &plan_; }
    void newFile() override {}
    void openFile() override {}
    void saveFile(bool) override {}
    void playLevel() override {}
    void exit() override {}
    void copySelection(bool) override {}
    void pasteClipboard() override {}
    bool pasteAvailable() override { return false; }
    void toggleToolBar() override {}
    bool toolBarShown() override { return true; }
    void toggleStatusBar() override {}
    bool statusBarShown() override { return true; }
    void switchPane(int) override {}
    void showAbout() override {}
    void showKeys(const std::string& text) override { shown = text; }

    // Holds the last text given to showKeys and stays empty until an action calls it, so a Keys
    // action that does nothing shows up as a mismatch at the end of the test.
    std::string shown;

private:
    CLevelMapDoc& doc_;
    CEditGLView& plan_;
};

class ActionTableTest : public ViewTest {};

TEST_F(ActionTableTest, EveryToolHasAKeyAndAPictureAndHelpListsEveryKey) {
    CEditGLView plan(doc);
    KeysHost host(doc, plan);
    const std::vector<EditorAction> actions = editorActions(host);
    const std::string res = std::string(COILQUEST_SOURCE_DIR) + "/bin/res/";
    for (const PlanToolKind& tool : planTools()) {
        // The pointer goes into the vector of actions, which therefore must stay unchanged while
        // it is used. It stays null when no action has the tool's command id, and the assertion
        // then stops the test before the row is read.
        const EditorAction* row = nullptr;
        for (const EditorAction& a : actions)
            if (a.id == tool.command) row = &a;
        ASSERT_NE(row, nullptr) << tool.command;
        SCOPED_TRACE(row->label);
        // The Select tool alone may go without a key; its tool-bar place and picture are still
        // required.
        if (tool.mode != EditMode::Select) EXPECT_FALSE(row->key.empty());
        EXPECT_GT(row->toolPlace, 0);
        EXPECT_TRUE(std::filesystem::exists(res + row->icon));
    }

    // The page's lines as key and what it does, the columns lined up.
    const std::string page = keysPage(actions);
    std::vector<std::pair<std::string, std::string>> lines;
    size_t column = std::string::npos;
    std::istringstream in(page);
    for (std::string line; std::getline(in, line);) {
        // Three spaces in a row end the key, so a key may hold single spaces and even the longest
        // one must be followed by at least three. The search for the next non-space then finds
        // where the description starts.
        const size_t gap = line.find("   ");
        ASSERT_NE(gap, std::string::npos) << line;
        const size_t what = line.find_first_not_of(' ', gap);
        // The first line sets the column that all later lines must match.
        if (column == std::string::npos) column = what;
        EXPECT_EQ(what, column) << line;
        lines.push_back({line.substr(0, gap), line.substr(what)});
    }
    // This is a sample of the page, not the whole of it. Undo stands there twice because each of
    // its two keys has a line of its own. The menu paths are expected without the ampersand that a
    // label such as &Keys... carries.
    for (const std::pair<std::string, std::string>& line :
         std::vector<std::pair<std::string, std::string>>{
             {"Ctrl+Shift+E", "Insert > Decoration"},
             {"Ctrl+Shift+L", "Insert > Light"},
             {"Ctrl+Shift+W", "Options > Create Wall"},
             {"Ctrl+Z", "Edit > Undo"},
             {"Alt+Back", "Edit > Undo"},
             {"Alt+Shift+X", "Arrange > Mirror Left-Right"},
             {"Ctrl+Shift+R", "Arrange > Repeat..."},
             {"Arrows", "Plan: move the selection one grid step"}})
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end())
            << line.first << " " << line.second << "\n"
            << page;

    // Tells a missing Keys row apart from one that ran and showed the wrong text.
    bool ran = false;
    for (const EditorAction& a : actions)
        if (a.menu == "Help" && a.label == "&Keys...") {
            a.run();
            ran = true;
        }
    EXPECT_TRUE(ran);
    EXPECT_EQ(host.shown, page);
}

}  // namespace
