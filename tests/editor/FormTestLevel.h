#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "CLevelMapDoc.h"
#include "FakeEditor.h"
#include "Item.h"
#include "LevelGroupNode.h"
#include "LevelReader.h"
#include "SnakeStartMarker.h"
#include "Wall.h"

// A level in the document and the fakes the forms work through. The game is
// taken to live in /games/cq, the editor to run in its bin folder.
class FormTest : public ::testing::Test {
protected:
    static constexpr const char* kWorkingFolder = "/games/cq/bin";

    FakeHost host;
    CLevelMapDoc doc{host};
    FakeControls controls;

    void SetUp() override { ASSERT_TRUE(doc.OnNewDocument()); }

    // A wall dragged out in the plan view.
    Wall* addWall(float x, float z, float width, float depth) {
        auto* wall = static_cast<Wall*>(
            doc.level->levelGroup->append(std::make_unique<Wall>(x, z, width, depth)));
        doc.wallCreated(wall);
        return wall;
    }

    // A new level holding the node a form is to show, selected: a 4 x 1 wall
    // turned by 30 degrees (3), the start marker (256), or a special item of
    // type 16 to 21.
    PlacedNode* selectFresh(int typeCode) {
        EXPECT_TRUE(doc.OnNewDocument());
        PlacedNode* node = nullptr;
        if (typeCode == NODE_WALL) {
            Wall* wall = addWall(2, 3, 4, 1);
            wall->orientationAngle = 30;
            node = wall;
        } else if (typeCode == NODE_START_MARKER) {
            node = doc.snakeStart;
        } else {
            Item* item = doc.insertItem(0, 0);
            if (typeCode == ITEM_NORMAL)
                item->itemType = ITEM_NORMAL;  // only a file holds one
            else if (typeCode != ITEM_LIFE_EXTRA)
                doc.changeItemTypes({item}, typeCode);
            node = item;
        }
        doc.select(node);
        return node;
    }

    // Refreshes `form`, types `typed` into it and presses Apply: the refusals
    // must be `messages`, the fields given the focus `focus`, and the views
    // updated once. The form is refreshed again to show what was stored.
    template <class Form>
    void applyTyped(Form& form, const std::map<int, std::string>& typed,
                    const std::vector<std::string>& messages, const std::vector<int>& focus) {
        host.messages.clear();
        controls.focusHistory.clear();
        const int updates = host.viewUpdates;
        form.Refresh();
        for (const auto& [id, text] : typed) controls.setText(id, text);
        form.Apply();
        EXPECT_EQ(host.messages, messages);
        EXPECT_EQ(controls.focusHistory, focus);
        EXPECT_EQ(host.viewUpdates, updates + 1);
        form.Refresh();
    }

    // The file dialog will answer with this file of the game's folder.
    void answerDialog(const std::string& underGame) {
        host.dialogAnswers.push_back("/games/cq/" + underGame);
    }
};
