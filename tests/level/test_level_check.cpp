// The level check of the level library: what it finds, and which node each
// finding points at.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "CICubeMapNode.h"
#include "CSGLight.h"
#include "ForEachNode.h"
#include "GameSettingsNode.h"
#include "ItemKinds.h"
#include "LevelCheck.h"
#include "LevelFloor.h"
#include "LevelGroupNode.h"
#include "LevelReader.h"
#include "TempFolder.h"
#include "TexturesNode.h"
#include "ValueLimits.h"
#include "Wall.h"

namespace fs = std::filesystem;

namespace {
// A playable level: a 20 x 16 floor with texture 1, two walls (x = -5 and
// x = 5, each 6 long along z), a special item; the snake starts at (0, 5)
// heading towards -z.
const std::string kLevel = R"(<CSGGroup SaveLightState = "1" >
<GameSettingsNode NormalItemsNumber = "1" SnakeInitialPosX = "0" SnakeInitialPosZ = "5" SnakeInitialOrientationAngle = "0" SnakeTurningAngle = "90" SnakeInitialLength = "8" SnakeInitialVelocity = "2" />
<TexturesNode NumTextures = "1" 1 = "textures/floor.tga" />
<LevelGroupNode>
<LevelFloor Width = "20" Heigth = "16" TextureID = "1" TexScaleX = "1" TexScaleY = "1" />
<Wall CenterX = "-5" CenterZ = "0" Width = "1" Depth = "6" TextureID = "0" />
<Wall CenterX = "5" CenterZ = "0" Width = "1" Depth = "6" TextureID = "1" />
<Item ItemTypeID = "17" PosX = "4" PosZ = "-6" />
</LevelGroupNode>
</CSGGroup>
)";

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// The `n`th node (from 1) of class T in document order.
template <class T>
const CSGNode* nth(const LevelReader& reader, int n) {
    const CSGNode* found = nullptr;
    forEachNodeOf<T>(reader.rootGroup, [&](const T& node) {
        if (--n == 0) found = &node;
    });
    return found;
}

// The folder the programs run in: the level's one texture exists there.
class LevelCheckTest : public TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        folder_ = dir_;
        fs::create_directories(folder_ / "textures");
        std::ofstream(folder_ / "textures/floor.tga") << "image";
    }
    fs::path folder_;
};
}  // namespace

TEST_F(LevelCheckTest, APlayableLevelHasNoFindingsWhereItsFilesAre) {
    LevelReader reader;
    ASSERT_TRUE(reader.loadText(kLevel).ok);
    EXPECT_TRUE(checkLevel(reader, folder_.string()).empty());
    // Taken from another folder, the texture file is missing.
    const fs::path elsewhere = folder_ / "textures";
    const std::vector<Finding> f = checkLevel(reader, elsewhere.string());
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].message, "texture 1: file 'textures/floor.tga' does not exist");
    EXPECT_EQ(f[0].node, reader.texturesNode);
    // An installed game has no bin/: names are joined to it as text, so a
    // folder that is not there still finds the files beside it.
    const std::string installed =
        replaced(kLevel, "\"textures/floor.tga\"", "\"../textures/floor.tga\"");
    LevelReader fromBin;
    ASSERT_TRUE(fromBin.loadText(installed).ok);
    EXPECT_TRUE(checkLevel(fromBin, (folder_ / "bin").string()).empty());
}

TEST_F(LevelCheckTest, EachFindingPointsAtTheNodeItConcerns) {
    const std::string settings = kLevel.substr(
        kLevel.find("<GameSettingsNode"),
        kLevel.find("/>", kLevel.find("<GameSettingsNode")) + 2 - kLevel.find("<GameSettingsNode"));
    const std::string start =
        R"(SnakeInitialPosX = "0" SnakeInitialPosZ = "5" SnakeInitialOrientationAngle = "0")";
    std::string lights;
    for (int i = 0; i < 9; ++i) lights += "<CSGLight />\n";
    struct Case {
        const char* name;
        std::string level;
        int count;  // findings, all alike
        Finding::Severity severity;
        const char* message;  // the first finding's message starts with this
        // The node they point at; none: they concern the whole level.
        std::function<const CSGNode*(const LevelReader&)> node;
    };
    auto levelGroupChild = [](unsigned i) {
        return [i](const LevelReader& r) -> const CSGNode* { return r.levelGroup->getChild(i); };
    };
    const Case cases[] = {
        {"start inside the second wall",
         replaced(
             kLevel, start,
             R"(SnakeInitialPosX = "5" SnakeInitialPosZ = "2" SnakeInitialOrientationAngle = "0")"),
         1, Finding::Error, "the snake starts inside Wall 2 (centre 5, 0)", levelGroupChild(2)},
        {"wall outside the floor, in a group of the field",
         replaced(kLevel, "</LevelGroupNode>",
                  "<CSGGroup>\n<Wall CenterX = \"40\" CenterZ = \"0\" />\n</CSGGroup>\n"
                  "</LevelGroupNode>"),
         1, Finding::Warning, "Wall 3 (centre 40, 0) lies entirely outside the floor",
         [](const LevelReader& r) {
             return static_cast<const CSGGroup*>(r.levelGroup->getChild(4))->getChild(0);
         }},
        {"nine lights: the ninth does nothing",
         replaced(kLevel, "<LevelGroupNode>", lights + "<LevelGroupNode>"), 1, Finding::Warning,
         "9 lights: OpenGL provides only 8",
         [](const LevelReader& r) { return nth<CSGLight>(r, 9); }},
        {"item outside the field",
         replaced(kLevel, "</CSGGroup>", "<Item ItemTypeID = \"18\" />\n</CSGGroup>"), 1,
         Finding::Warning, "Item 2 (type 18 at 0, 0) is not inside the LevelGroupNode",
         [](const LevelReader& r) { return r.rootGroup.getChild(3); }},
        {"floor texture beyond the list",
         replaced(kLevel, "TextureID = \"1\" TexScaleX", "TextureID = \"2\" TexScaleX"), 1,
         Finding::Error, "LevelFloor: TextureID 2 is outside the texture list",
         [](const LevelReader& r) -> const CSGNode* { return r.floor; }},
        {"snake too short",
         replaced(kLevel, R"(SnakeInitialLength = "8")", R"(SnakeInitialLength = "3")"), 1,
         Finding::Error, "SnakeInitialLength 3 is not above 3",
         [](const LevelReader& r) -> const CSGNode* { return r.gameSettings; }},
        // The programs use the last one: the finding points at the first.
        {"two settings nodes", replaced(kLevel, settings, settings + "\n" + settings), 1,
         Finding::Warning, "2 GameSettingsNode elements",
         [](const LevelReader& r) { return r.rootGroup.getChild(0); }},
        {"sky box without its faces",
         replaced(kLevel, "<LevelGroupNode>",
                  "<CICubeMapNode TextureBaseName = \"sky/dusk.png\" />\n<LevelGroupNode>"),
         6, Finding::Warning, "sky box face file 'sky/dusk_",
         [](const LevelReader& r) -> const CSGNode* { return r.cubeMap; }},
        {"no floor", replaced(kLevel, "<LevelFloor", "<NotAFloor"), 1, Finding::Error,
         "no LevelFloor", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelReader reader;
        ASSERT_TRUE(reader.loadText(c.level).ok);
        const std::vector<Finding> findings = checkLevel(reader, folder_.string());
        ASSERT_EQ(findings.size(), size_t(c.count));
        const CSGNode* expected = nullptr;
        if (c.node) {
            expected = c.node(reader);
            ASSERT_NE(expected, nullptr);
        }
        EXPECT_EQ(findings[0].message.rfind(c.message, 0), 0u) << findings[0].message;
        for (const Finding& f : findings) {
            EXPECT_EQ(f.severity, c.severity);
            EXPECT_EQ(f.node, expected);
        }
        EXPECT_EQ(hasErrors(findings), c.severity == Finding::Error);
    }
}

// A level made in memory (the editor's) is held to the same ranges.
// Every kind of the item table in the level's item: a special kind is
// played without a word, the normal item is a warning (the game places its
// own food), and the numbers just outside the table are errors naming the
// table's range.
TEST_F(LevelCheckTest, EveryItemKindOfTheTableIsKnownToTheCheck) {
    int lowest = itemKinds()[0].id, highest = lowest;
    for (const ItemKind& kind : itemKinds()) {
        SCOPED_TRACE(kind.name);
        lowest = std::min(lowest, kind.id);
        highest = std::max(highest, kind.id);
        LevelReader reader;
        ASSERT_TRUE(reader
                        .loadText(replaced(kLevel, R"(ItemTypeID = "17")",
                                           "ItemTypeID = \"" + std::to_string(kind.id) + "\""))
                        .ok);
        const std::vector<Finding> f = checkLevel(reader, folder_.string());
        if (kind.special) {
            EXPECT_TRUE(f.empty()) << f.front().message;
        } else {
            ASSERT_EQ(f.size(), 1u);
            EXPECT_EQ(f[0].severity, Finding::Warning);
            EXPECT_NE(f[0].message.find("is not a special item type (" +
                                        std::string(itemKindIds(true)) + ")"),
                      std::string::npos)
                << f[0].message;
        }
    }
    EXPECT_EQ(std::string(itemKindIds(false)),
              std::to_string(lowest) + " to " + std::to_string(highest));
    for (int outside : {lowest - 1, highest + 1}) {
        SCOPED_TRACE(outside);
        LevelReader reader;
        ASSERT_TRUE(reader
                        .loadText(replaced(kLevel, R"(ItemTypeID = "17")",
                                           "ItemTypeID = \"" + std::to_string(outside) + "\""))
                        .ok);
        const std::vector<Finding> f = checkLevel(reader, folder_.string());
        ASSERT_EQ(f.size(), 1u);
        EXPECT_EQ(f[0].severity, Finding::Error);
        EXPECT_NE(f[0].message.find("is not an item type (" + std::to_string(lowest) + " to " +
                                    std::to_string(highest) + ")"),
                  std::string::npos)
            << f[0].message;
    }
}

// What a player sees of two item colours: the CIE L*a*b* distance between
// them, with normal sight and as seen with each of the three kinds of
// dichromacy (the colours simulated in linear light with the full-severity
// matrices of Machado, Oliveira and Fernandes, 2009).
namespace {
struct Lab {
    double l, a, b;
};
double toLinear(double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
double toGamma(double c) {
    c = std::clamp(c, 0.0, 1.0);
    return c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
}
Lab labOf(double r, double g, double b) {
    r = toLinear(r), g = toLinear(g), b = toLinear(b);
    const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
    const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    const double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
    const auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}
using Sight = std::array<std::array<double, 3>, 3>;
const std::pair<const char*, Sight> kSights[] = {
    {"normal sight", {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}},
    {"protanopia",
     {{{0.152286, 1.052583, -0.204868},
       {0.114503, 0.786281, 0.099216},
       {-0.003882, -0.048116, 1.051998}}}},
    {"deuteranopia",
     {{{0.367322, 0.860646, -0.227968},
       {0.280085, 0.672501, 0.047413},
       {-0.011820, 0.042940, 0.968881}}}},
    {"tritanopia",
     {{{1.255528, -0.076749, -0.178779},
       {-0.078411, 0.930809, 0.147602},
       {0.004733, 0.691367, 0.303900}}}},
};
Lab seen(const ItemColour& c, const Sight& m) {
    const double in[3] = {toLinear(c.r), toLinear(c.g), toLinear(c.b)};
    double out[3];
    for (int i = 0; i < 3; ++i)
        out[i] = toGamma(m[i][0] * in[0] + m[i][1] * in[1] + m[i][2] * in[2]);
    return labOf(out[0], out[1], out[2]);
}
}  // namespace

// Every kind's colour in play stands apart from every other's by a clear
// margin, for colour-blind players too (two yellows, or a white beside the
// food's light cyan, did not).
TEST(ItemKindTable, ColoursInPlayAreApartForEverySight) {
    constexpr double kApart = 28;  // L*a*b* units; 2.3 is a just noticeable difference
    for (const auto& [sight, matrix] : kSights)
        for (size_t i = 0; i < itemKinds().size(); ++i)
            for (size_t k = i + 1; k < itemKinds().size(); ++k) {
                const Lab a = seen(itemKinds()[i].playColour, matrix);
                const Lab b = seen(itemKinds()[k].playColour, matrix);
                const double apart = std::hypot(a.l - b.l, a.a - b.a, a.b - b.b);
                EXPECT_GE(apart, kApart)
                    << itemKinds()[i].label << " and " << itemKinds()[k].label << " with " << sight;
            }
}

// The table itself: one row per ItemTypeID, the normal item first and
// alone of its sort, every timed kind named for the heads-up display, and
// every fresh amount one a level file can hold.
TEST(ItemKindTable, RowsAreWholeAndApart) {
    ASSERT_GT(itemKinds().size(), 1u);
    EXPECT_EQ(itemKinds()[0].id, ITEM_NORMAL);
    EXPECT_FALSE(itemKinds()[0].special);
    EXPECT_EQ(specialItemKinds().size(), itemKinds().size() - 1);
    for (size_t i = 0; i < itemKinds().size(); ++i) {
        const ItemKind& kind = itemKinds()[i];
        SCOPED_TRACE(kind.id);
        EXPECT_EQ(findItemKind(kind.id), &kind);
        EXPECT_EQ(itemKindIndex(kind.id), int(i));
        EXPECT_EQ(kind.special, i > 0);
        for (const char* text : {kind.name, kind.label, kind.help}) {
            ASSERT_NE(text, nullptr);
            EXPECT_NE(std::string(text), "");
            // Words, not identifiers.
            EXPECT_EQ(std::string(text).find('_'), std::string::npos) << text;
        }
        EXPECT_EQ(kind.timed, kind.timedName != nullptr);
        if (kind.hasAmount) {
            EXPECT_TRUE(limits::kItemAmount.contains(kind.defaultAmount));
        }
        if (i > 0) {
            EXPECT_EQ(&specialItemKinds()[i - 1], &kind);
        }
    }
    EXPECT_EQ(findItemKind(ITEM_NORMAL - 1), nullptr);
    EXPECT_EQ(itemKindIndex(3), -1);
}

TEST(LevelCheckLimits, NumbersOutOfRangeInMemoryAreErrors) {
    LevelReader reader;
    ASSERT_TRUE(reader.loadText(kLevel).ok);
    reader.gameSettings->snakeInitialVelocity = 50;
    auto* wall = dynamic_cast<Wall*>(reader.levelGroup->getChild(1));
    ASSERT_NE(wall, nullptr);
    wall->depth = 0;
    std::vector<std::string> errors;
    for (const Finding& f : checkLevel(reader))
        if (f.severity == Finding::Error) errors.push_back(f.message);
    EXPECT_EQ(errors, (std::vector<std::string>{
                          "GameSettingsNode: SnakeInitialVelocity 50 is outside 0 to 20",
                          "Wall 1 (centre -5, 0): Depth 0 is outside 0.1 to 1000"}));
}

TEST(LevelCheckLoad, WhatReadingSaidConcernsTheWholeLevel) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::pair<Finding::Severity, std::string>> expected;
    };
    const Case cases[] = {
        {"read cleanly", kLevel, {}},
        {"parse error",
         replaced(kLevel, "<Item ", "<Item = "),
         {{Finding::Error, "parse error at line 8"}}},
        {"end tag of another element",
         replaced(kLevel, "</LevelGroupNode>", "</CSGGroup>"),
         {{Finding::Error, "line 9: end tag </CSGGroup> does not match <LevelGroupNode>"}}},
        {"character skipped in a tag",
         replaced(kLevel, "<Item ItemTypeID", "<Item A.B = \"x\" ItemTypeID"),
         {{Finding::Warning, "characters skipped inside a tag or comment: '.'"}}},
        // Numbers that would hang or overflow the programs are brought into
        // range by the reader: errors that name the range.
        {"not a number",
         replaced(kLevel, R"(SnakeInitialVelocity = "2")", R"(SnakeInitialVelocity = "nan")"),
         {{Finding::Error,
           "line 2: GameSettingsNode: SnakeInitialVelocity nan is outside 0 to 20; read as 0"}}},
        {"too many items",
         replaced(kLevel, R"(NormalItemsNumber = "1")", R"(NormalItemsNumber = "2000000000")"),
         {{Finding::Error,
           "line 2: GameSettingsNode: NormalItemsNumber 2000000000 is outside 0 "
           "to 100; read as 100"}}},
        {"infinite wall",
         replaced(kLevel, R"(Width = "1" Depth = "6" TextureID = "0")",
                  R"(Width = "-inf" Depth = "1e39" TextureID = "0")"),
         {{Finding::Error, "line 6: Wall: Width -inf is outside 0.1 to 1000; read as 0.1"},
          {Finding::Error, "line 6: Wall: Depth 1e+39 is outside 0.1 to 1000; read as 1000"}}},
        {"texture turned past any use",
         replaced(kLevel, "TexScaleY = \"1\"", "TexScaleY = \"1\" TexRotationAngleDeg = \"1e10\""),
         {{Finding::Error,
           "line 5: LevelFloor: TexRotationAngleDeg 1e+10 is outside -1000000 to 1000000"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelReader reader;
        const std::vector<Finding> findings = checkLoad(reader.loadText(c.text));
        ASSERT_EQ(findings.size(), c.expected.size());
        for (size_t i = 0; i < findings.size(); ++i) {
            EXPECT_EQ(findings[i].severity, c.expected[i].first);
            EXPECT_EQ(findings[i].message.rfind(c.expected[i].second, 0), 0u)
                << findings[i].message;
            EXPECT_EQ(findings[i].node, nullptr);
        }
    }
    LevelReader reader;
    const std::vector<Finding> missing = checkLoad(reader.load("/nonexistent/level.xml"));
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_EQ(missing[0].severity, Finding::Error);
    EXPECT_EQ(missing[0].message.rfind("cannot be opened: ", 0), 0u) << missing[0].message;
}
