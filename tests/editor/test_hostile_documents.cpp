// The hostile level files of tests/hostile through the editor: opened (or
// refused with a message), drawn in the plan and the preview, picked,
// checked, each wall and item copied and pasted back, saved and opened again,
// and the file's whole text offered as clipboard text. Nothing may crash or
// take more than a few seconds.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "C3DGLView.h"
#include "CEditGLView.h"
#include "Item.h"
#include "LevelClipboard.h"
#include "LevelGroupNode.h"
#include "ViewTestSupport.h"
#include "Wall.h"

namespace fs = std::filesystem;

namespace {

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class HostileDocumentTest : public ViewTest {};

TEST_F(HostileDocumentTest, EveryHostileFileIsOpenedOrRefusedAndSurvivesEditing) {
    const fs::path files = fs::path(COILQUEST_SOURCE_DIR) / "tests/hostile/files";
    int opened = 0, refused = 0;
    for (const auto& entry : fs::directory_iterator(files)) {
        const fs::path file = entry.path();
        SCOPED_TRACE(file.filename().string());
        const auto start = std::chrono::steady_clock::now();
        host.messages.clear();
        CEditGLView plan(doc);
        C3DGLView preview(doc);
        plan.onSize(160, 160);
        preview.onSize(160, 160);
        preview.initialUpdate();
        if (!doc.OnOpenDocument(file.string())) {
            // Refused: said why, and a level is still there to edit.
            ++refused;
            EXPECT_FALSE(host.messages.empty());
            ASSERT_NE(doc.level, nullptr);
            continue;
        }
        ++opened;
        plan.draw();
        preview.draw();
        plan.onLeftDown(80, 80, kNoModifier);
        plan.onLeftUp(80, 80);
        preview.onLeftDown(80, 80, kNoModifier);
        preview.onLeftUp(80, 80);
        doc.checkLevel();

        // Each wall and item of the field copied and pasted at the centre.
        std::vector<PlacedNode*> copyable;
        for (const auto& child : doc.level->levelGroup->children)
            if (dynamic_cast<Wall*>(child.get()) || dynamic_cast<Item*>(child.get()))
                copyable.push_back(dynamic_cast<PlacedNode*>(child.get()));
        for (PlacedNode* node : copyable) {
            doc.select(node);
            const std::string text = doc.selectionText();
            // What Copy gives, Paste takes; an item of no known type is not copied.
            const auto* item = dynamic_cast<const Item*>(node);
            EXPECT_EQ(text.empty(), item && !item->knownType());
            if (text.empty()) continue;
            EXPECT_TRUE(levelclipboard::isFragment(text)) << text;
            doc.paste(text, std::make_pair(0.0f, 0.0f), 1);
        }
        // The whole file as clipboard text: pasted or refused.
        const std::string whole = readFile(file);
        if (levelclipboard::isFragment(whole)) doc.paste(whole, std::nullopt, 1);
        plan.draw();
        preview.draw();

        // Saved and read back to the same text.
        const fs::path saved = fs::current_path() / "saved.xml";
        ASSERT_TRUE(doc.OnSaveDocument(saved.string())) << host.messages.back();
        const std::string text = readFile(saved);
        ASSERT_TRUE(doc.OnOpenDocument(saved.string()));
        EXPECT_EQ(doc.levelText(), text);
        while (doc.history().canUndo()) doc.undo();

        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_LT(seconds, 5.0);
    }
    EXPECT_GE(opened, 15);
    EXPECT_GE(refused, 2);  // the mismatched end tag and the nesting too deep
}

}  // namespace
