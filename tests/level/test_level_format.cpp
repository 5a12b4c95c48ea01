// The exact layout the writer produces, and what the scanner, parser and
// level reader accept.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <thread>

#include "CICubeMapNode.h"
#include "CSGLight.h"
#include "CSGTransforms.h"
#include "GameSettingsNode.h"
#include "Item.h"
#include "LevelFloor.h"
#include "LevelGroupNode.h"
#include "LevelReader.h"
#include "TexturesNode.h"
#include "Wall.h"
#include "XmlParser.h"
#include "XmlScanner.h"
#include "XmlText.h"

namespace {

// Parses `text` and reads it into `reader`; false when the parse fails.
bool readLevel(LevelReader& reader, const std::string& text) {
    // The diagnostics are dropped here; tests that check them call loadText themselves.
    return reader.loadText(text).ok;
}

// What a parse gives and what the programs print of it.
struct ParseOutcome {
    bool ok;
    std::string err, out;
    // Owns the element tree, so it is kept in the outcome for as long as root is used.
    XmlParseResult result;
    // Null when the parse failed; otherwise it belongs to result.
    const XmlElement* root;
};

ParseOutcome parse(const std::string& text) {
    ParseOutcome o;
    o.result = xmlParseText(text);
    // Capturing starts after the parse, so err and out hold just what printDiagnostics writes:
    // errors on stderr, skipped characters and notices on stdout.
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    printDiagnostics(o.result.diagnostics);
    // Fetching the text also ends the capture. Both streams have to be released before parse() is
    // called again, as googletest allows one capture of a stream at a time.
    o.out = testing::internal::GetCapturedStdout();
    o.err = testing::internal::GetCapturedStderr();
    o.root = o.result.root();
    o.ok = o.root != nullptr;
    return o;
}

// A new level as the editor creates it: settings, textures, level group, floor.
std::unique_ptr<CSGGroup> defaultLevel() {
    // The order matters to the round trip test, which reaches the level group by its index.
    auto root = std::make_unique<CSGGroup>();
    root->append(std::make_unique<GameSettingsNode>());
    root->append(std::make_unique<TexturesNode>());
    auto group = std::make_unique<LevelGroupNode>();
    group->append(std::make_unique<LevelFloor>());
    // The floor has to be added before this move, which leaves `group` empty.
    root->append(std::move(group));
    return root;
}

}  // namespace

TEST(LevelLayout, NewDefaultLevel) {
    // Whole numbers are written plainly ("20"), floats with six decimals. "Heigth" is how the
    // format spells the attribute, in the reader's input as well, so correcting it would break
    // level files.
    EXPECT_EQ(xmlText(*defaultLevel()),
              "<CSGGroup SaveLightState = \"1\" >\n"
              "<GameSettingsNode\n"
              "  NormalItemsNumber = \"1\" SnakeInitialPosX = \"0.000000\" SnakeInitialPosY = "
              "\"0.000000\" SnakeInitialPosZ = \"0.000000\" SnakeInitialOrientationAngle = "
              "\"0.000000\" SnakeTurningAngle = \"90.000000\" SnakeInitialLength = \"8.000000\" "
              "SnakeInitialVelocity = \"2.000000\"\n"
              "/>\n"
              "<TexturesNode\n"
              "  NumTextures = \"0\"\n"
              "/>\n"
              "<LevelGroupNode SaveLightState = \"1\" >\n"
              "<LevelFloor\n"
              "  Width = \"20\" Heigth = \"16\" TextureID = \"0\" TexTX = \"0.000000\" TexTY = "
              "\"0.000000\" TexScaleX = \"1.000000\" TexScaleY = \"1.000000\" "
              "TexRotationAngleDeg = \"0.000000\"\n"
              "/>\n"
              "</LevelGroupNode>\n"
              "</CSGGroup>\n");
}

TEST(LevelLayout, EveryElementKind) {
    // The expected texts also fix the uneven blanks of the layout: "DC0=" and "AngleDeg=" have
    // none before the sign, and the third matrix column has one inside its quotes.
    CSGLight light;
    CSGTranslation translation;
    translation.VX = 1.5f;
    CSGRotation rotation;
    rotation.AxisY = 1;
    rotation.AngleDeg = 45;
    CSGTransformation transformation;
    // Indices are row, then column: at(0, 2) is written as a02 and at(1, 3) as a13.
    transformation.matrix.at(0, 2) = 0.25f;
    transformation.matrix.at(1, 3) = 2;
    CSGAnimRotation anim;
    anim.AxisZ = 1;
    anim.AngularSpeedDPS = 90;
    anim.StartAngleDeg = 10;
    CSGAnimZPrecession precession;
    TexturesNode textures;
    // Names are numbered from 1. The empty one is still written, so the third keeps its number, by
    // which walls and floors refer to it.
    textures.textures = {"../data/Textures/a.jpg", "", "b c.png"};
    CICubeMapNode cube;
    cube.TextureBaseName = "../data/CubeMaps/Special/default.png";
    Wall wall(1, -2, 4, 1);
    wall.orientationAngle = 90;
    wall.setTextureID(2);
    // RespawnTime, TTLBeforePicked and Amount are not set here: the 20, 1 and 0.2 expected below
    // are what the constructor gives this kind of item.
    Item item(3, 0, -4, ITEM_DECREASE_SPEED, true);
    LevelGroupNode group;
    group.saveLightState = false;

    struct Case {
        // Refers to the locals above, so xmlText is called through the base class, as it is for
        // the children of a group.
        const CSGNode& node;
        const char* text;
    } cases[] = {
        {light,
         "<CSGLight\n"
         "DC0= \"1.000000\" DC1= \"1.000000\" DC2= \"1.000000\" DC3= \"1.000000\" \n"
         "AC0= \"0.000000\" AC1= \"0.000000\" AC2= \"0.000000\" AC3= \"1.000000\" \n"
         "SC0= \"1.000000\" SC1= \"1.000000\" SC2= \"1.000000\" SC3= \"1.000000\" \n"
         "PT0= \"0.000000\" PT1= \"0.000000\" PT2= \"1.000000\" PT3= \"0.000000\" \n"
         "/>\n"},
        {translation,
         "<CSGTranslation\n  VX = \"1.500000\" VY = \"0.000000\" VZ = \"0.000000\" \n/>\n"},
        {rotation,
         "<CSGRotation\n  AxisX = \"0.000000\" AxisY = \"1.000000\" AxisZ = \"0.000000\" "
         "AngleDeg= \"45.000000\"\n/>\n"},
        {transformation,
         "<CSGTransformation>\n<Matrix Label=\"M\"\n"
         "a00=\"1.000000\" a01=\"0.000000\" a02=\"0.250000 \" a03=\"0.000000\" \n"
         "a10=\"0.000000\" a11=\"1.000000\" a12=\"0.000000 \" a13=\"2.000000\" \n"
         "a20=\"0.000000\" a21=\"0.000000\" a22=\"1.000000 \" a23=\"0.000000\" \n"
         "a30=\"0.000000\" a31=\"0.000000\" a32=\"0.000000 \" a33=\"1.000000\" \n"
         "/>\n</CSGTransformation>\n"},
        {anim,
         "<CSGAnimRotation\n  AxisX = \"0.000000\" AxisY = \"0.000000\" AxisZ = \"1.000000\" "
         "AngularSpeedDPS = \"90.000000\" StartAngleDeg= \"10.000000\"\n/>\n"},
        {precession,
         "<CSGAnimZPrecession\n  DeclinationDeg = \"30.000000\" AngularSpeedDPS = \"10.000000\" "
         "StartAngleDeg= \"0.000000\"\n/>\n"},
        {textures,
         "<TexturesNode\n  NumTextures = \"3\"\n  1 = \"../data/Textures/a.jpg\"\n  2 = \"\"\n"
         "  3 = \"b c.png\"\n/>\n"},
        {cube,
         "<CICubeMapNode\n  TextureBaseName = \"../data/CubeMaps/Special/default.png\"\n/>\n"},
        {wall,
         "<Wall\n  CenterX = \"1.000000\" CenterZ = \"-2.000000\" Width = \"4.000000\" Depth = "
         "\"1.000000\" OrientationAngle = \"90.000000\" TextureID = \"2\" TexTX = \"0.000000\" "
         "TexTY = \"0.000000\" TexScaleX = \"1.000000\" TexScaleY = \"1.000000\" "
         "TexRotationAngleDeg = \"0.000000\"\n/>\n"},
        {item,
         "<Item\n  ItemTypeID = \"21\" PosX = \"3.000000\" PosY = \"0.000000\" PosZ = "
         "\"-4.000000\" RespawnTime = \"20.000000\" TTLBeforePicked = \"1.000000\" Amount = "
         "\"0.200000\"\n/>\n"},
        {group, "<LevelGroupNode SaveLightState = \"0\" >\n</LevelGroupNode>\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(xmlText(c.node), c.text);
}

// A level using every element kind, in the writer's own layout.
TEST(LevelLayout, RoundTripIsByteIdentical) {
    auto root = defaultLevel();
    auto cube = std::make_unique<CICubeMapNode>();
    cube->TextureBaseName = "../data/CubeMaps/sky.png";
    // Inserting at the front moves the others up by one: settings to 1, textures to 2, the level
    // group to 3. The decoration group is appended later and does not disturb them.
    root->children.insert(root->children.begin(), std::move(cube));
    auto deco = std::make_unique<CSGGroup>();
    deco->saveLightState = false;
    deco->append(std::make_unique<CSGLight>());
    deco->append(std::make_unique<CSGTranslation>());
    deco->append(std::make_unique<CSGRotation>());
    auto t = std::make_unique<CSGTransformation>();
    // This value is exact in binary and in six decimals, so printing and reading lose nothing.
    t->matrix.at(2, 3) = -7.125f;
    deco->append(std::move(t));
    deco->append(std::make_unique<CSGAnimRotation>());
    deco->append(std::make_unique<CSGAnimZPrecession>());
    root->append(std::move(deco));
    // The cast is unchecked and relies on the level group being the fourth child.
    auto* group = static_cast<LevelGroupNode*>(root->getChild(3));
    group->append(std::make_unique<Wall>(2.5f, 3, 1, 6));
    group->append(std::make_unique<Item>(1, 0, 1, ITEM_LIFE_EXTRA, true));

    const std::string first = xmlText(*root);
    LevelReader reader;
    ASSERT_TRUE(readLevel(reader, first));
    // Comparing the text written a second time covers the written fields of every node without
    // naming them one by one.
    EXPECT_EQ(xmlText(reader.rootGroup), first);
}

TEST(LevelReaderTest, RemembersLastSingletonsAndReadsMissingValuesAsZero) {
    LevelReader reader;
    ASSERT_TRUE(
        readLevel(reader,
                  "<CSGGroup>\n"
                  "<GameSettingsNode NormalItemsNumber=\"4\"/>\n"
                  "<GameSettingsNode SnakeInitialLength=\"12.5\"/>\n"
                  "<TexturesNode NumTextures=\"3\" 1=\"a.png\" 3=\"c.png\" 4=\"d.png\"/>\n"
                  "<LevelGroupNode SaveLightState=\"0\">\n"
                  "  <LevelFloor Width=\"30\" Heigth=\"12\" TexRotationAngleDeg=\"725.5\"/>\n"
                  "  <Wall CenterX=\"2\"/>\n"
                  "  <Item ItemTypeID=\"19\" Amount=\"3\"/>\n"
                  "  <Unknown><Wall/></Unknown>\n"
                  "</LevelGroupNode>\n"
                  "</CSGGroup>\n"));
    // Two settings nodes, the textures node and the level group: a repeated element stays in the
    // tree, though the reader's pointer names just one of them.
    ASSERT_EQ(reader.rootGroup.children.size(), 4u);
    ASSERT_NE(reader.gameSettings, nullptr);
    // Compared by address: of the two settings nodes the later one is remembered. Values are not
    // merged, so the 4 items of the first do not reach it.
    EXPECT_EQ(reader.gameSettings, reader.rootGroup.getChild(1));
    EXPECT_FLOAT_EQ(reader.gameSettings->snakeInitialLength, 12.5f);
    EXPECT_EQ(reader.gameSettings->normalItemsNumber, 0);  // missing: 0, not the default
    EXPECT_FLOAT_EQ(reader.gameSettings->snakeTurningAngle, 0);
    ASSERT_NE(reader.texturesNode, nullptr);
    // NumTextures sets the length of the list: the missing name 2 becomes an empty string, and
    // name 4 lies beyond the count and is dropped.
    EXPECT_EQ(reader.texturesNode->textures, (std::vector<std::string>{"a.png", "", "c.png"}));
    ASSERT_NE(reader.levelGroup, nullptr);
    EXPECT_FALSE(reader.levelGroup->saveLightState);
    // Floor, wall and item remain; the Wall inside the unknown element is skipped along with it.
    ASSERT_EQ(reader.levelGroup->children.size(), 3u);  // the unknown element is skipped
    ASSERT_NE(reader.floor, nullptr);
    EXPECT_EQ(reader.floor->Width, 30);
    EXPECT_FLOAT_EQ(reader.floor->getScaleS(), 0);         // missing TexScaleX reads 0
    // Reading does not go through the whole-turn reduction of setRotation, which would store 5.5
    // here.
    EXPECT_FLOAT_EQ(reader.floor->getRotation(), 725.5f);  // stored as read
    const auto* item = dynamic_cast<const Item*>(reader.levelGroup->getChild(2));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getType(), NODE_ITEM);
    EXPECT_EQ(item->itemType, ITEM_DECREASE_LENGTH);
    EXPECT_EQ(reader.cubeMap, nullptr);

    reader.clear();
    // The remembered pointers lead into the tree that clear() destroys, so they have to be reset
    // with it.
    EXPECT_EQ(reader.levelGroup, nullptr);
    EXPECT_TRUE(reader.rootGroup.children.empty());
}

TEST(LevelReaderTest, RootLevelGroupReadsIntoRootGroupAndLightsCountFromZeroPerFile) {
    LevelReader reader;
    const std::string level =
        "<LevelGroupNode><CSGLight/><CSGGroup><CSGLight/></CSGGroup><Wall/></LevelGroupNode>";
    ASSERT_TRUE(readLevel(reader, level));
    // The root element's children go into rootGroup whatever the root is called, so a
    // LevelGroupNode at the root is not remembered as the level group.
    EXPECT_EQ(reader.levelGroup, nullptr);
    ASSERT_EQ(reader.rootGroup.children.size(), 3u);
    auto* inner = static_cast<CSGGroup*>(reader.rootGroup.getChild(1));
    // Lights are numbered in document order across nested groups: the outer one gets 0, this one
    // 1.
    EXPECT_EQ(static_cast<CSGLight*>(inner->getChild(0))->lightIndex, 1);
    // A light without attributes reads zeros, not the defaults.
    auto* first = static_cast<CSGLight*>(reader.rootGroup.getChild(0));
    EXPECT_EQ(first->lightIndex, 0);
    EXPECT_FLOAT_EQ(first->diffuse[0], 0);
    // A new light has 1 here, so the 0 shows that the missing attribute was read and the default
    // overwritten.
    EXPECT_FLOAT_EQ(first->position[2], 0);

    reader.clear();
    ASSERT_TRUE(readLevel(reader, level));
    // Two lights were numbered in the first reading; a count that went on would give 2 here.
    EXPECT_EQ(static_cast<CSGLight*>(reader.rootGroup.getChild(0))->lightIndex, 0);
}

TEST(LevelReaderTest, GroupFlagAndFindNode) {
    // Just the exact text "0" switches the flag off. An absent attribute, one without a value, and
    // "00" or "false" leave it on.
    struct {
        const char* attr;
        bool expected;
    } cases[] = {{"", true},
                 {"SaveLightState=\"0\"", false},
                 {"SaveLightState=\"00\"", true},
                 {"SaveLightState=\"false\"", true},
                 {"SaveLightState", true}};
    for (const auto& c : cases) {
        LevelReader reader;
        ASSERT_TRUE(
            readLevel(reader, std::string("<CSGGroup><CSGGroup ") + c.attr + "/></CSGGroup>"));
        EXPECT_EQ(static_cast<CSGGroup*>(reader.rootGroup.getChild(0))->saveLightState, c.expected)
            << c.attr;
    }

    LevelReader reader;
    ASSERT_TRUE(readLevel(reader,
                          "<a><CSGGroup/><CSGGroup><CSGTranslation/><CSGGroup><CSGRotation/>"
                          "<CSGLight/></CSGGroup></CSGGroup></a>"));
    auto* outer = static_cast<CSGGroup*>(reader.rootGroup.getChild(1));
    auto* inner = static_cast<CSGGroup*>(outer->getChild(1));
    // Start values that findNode cannot give for this tree, so the checks below show that both
    // outputs were filled in.
    unsigned position = 99;
    CSGGroup* parent = nullptr;
    // The light sits two groups below the root. The outputs describe its direct parent: it is the
    // second child there, hence position 1.
    ASSERT_TRUE(reader.rootGroup.findNode(inner->getChild(1), position, parent));
    EXPECT_EQ(parent, inner);
    EXPECT_EQ(position, 1u);
    // The group has two children, so index 2 is just past the end, which gives null and not an
    // invalid access.
    EXPECT_EQ(inner->getChild(2), nullptr);
    CSGTranslation stranger;
    // The tree holds a CSGTranslation as well, so the search goes by the node's address, not its
    // kind.
    EXPECT_FALSE(reader.rootGroup.findNode(&stranger, position, parent));
}

TEST(LevelReaderTest, MatrixLabelAndTransformValues) {
    LevelReader reader;
    const LevelLoadResult loaded = reader.loadText(
        "<CSGGroup><CSGTransformation><Matrix Label=\"M\" a03=\"1\" a13=\"2\" "
        "a23=\"3\" a02=\"0.5 \" a33=\"1\"/></CSGTransformation>\n"
        "<CSGTransformation><Matrix Label=\"N\" a00=\"5\"/></CSGTransformation>"
        "<CSGAnimZPrecession AngularSpeedDPS=\"10\"/></CSGGroup>");
    ASSERT_TRUE(loaded.ok);
    // The wrong label of the second matrix is a notice only: loading still succeeds and the nodes
    // after it are read.
    ASSERT_EQ(loaded.diagnostics.size(), 1u);
    EXPECT_EQ(loaded.diagnostics[0].kind, XmlDiagnostic::Notice);
    // The one line break in the text stands between the two transformations.
    EXPECT_EQ(loaded.diagnostics[0].line, 2);
    testing::internal::CaptureStdout();
    printDiagnostics(loaded.diagnostics);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Error in xmlMatrixRead, expected label 'M', but found 'N'\n");
    auto* m = static_cast<CSGTransformation*>(reader.rootGroup.getChild(0));
    EXPECT_FLOAT_EQ(m->matrix.at(0, 3), 1);
    EXPECT_FLOAT_EQ(m->matrix.at(2, 3), 3);
    EXPECT_FLOAT_EQ(m->matrix.at(0, 2), 0.5f);  // read despite the blank in the quotes
    EXPECT_FLOAT_EQ(m->matrix.at(0, 0), 0);     // a missing entry reads 0
    auto* kept = static_cast<CSGTransformation*>(reader.rootGroup.getChild(1));
    EXPECT_FLOAT_EQ(kept->matrix.at(0, 0), 1);  // wrong label: stays the identity
    auto* p = static_cast<CSGAnimZPrecession*>(reader.rootGroup.getChild(2));
    // A new node has 30 here, as the layout test shows, so 0 means the missing attribute was read.
    EXPECT_FLOAT_EQ(p->DeclinationDeg, 0);
}

TEST(LevelNodes, RotationSetterRemovesWholeTurnsAndCubeMapKeepsName) {
    // Whole turns are taken off towards zero and the sign is kept: 725.5 - 720 = 5.5, and -370 +
    // 360 = -10 rather than 350.
    struct {
        float in, stored;
    } cases[] = {{725.5f, 5.5f}, {-370, -10}, {359.5f, 359.5f}, {-720, 0}, {45, 45}};
    for (const auto& c : cases) {
        LevelFloor floor;
        floor.setRotation(c.in);
        EXPECT_FLOAT_EQ(floor.getRotation(), c.stored) << c.in;
    }

    LevelReader reader;
    ASSERT_TRUE(readLevel(reader, "<a><CICubeMapNode TextureBaseName=\"sky.png\"/></a>"));
    ASSERT_NE(reader.cubeMap, nullptr);
    // `empty` owns the element handed to xmlRead below, so it must live until that call is done.
    const XmlParseResult empty = xmlParseText("<CICubeMapNode TextureBaseName=\"\"/>");
    ASSERT_TRUE(empty);
    // Reading into the node a second time: an empty name does not replace the one it already has.
    reader.cubeMap->xmlRead(*empty.root(), reader);
    EXPECT_EQ(reader.cubeMap->TextureBaseName, "sky.png");
}

// Documents the parser accepts or rejects, with the message and the text it
// prints. Line numbers count the line breaks the scanner matched on their own.
TEST(XmlParser, AcceptsAndRejects) {
    struct Case {
        const char* name;
        std::string text;
        bool ok;
        const char* err;
        const char* out;
    } cases[] = {
        {"bom", "\xEF\xBB\xBF<a/>", false, "parse error at line 1\n", ""},
        {"declaration alone", "<?xml version=\"1.0\"?>\n<a/>", false, "parse error at line 2\n",
         ""},
        {"declaration and doctype",
         "<?xml version=\"1.0\"?>\n<!DOCTYPE a SYSTEM \"a.dtd\">\n<a/>\n", true, "", ""},
        {"empty version", "<?xml version=\"\"?><!DOCTYPE a SYSTEM \"a.dtd\"><a/>", false,
         "parse error at line 1\n", ""},
        {"mismatched end tag", "<a>\n<b></c>\n</a>", false,
         "line 2: end tag </c> does not match <b>\n", ""},
        // Nothing after a mismatched end tag is read: no echo, no token error.
        {"mismatched end tag, then a stray dash", "<a></b>\n<!-- -", false,
         "line 1: end tag </b> does not match <a>\n", ""},
        {"mismatched end tag, then a long token", "<a></b>" + std::string(20000, 'x'), false,
         "line 1: end tag </b> does not match <a>\n", ""},
        {"blanks and line breaks in tags", "<a  x = \"1\"\n\ty=\"2\" >\n</a >", true, "", ""},
        {"dot inside a tag", "<a b.c=\"1\"/>", true, "", "."},
        {"stray character in tag", "<a -x=\"1\"/>", true, "", "-"},
        {"text after root", "<a/>\nrest", false, "parse error at line 2\n", ""},
        {"comment after root", "<a/>\n<!-- done -->\n", true, "", ""},
        {"end inside tag", "<a\n\n", false, "parse error at line 3\n", ""},
        {"end inside comment", "<a><!-- x\n", false, "parse error at line 2\n", ""},
        {"double dash swallows to next >", "<a><!-- x -- y --> z</a>-->", false,
         "parse error at line 1\n", ""},
        {"comment closes", "<a><!-- x - y --></a>", true, "", ""},
        {"dash before line break is printed", "<a><!-- x -\n--></a>", true, "", "-"},
        {"cdata", "<a>x<[CDATA[ y ]]>z</a>", true, "", ""},
        {"empty cdata", "<a><[CDATA[]]></a>", false, "parse error at line 1\n", ""},
        {"value with line break", "<a b=\"1\n2\"\n/>\n<", false, "parse error at line 3\n", ""},
        {"nothing", "", false, "parse error at line 1\n", ""},
        {"unterminated value", "<a b=\"x", false, "parse error at line 1\n", ""},
    };
    for (const Case& c : cases) {
        ParseOutcome o = parse(c.text);
        EXPECT_EQ(o.ok, c.ok) << c.name;
        // Both streams are compared whole, so an additional message fails a case just as a missing
        // one does.
        EXPECT_EQ(o.err, c.err) << c.name;
        EXPECT_EQ(o.out, c.out) << c.name;
    }
}

TEST(XmlParser, BuildsElements) {
    ParseOutcome o = parse(
        "<root a=\"1\" b c=\"\" a=\"2\" 12=\"x y\" d.e=\"3\">\n"
        "  text <child/> more<[CDATA[<raw>]]>\n"
        "  <child k=\"v\"></child>\n"
        "</root>");
    ASSERT_TRUE(o.ok) << o.err;
    // Refers into the tree owned by `o`, which stays alive to the end of the test.
    const XmlElement& r = *o.root;
    EXPECT_EQ(r.name, "root");
    EXPECT_EQ(r.attribute("a"), "2");  // a later duplicate wins
    EXPECT_TRUE(r.hasAttribute("b"));
    EXPECT_EQ(r.attribute("b"), "");
    EXPECT_EQ(r.attribute("c"), "");
    EXPECT_EQ(r.attribute("12"), "x y");
    // The dot in d.e is skipped and parts the name in two: d without a value, and e with the value
    // 3.
    EXPECT_TRUE(r.hasAttribute("d"));
    EXPECT_EQ(r.attribute("d"), "");
    EXPECT_EQ(r.attribute("e"), "3");
    // A missing attribute reads as empty text, like one without a value; hasAttribute tells the
    // two apart.
    EXPECT_EQ(r.attribute("missing"), "");
    // The runs around the child are joined without a mark: "  text " and " more", then the CDATA
    // content unchanged. The run of blanks before the second child adds nothing.
    EXPECT_EQ(r.text, "  text  more<raw>");  // leading blanks belong to the text run
    ASSERT_EQ(r.children.size(), 2u);
    EXPECT_EQ(r.children[1].attribute("k"), "v");
}

// Attribute values read as numbers give what (float)atof gives, whichever
// way the parser takes them: values in the writer's form ("%f") are worked
// out while parsing, including those next to a float rounding boundary.
TEST(XmlParser, NumbersAsTheCLibraryReadsThem) {
    // Many of these just miss the writer's form: a decimal too few or too many, a leading blank or
    // plus sign, no digit before the point, a letter among the decimals. They must still come out
    // as atof reads them.
    std::vector<std::string> values = {"0.000000",
                                       "-0.000000",
                                       "1.000000",
                                       "-1.500000",
                                       "12345678.999999",
                                       "99999999.999999",
                                       "123456789.000000",
                                       "1.000000e5",
                                       "1.0000000",
                                       "1.00000",
                                       " 2.500000",
                                       "-.500000",
                                       "+1.000000",
                                       "1x000000",
                                       "0.1234567",
                                       "3",
                                       "",
                                       "-",
                                       "1.00000a"};
    char text[64];
    // The fixed seed gives the same sequence on each run, so a failure can be repeated.
    std::mt19937 random(7);
    for (int i = 0; i < 50000; ++i) {
        // The exponent runs from -3 to 6, so values reach from thousandths up to a million, with
        // either sign.
        const double scale = std::pow(10.0, int(random() % 10) - 3);
        snprintf(text, sizeof text, "%f",
                 std::uniform_real_distribution<double>(-1, 1)(random) * scale);
        values.push_back(text);
    }
    // Values whose double lies close to a point halfway between two floats
    // (from a million up, where the 6-digit decimals are finer than floats).
    for (uint64_t m = 1000000000000; values.size() < 50400; m += 7919) {
        // m counts millionths: it starts at 1000000.000000 and each step adds 0.007919.
        const double d = double(m) / 1e6;
        uint64_t bits;
        // Copying the bytes is the defined way to look at the bits of a double.
        memcpy(&bits, &d, sizeof bits);
        const uint64_t tail = bits & 0x1FFFFFFF;
        // A double has 52 fraction bits and a float 23, so the low 29 are lost in the conversion
        // and 0x10000000 is exactly half of their range. Being unsigned, the one comparison
        // accepts tails from 64 below the half to 64 above it: 0x10000000 - 64 gives 0, anything
        // smaller wraps round to a huge number.
        if (tail + 64 - 0x10000000 <= 128) {
            snprintf(text, sizeof text, "%.6f", d);
            values.push_back(text);
        }
    }
    std::string document = "<r>\n";
    // One element for each value, in the same order, so that child i belongs to values[i]. None of
    // the values holds a quote, so they can be inserted as they are.
    for (const std::string& v : values) document += "<n v=\"" + v + "\"/>\n";
    document += "</r>\n";
    ParseOutcome o = parse(document);
    ASSERT_TRUE(o.ok) << o.err;
    // This has to stop the test on failure, as the loop below indexes the children by the size of
    // `values`.
    ASSERT_EQ(o.root->children.size(), values.size());
    int wrong = 0;
    for (size_t i = 0; i < values.size(); ++i) {
        // Rounded twice, first to double and then to float. Close to a halfway point this can
        // differ from converting the text to float directly, so strtof would be the wrong
        // yardstick.
        const float expected = static_cast<float>(atof(values[i].c_str()));
        const float read = o.root->children[i].attrFloat("v");
        // Comparing bytes tells -0 from 0, which == does not. The first nine differences are
        // printed; the rest are only counted.
        if (memcmp(&read, &expected, sizeof read) != 0 && ++wrong < 10)
            ADD_FAILURE() << values[i] << ": " << read << " != " << expected;
    }
    EXPECT_EQ(wrong, 0);
}

// A name inside a tag runs over letters, digits and '_' only, wherever in
// the name another byte stands.
TEST(XmlScannerTest, NamesEndAtTheFirstOtherByte) {
    const auto nameByte = [](int b) {
        // Spelled out in ASCII ranges, since isalnum depends on the locale.
        return (b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') ||
               b == '_';
    };
    int wrong = 0;
    // Goes through all byte values but zero, including those above 127.
    for (int b = 1; b < 256; ++b) {
        // The byte under test follows 1 to 18 name bytes, so a scanner that compared 8 or 16 bytes
        // at a time would meet it at each place in a block and beyond the first one.
        for (int before = 0; before < 18; ++before) {
            const std::string text =
                "<" + std::string(size_t(before) + 1, 'x') + char(b) + "yyyyy>";
            std::vector<XmlDiagnostic> diagnostics;
            XmlScanner scanner;
            scanner.start(text.data(), text.size(), diagnostics);
            // The two calls must come in this order, and tokenLength() below refers to the token
            // read last, the name.
            const XmlToken less = scanner.next();
            const XmlToken name = scanner.next();
            // A name byte joins the run together with the five y after it. With before = 2, '_'
            // gives 3 + 6 = 9, while '.' ends the name at 3.
            const size_t expected = size_t(before) + 1 + (nameByte(b) ? 6 : 0);
            if ((less != TOK_LESS || name != TOK_NAME || scanner.tokenLength() != expected) &&
                ++wrong < 10)
                ADD_FAILURE() << "byte " << b << " after " << before + 1 << " name bytes: length "
                              << scanner.tokenLength() << ", expected " << expected;
        }
    }
    EXPECT_EQ(wrong, 0);
}

TEST(XmlParser, LineCountingAfterValuesAndFailures) {
    // The line break inside the value is not counted; the one standing alone
    // before the closing quote is.
    EXPECT_EQ(parse("<a b=\"x\ny\" c=\"\n\"\n>\n</b>").err,
              "line 4: end tag </b> does not match <a>\n");
    EXPECT_EQ(parse("<a b=\"x\ny\"\n\n?").err, "parse error at line 3\n");
    EXPECT_EQ(parse("<a c=\"\n\"\n\n?").err, "parse error at line 4\n");
    // A second parse after a failed one counts from 1 again.
    EXPECT_FALSE(parse("\n\n\n<a>").ok);
    EXPECT_EQ(parse("<a>\n<").err, "parse error at line 2\n");
}

TEST(XmlParser, FileEntry) {
    const XmlParseResult missing = xmlParseFile("/nonexistent/level.xml");
    EXPECT_FALSE(missing);
    // Tells a file that could not be opened from one that failed to parse; the reason is the
    // system's own message, and there are no diagnostics.
    EXPECT_FALSE(missing.opened);
    EXPECT_EQ(missing.openError, "No such file or directory");
    EXPECT_TRUE(missing.diagnostics.empty());
    // mkstemp writes the final name over the six X, so this must be an array that can be changed.
    char path[] = "/tmp/cq_level_XXXXXX";
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    // The stream takes over the descriptor, so fclose closes both.
    FILE* f = fdopen(fd, "w");
    // Long enough to need several reads of the scanner's buffer.
    fputs("<CSGGroup>\n", f);
    // Each line is 32 bytes, which makes about 64000 in all.
    for (int i = 0; i < 2000; ++i) fputs("<Wall CenterX=\"1.5\" Width=\"2\"/>\n", f);
    fputs("</CSGGroup>\n", f);
    // Closing writes out what is still buffered; loading before this could see a file cut short.
    fclose(f);
    LevelReader reader;
    EXPECT_TRUE(reader.load(path));
    EXPECT_EQ(reader.rootGroup.children.size(), 2000u);
    remove(path);
}

// Every parse owns its state: two files parsed on two threads at once, many
// times, each give their own tree and their own diagnostics.
TEST(XmlParser, TwoParsesRunAtOnce) {
    struct Input {
        std::string path, text;
        // 0 means that the parse has to fail, in which case firstChild is not looked at.
        size_t children;
        std::string firstChild;
        // The kind is written as its enum value, so reordering that enum changes the expected
        // strings.
        std::vector<std::string> said;  // diagnostics as "kind line text"
    };
    std::string walls = "<CSGGroup>\n";
    for (int i = 0; i < 3000; ++i) walls += "<Wall CenterX=\"" + std::to_string(i) + "\"/>\n";
    walls += "<a .b=\"1\"/>\n</CSGGroup>\n";
    std::string broken = "<LevelGroupNode>\n";
    for (int i = 0; i < 2000; ++i) broken += "<Item PosX=\"2\"/>\n<!-- x -\n-->\n";
    broken += "</LevelGroupNode>\n<";
    Input inputs[2] = {
        {testing::TempDir() + "cq_threads_walls.xml", walls, 3001, "Wall", {"1 3002 ."}},
        {testing::TempDir() + "cq_threads_broken.xml", broken, 0, "", {}},
    };
    for (int i = 0; i < 2000; ++i)
        inputs[1].said.push_back("1 " + std::to_string(3 * i + 3) + " -");
    // The root's tag and 2000 rounds of three lines make 6001, the end tag is on 6002, and the
    // lone "<" on 6003 is the error. It comes last, after all the skipped dashes.
    inputs[1].said.push_back("0 6003 parse error at line 6003");
    for (Input& in : inputs) {
        FILE* f = fopen(in.path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        fwrite(in.text.data(), 1, in.text.size(), f);
        fclose(f);
    }
    // Atomic because both threads add to it; the verdict is given after they have ended.
    std::atomic<int> wrong{0};
    auto work = [&](const Input& in) {
        for (int round = 0; round < 30; ++round) {
            // Odd rounds read the file and even ones the text in memory; both have to give the
            // same tree and diagnostics.
            const XmlParseResult r =
                round % 2 ? xmlParseFile(in.path.c_str()) : xmlParseText(in.text);
            std::vector<std::string> said;
            for (const XmlDiagnostic& d : r.diagnostics)
                said.push_back(std::to_string(int(d.kind)) + " " + std::to_string(d.line) + " " +
                               d.text);
            // A failed parse has no root, so the result is tested before root() is followed.
            const bool treeRight = in.children == 0
                                       ? !r
                                       : r && r.root()->children.size() == in.children &&
                                             r.root()->children[0].name == in.firstChild;
            if (!treeRight || said != in.said) ++wrong;
        }
    };
    // std::thread copies its arguments unless they are wrapped in cref. The threads thus read the
    // inputs in place, which must stay unchanged until both are joined.
    std::thread a(work, std::cref(inputs[0])), b(work, std::cref(inputs[1]));
    a.join();
    b.join();
    EXPECT_EQ(wrong.load(), 0);
    // Only after the joins, since the threads open these files again and again.
    for (Input& in : inputs) remove(in.path.c_str());
}
