// The editor's texture table: slots shared, freed and reused, what a file
// opens into and stores back, and the refusal of a 1001st picture.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CSGGroup.h"
#include "DocumentTextures.h"
#include "LevelFloor.h"
#include "Wall.h"

namespace {

using Table = std::vector<TextureEntry>;
const std::string kFallback = DocumentTextures::kFallbackName;

template <class T>
T& add(CSGGroup& group, int textureID) {
    auto node = std::make_unique<T>();
    node->setTextureID(textureID);
    return static_cast<T&>(*group.append(std::move(node)));
}

TEST(DocumentTextures, NewLevelHasTheFallbackSlotForItsFloor) {
    DocumentTextures t;
    t.startNew();
    EXPECT_EQ(t.textureTable, (Table{{kFallback, 1}}));
    EXPECT_TRUE(t.fileList().empty());
}

TEST(DocumentTextures, OpenedLevelCountsItsFloorsAndWalls) {
    CSGGroup root;
    auto& group = static_cast<CSGGroup&>(*root.append(std::make_unique<CSGGroup>()));
    add<LevelFloor>(root, 1);
    add<Wall>(group, 2);
    add<Wall>(root, 2);
    Wall& stray = add<Wall>(group, 7);  // names no slot
    DocumentTextures t;
    EXPECT_EQ(t.startOpened({"a.jpg", "b.jpg", "c.jpg"}, root), 1);
    EXPECT_EQ(t.textureTable, (Table{{kFallback, 1}, {"a.jpg", 1}, {"b.jpg", 2}, {"c.jpg", 0}}));
    EXPECT_EQ(stray.getTextureID(), 0);
    EXPECT_EQ(t.fileList(), (std::vector<std::string>{"a.jpg", "b.jpg", "c.jpg"}));
}

TEST(DocumentTextures, AssigningSharesFreesAndReusesSlots) {
    CSGGroup root;
    LevelFloor& floor = add<LevelFloor>(root, 1);
    Wall& a = add<Wall>(root, 2);
    Wall& b = add<Wall>(root, 2);
    DocumentTextures t;
    t.startOpened({"a.jpg", "b.jpg", "c.jpg"}, root);

    // A new picture goes to the first slot nothing uses: c.jpg's, unused
    // since the file was written, is taken over.
    EXPECT_EQ(t.assign(a, "x.jpg"), DocumentTextures::Assigned::New);
    EXPECT_EQ(a.getTextureID(), 3);
    EXPECT_EQ(t.textureTable, (Table{{kFallback, 0}, {"a.jpg", 1}, {"b.jpg", 1}, {"x.jpg", 1}}));
    // A picture that has a slot shares it. b leaves slot 2 unused: its name goes.
    EXPECT_EQ(t.assign(b, "x.jpg"), DocumentTextures::Assigned::Shared);
    EXPECT_EQ(b.getTextureID(), 3);
    EXPECT_EQ(t.textureTable, (Table{{kFallback, 0}, {"a.jpg", 1}, {"", 0}, {"x.jpg", 2}}));
    // The floor's own slot is freed by the change and, lying before slot 2,
    // is the first free one.
    EXPECT_EQ(t.assign(floor, "y.jpg"), DocumentTextures::Assigned::New);
    EXPECT_EQ(floor.getTextureID(), 1);
    EXPECT_EQ(t.textureTable, (Table{{kFallback, 0}, {"y.jpg", 1}, {"", 0}, {"x.jpg", 2}}));
    // The same picture again changes nothing.
    const Table same = t.textureTable;
    EXPECT_EQ(t.assign(floor, "y.jpg"), DocumentTextures::Assigned::Shared);
    EXPECT_EQ(t.textureTable, same);
    // The next new picture takes the free slot 2; the table never shrinks,
    // and freed slots are stored as empty names.
    EXPECT_EQ(t.assign(a, "z.jpg"), DocumentTextures::Assigned::New);
    EXPECT_EQ(a.getTextureID(), 2);
    EXPECT_EQ(t.textureTable, (Table{{kFallback, 0}, {"y.jpg", 1}, {"z.jpg", 1}, {"x.jpg", 1}}));
    t.release(3);
    EXPECT_EQ(t.fileList(), (std::vector<std::string>{"y.jpg", "z.jpg", ""}));
    // Slot 0 is never freed.
    t.release(0);
    EXPECT_EQ(t.textureTable[0].name, kFallback);
}

TEST(DocumentTextures, AThousandAndFirstPictureIsRefused) {
    CSGGroup root;
    Wall& wall = add<Wall>(root, 5);
    DocumentTextures t;
    t.textureTable.push_back({kFallback, 0});
    for (int i = 1; i < DocumentTextures::kMaxSlots; ++i)
        t.textureTable.push_back({"t" + std::to_string(i) + ".jpg", 1});
    t.textureTable[5].refCount = 2;  // the wall shares its slot
    const Table before = t.textureTable;
    EXPECT_EQ(t.assign(wall, "new.jpg"), DocumentTextures::Assigned::Refused);
    EXPECT_EQ(t.textureTable, before);
    EXPECT_EQ(wall.getTextureID(), 5);
    // A picture already in the table is still shared.
    EXPECT_EQ(t.assign(wall, "t9.jpg"), DocumentTextures::Assigned::Shared);
    // When the wall alone uses its slot, the new picture takes that slot.
    EXPECT_EQ(t.textureTable[9].refCount, 2);
    EXPECT_EQ(t.assign(wall, "t5.jpg"), DocumentTextures::Assigned::Shared);
    t.textureTable[5].refCount = 1;
    t.textureTable[9].refCount = 1;
    EXPECT_EQ(t.assign(wall, "new.jpg"), DocumentTextures::Assigned::New);
    EXPECT_EQ(wall.getTextureID(), 5);
    EXPECT_EQ(t.textureTable[5], (TextureEntry{"new.jpg", 1}));
    EXPECT_EQ(t.textureTable.size(), size_t(DocumentTextures::kMaxSlots));
}

}  // namespace
