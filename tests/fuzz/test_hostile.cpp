// Hostile level files: each must be handled without a crash, a hang, an exit
// or memory out of proportion to the input, and the parse must fail or
// succeed as the reader's rules say.

#include <dirent.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "LevelFloor.h"
#include "LevelGroupNode.h"
#include "LevelReader.h"
#include "LevelRoundTrip.h"
#include "OffscreenGL.h"
#include "TexturesNode.h"
#include "Wall.h"
#include "XmlElement.h"
#include "XmlParser.h"
#include "XmlText.h"

using testing::internal::CaptureStderr;
using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStderr;
using testing::internal::GetCapturedStdout;

namespace {

using namespace std::string_literals;

// The process id keeps test runs that share the temporary folder apart. Within one run a name maps
// to one path, so a later call with the same name overwrites the earlier file.
std::string scratchPath(const std::string& name) {
    return testing::TempDir() + "coilquest_hostile_" + std::to_string(getpid()) + "_" + name;
}

// One parse through either entry, with what it printed.
struct Parse {
    // Owns the tree that root points into, so a Parse must outlive each use of its root. Moving a
    // Parse leaves root valid, because the document itself stays where it is on the heap.
    std::unique_ptr<XmlDocument> document;
    // Null when the parse gave no document, which is how the tests recognise a failed parse.
    const XmlElement* root = nullptr;
    std::string out, err;
};

enum class Entry { Text, File };
const Entry kEntries[] = {Entry::Text, Entry::File};
const char* entryName(Entry e) {
    return e == Entry::Text ? "xmlParseText" : "xmlParseFile";
}

// Runs one entry, prints its diagnostics under capture and gives back tree and text together. The
// test framework allows one capture per stream at a time, so a test must not call this while it is
// capturing itself.
Parse parse(const std::string& bytes, Entry entry) {
    const std::string path = scratchPath("input.xml");
    if (entry == Entry::File) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    Parse p;
    XmlParseResult result = entry == Entry::Text ? xmlParseText(bytes) : xmlParseFile(path.c_str());
    // The captures start after the parse, so out and err hold what printDiagnostics writes and
    // nothing the parser might print on its own.
    CaptureStdout();
    CaptureStderr();
    printDiagnostics(result.diagnostics);
    p.document = std::move(result.document);
    if (p.document) p.root = &p.document->root();
    // The captures redirect file descriptors, so text still waiting in the stdio buffers is pushed
    // out before they are read.
    fflush(stdout);
    fflush(stderr);
    p.err = GetCapturedStderr();
    p.out = GetCapturedStdout();
    if (entry == Entry::File) std::remove(path.c_str());
    return p;
}

// The line number of a "... at line N" message, or -1 when the text is not
// exactly one such line.
int messageLine(const std::string& err, const std::string& message) {
    std::smatch m;
    const std::regex form(message + " at line ([0-9]+)\n");
    return std::regex_match(err, m, form) ? std::stoi(m[1]) : -1;
}

// ---------------------------------------------------------------------------

TEST(HostileInput, TokenLongerThanTheBufferFailsTheParseWithALineNumber) {
    // One MiB (1 << 20 = 1048576 characters) in a single token. The expected line in each row is
    // the one the long run stands on: the name in the first row follows two line breaks, hence 3.
    const std::string mb(1 << 20, 'x');
    const struct {
        const char* what;
        std::string text;
        int line;
    } cases[] = {
        {"name inside a tag",
         "<CSGGroup>\n<Wall\n" + std::string(1 << 20, 'N') + "/>\n</CSGGroup>\n", 3},
        {"quoted value",
         "<CSGGroup>\n<Wall CenterX=\"" + std::string(1 << 20, '7') + "\"/>\n</CSGGroup>", 2},
        {"character data", "<CSGGroup>\n\n" + mb + "\n</CSGGroup>", 3},
        {"character-data section", "<CSGGroup>\n<[CDATA[" + mb + "]]>\n</CSGGroup>", 2},
    };
    for (const auto& c : cases)
        for (Entry entry : kEntries) {
            SCOPED_TRACE(testing::Message() << c.what << " through " << entryName(entry));
            Parse p = parse(c.text, entry);
            EXPECT_EQ(p.root, nullptr);
            // The pattern accepts any lower-case wording, since this test fixes only the form of
            // the message and its line. The check after it rules out the one wording that would be
            // wrong.
            EXPECT_EQ(messageLine(p.err, "[a-z][a-z ]*"), c.line) << "standard error: " << p.err;
            EXPECT_EQ(p.err.find("parse error"), std::string::npos)
                << "a token that does not fit is not a syntax error: " << p.err;

            // The scanner starts afresh: the next parse counts its own lines.
            Parse next = parse("\n\n<a/>\n<b/>", entry);
            EXPECT_EQ(next.root, nullptr);
            EXPECT_EQ(messageLine(next.err, "parse error"), 4) << next.err;
            Parse good = parse("<a b=\"1\"/>", entry);
            // Fatal, because the next line dereferences root.
            ASSERT_NE(good.root, nullptr);
            EXPECT_EQ(good.root->attribute("b"), "1");
        }
}

TEST(HostileInput, HundredThousandNestedElementsOverflowTheParserStack) {
    // Every start tag has a line of its own, so the line in the message is also the number of the
    // element at which the parser gave up.
    const int depth = 100000;
    std::string text;
    for (int i = 0; i < depth; ++i) text += "<CSGGroup>\n";
    for (int i = 0; i < depth; ++i) text += "</CSGGroup>\n";
    for (Entry entry : kEntries) {
        SCOPED_TRACE(entryName(entry));
        Parse p = parse(text, entry);
        EXPECT_EQ(p.root, nullptr);
        const int line = messageLine(p.err, "parser stack overflow");
        // Each open element holds five entries ('<', its name, its
        // attributes, '>', its content) above the parser's first one: the
        // 2000th element's empty content is the 10001st entry, pushed before
        // the line break after its start tag is read.
        EXPECT_EQ(line, 2000) << p.err;
    }
}

TEST(HostileInput, DeepButAllowedNestingIsReadAndWrittenBack) {
    // At five stack entries for each open element, 1000 levels take about 5000, half of what the
    // overflow test above needs to fail.
    const int depth = 1000;
    std::string text;
    for (int i = 0; i < depth; ++i) text += "<CSGGroup SaveLightState=\"0\">";
    text += "<Wall CenterX=\"2\"/>";
    for (int i = 0; i < depth; ++i) text += "</CSGGroup>";
    Parse p = parse(text, Entry::Text);
    ASSERT_NE(p.root, nullptr) << p.err;
    LevelReader reader;
    // The outermost element is read into rootGroup itself, not into a child of it, so the count
    // below comes to depth and not depth + 1.
    reader.rootGroup.xmlRead(*p.root, reader);
    const CSGNode* node = &reader.rootGroup;
    int groups = 0;
    // Follows the first child down until something other than a group turns up. With the nesting
    // intact that is the wall, after exactly 1000 groups.
    while (node->getType() == NODE_GROUP) {
        ++groups;
        node = static_cast<const CSGGroup*>(node)->getChild(0);
        ASSERT_NE(node, nullptr);
    }
    EXPECT_EQ(groups, depth);
    EXPECT_EQ(node->getType(), NODE_WALL);
    // Takes the same bytes through the full round trip; an empty string means that no disagreement
    // was found.
    const std::string problem = checkLevelBytes(reinterpret_cast<const uint8_t*>(text.data()),
                                                text.size(), scratchPath("deep.xml"));
    EXPECT_EQ(problem, "");
}

TEST(HostileInput, NulBytesAreCharactersLikeAnyOther) {
    // The s suffix is needed on these rows: without it a std::string made from the literal would
    // end at its first NUL. The character after \0 must not be an octal digit, or the escape would
    // swallow it.
    const struct {
        const char* what;
        std::string text;
        bool parses;
        std::string content;   // the root's character data
        std::string valueOfB;  // the root's attribute b
        std::string echoed;    // copied to standard output
    } cases[] = {
        {"in character data", "<a>x\0y</a>"s, true, "x\0y"s, "", ""},
        {"in a quoted value", "<a b=\"x\0y\"/>"s, true, "", "x\0y"s, ""},
        {"between attributes", "<a \0b=\"1\"/>"s, true, "", "1", "\0"s},
        {"in a comment", "<a><!-- \0 -->z</a>"s, true, "z", "", ""},
        {"in a character-data section", "<a><[CDATA[\0]]></a>"s, true, "\0"s, "", ""},
        {"before the root element", "\0<a/>"s, false, "", "", ""},
        {"after the root element", "<a/>\0"s, false, "", "", ""},
        {"only NUL bytes", std::string(5000, '\0'), false, "", "", ""},
    };
    for (const auto& c : cases)
        for (Entry entry : kEntries) {
            SCOPED_TRACE(testing::Message() << c.what << " through " << entryName(entry));
            Parse p = parse(c.text, entry);
            // Checked for failing rows too. Since parse() captures only the printing, the stray
            // NUL between attributes has to be held in the diagnostics until they are printed.
            EXPECT_EQ(p.out, c.echoed);
            if (!c.parses) {
                EXPECT_EQ(p.root, nullptr);
                EXPECT_EQ(messageLine(p.err, "parse error"), 1) << p.err;
                continue;
            }
            ASSERT_NE(p.root, nullptr) << p.err;
            EXPECT_EQ(p.err, "");
            EXPECT_EQ(p.root->name, "a");
            EXPECT_EQ(p.root->text, c.content);
            // Rows without an attribute b rely on attribute() giving an empty string for a name
            // that is absent.
            EXPECT_EQ(p.root->attribute("b"), c.valueOfB);
        }
}

// Random bytes, half of them drawn from the characters that matter to the
// scanner, half from all 256, some behind the start of a real level.
TEST(HostileInput, RandomBytesAreHandledAlikeByBothEntriesAndRoundTrip) {
    // The fixed seed repeats the same inputs on every run with one standard library, so the index
    // in a failure message is enough to find the input again. Another library may draw other
    // sizes, because the distribution's algorithm is not standardised.
    std::mt19937 random(20240611);
    // The suffix keeps the final NUL in the string, so it is drawn like the other characters.
    const std::string markup = "<>/=\"?!-[]CDATA ab_19.\n\r\t\0"s;
    // Ends inside an open tag, so the random bytes after it are first read as attributes.
    const std::string levelStart =
        "<CSGGroup SaveLightState = \"1\" >\n<LevelGroupNode SaveLightState = \"1\" >\n<Wall ";
    for (int i = 0; i < 400; ++i) {
        // Every tenth input may reach 40000 bytes, the others 2000; zero is possible too.
        const size_t size =
            std::uniform_int_distribution<size_t>(0, i % 10 == 0 ? 40000 : 2000)(random);
        std::string bytes = i % 3 == 0 ? levelStart : "";
        // Odd inputs take any byte, even ones markup characters. With the start of a level on
        // every third, input 0 is level start and markup, 1 is plain random bytes, 2 is markup
        // alone and 3 is level start and random bytes.
        for (size_t k = 0; k < size; ++k)
            bytes += i % 2 ? char(random() & 0xff) : markup[random() % markup.size()];
        CaptureStdout();
        CaptureStderr();
        const std::string problem = checkLevelBytes(reinterpret_cast<const uint8_t*>(bytes.data()),
                                                    bytes.size(), scratchPath("random.xml"));
        // Both captures end before the assertion: a fatal failure returns from the test, and a
        // capture left open would abort the next one.
        GetCapturedStderr();
        GetCapturedStdout();
        ASSERT_EQ(problem, "") << "input " << i << " of " << bytes.size() << " bytes";
    }
}

const char* const kCorpus = COILQUEST_FUZZ_CORPUS;

TEST(HostileInput, SeedLevelsParseAndRoundTrip) {
    DIR* dir = opendir(kCorpus);
    // Fatal, because readdir needs an open directory.
    ASSERT_NE(dir, nullptr) << kCorpus;
    int levels = 0;
    while (dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        // The length test comes first because size() - 4 would wrap round for a name such as "."
        // and make substr throw. Five also demands at least one character before the extension.
        if (name.size() < 5 || name.substr(name.size() - 4) != ".xml") continue;
        SCOPED_TRACE(name);
        ++levels;
        std::ifstream in(std::string(kCorpus) + "/" + name, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        const std::string text = bytes.str();
        Parse p = parse(text, Entry::Text);
        // Not fatal, so one bad seed does not keep the others from being checked.
        EXPECT_NE(p.root, nullptr) << p.err;
        CaptureStdout();  // a seed's mislabelled Matrix is reported there
        const std::string problem = checkLevelBytes(reinterpret_cast<const uint8_t*>(text.data()),
                                                    text.size(), scratchPath("seed.xml"));
        GetCapturedStdout();
        EXPECT_EQ(problem, "");
    }
    closedir(dir);
    // Without this, a folder holding no levels would pass with nothing checked.
    EXPECT_GT(levels, 0) << "no seed levels in " << kCorpus;
}

// An element with a great many attributes must not take time out of
// proportion to its size, whatever the order of the names, and must keep each
// name once: the last of its occurrences, in the order of the tag.
TEST(HostileInput, ManyAttributesInOneElementParseInLinearTime) {
    std::mt19937 random(7);
    const struct {
        const char* order;
        int count;
        std::function<int(int)> nameOf;  // the i-th attribute's name, a number
    } cases[] = {
        {"descending", 100000, [](int i) { return 100000 - i; }},
        {"each name twice", 100000, [](int i) { return i % 50000; }},
        {"random with repeats", 100000, [&](int) { return int(random() % 30000); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.order);
        std::string text = "<TexturesNode";
        std::vector<std::string> names;
        std::map<std::string, int> last;  // each name's last position
        for (int i = 0; i < c.count; ++i) {
            // nameOf is called once for each position and its answer stored, because the random
            // row draws a new number on every call and the expected list below needs the same
            // names again.
            names.push_back(std::to_string(c.nameOf(i)));
            text += "\n" + names.back() + "=\"v" + std::to_string(i) + "\"";
            last[names.back()] = i;
        }
        std::vector<std::pair<std::string, std::string>> expected;
        // A position counts only if it is its name's last. In the row with each name twice, name 0
        // stands at 0 and 50000, so only "v50000" is expected and the first 50000 positions all
        // drop out.
        for (int i = 0; i < c.count; ++i)
            if (last[names[i]] == i) expected.emplace_back(names[i], "v" + std::to_string(i));
        text += "/>";
        // Building the text and the expected list stays outside the measured time; the printing of
        // diagnostics in parse() is inside it.
        const auto start = std::chrono::steady_clock::now();
        Parse p = parse(text, Entry::Text);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ASSERT_NE(p.root, nullptr) << p.err;
        std::vector<std::pair<std::string, std::string>> kept;
        for (const XmlAttribute& a : p.root->attributes) kept.emplace_back(a.name(), a.value());
        // Compares whole sequences, so a right value in the wrong place fails as well.
        EXPECT_TRUE(kept == expected);
        // Linear work is well under a second here, even under sanitizers;
        // inserting each name into a sorted list takes tens of seconds.
        EXPECT_LT(seconds, 5.0);
    }
}

// ---------------------------------------------------------------------------

TEST(HostileInput, HugeNumTexturesReadsAtMost999Entries) {
    // The rows sit on both sides of the upper limit: 999 is taken without a warning, 1000 is cut
    // to 999 with one. A negative number gives no entries.
    const struct {
        const char* numTextures;
        size_t entries;
        bool warns;
    } cases[] = {
        {"2000000000", 999, true}, {"1000", 999, true},      {"999", 999, false},
        {"3", 3, false},           {"-2000000000", 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.numTextures);
        // Attribute names count from 1 and the vector from 0, so "999" lands in textures[998]. The
        // attribute "1000" lies past the limit and must not add an entry.
        const std::string text = std::string("<CSGGroup><TexturesNode NumTextures=\"") +
                                 c.numTextures +
                                 "\" 1=\"first.png\" 999=\"last.png\" 1000=\"x\"/></CSGGroup>";
        Parse p = parse(text, Entry::Text);
        ASSERT_NE(p.root, nullptr) << p.err;
        LevelReader reader;
        const auto start = std::chrono::steady_clock::now();
        reader.rootGroup.xmlRead(*p.root, reader);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::string err;
        // The reader gathers its complaints in messages rather than printing them, so they are
        // joined here; p.err holds only those of the parse.
        for (const XmlDiagnostic& d : reader.messages) err += d.text + "\n";
        ASSERT_NE(reader.texturesNode, nullptr);
        const std::vector<std::string>& textures = reader.texturesNode->textures;
        EXPECT_EQ(textures.size(), c.entries);
        if (!textures.empty()) {
            EXPECT_EQ(textures[0], "first.png");
        }
        if (textures.size() == 999) {
            EXPECT_EQ(textures[998], "last.png");
        }
        // A loop over the two billion entries asked for would show up here.
        EXPECT_LT(seconds, 1.0);
        if (c.warns) {
            // The warning has to quote the number as the file gives it, not the one it was cut to.
            EXPECT_NE(err.find(c.numTextures), std::string::npos) << err;
            EXPECT_NE(err.find("is outside 0 to 999; read as"), std::string::npos) << err;
        } else {
            EXPECT_EQ(err, "");
        }
    }
}

using HostileTextureId = OffscreenGLTest;

// A negative slot is not corrected: -5 stays in the nodes and in the written text, while the
// texture name becomes 0, which OpenGL takes as no texture.
TEST_F(HostileTextureId, NegativeSlotReadsAsIsAndDrawsUntextured) {
    Parse p = parse(
        "<CSGGroup><LevelGroupNode>"
        "<LevelFloor Width=\"20\" Heigth=\"16\" TextureID=\"-5\" TexScaleX=\"1\" TexScaleY=\"1\"/>"
        "<Wall CenterX=\"0\" CenterZ=\"0\" Width=\"2\" Depth=\"2\" TextureID=\"-5\"/>"
        "</LevelGroupNode></CSGGroup>",
        Entry::Text);
    ASSERT_NE(p.root, nullptr) << p.err;
    LevelReader reader;
    reader.rootGroup.xmlRead(*p.root, reader);
    ASSERT_NE(reader.floor, nullptr);
    // The floor is child 0 of the level group, so the wall, second in the text, is child 1. The
    // cast is unchecked and depends on that order.
    auto* wall = static_cast<Wall*>(reader.levelGroup->getChild(1));
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(reader.floor->getTextureID(), -5);
    EXPECT_EQ(wall->getTextureID(), -5);
    EXPECT_EQ(reader.floor->getTextureName(), 0u);

    // Drawn from the side, a little above the floor: the wall in the middle,
    // the floor below it, both white (untextured) in the 3D view.
    glMatrixMode(GL_PROJECTION);
    // glOrtho and glRotatef multiply the current matrix, so this view needs both matrices to be
    // the identity when the test starts.
    glOrtho(-4, 4, -4, 4, -50, 50);
    glMatrixMode(GL_MODELVIEW);
    glRotatef(30, 1, 0, 0);
    // Zero and positive times draw the 3D view; a negative time selects the plan view, where the
    // wall has a colour of its own.
    for (float time : {0.0f, 12.5f, -1.0f}) {
        SCOPED_TRACE(testing::Message() << "time " << time);
        glClear(GL_COLOR_BUFFER_BIT);
        reader.rootGroup.render(time);
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        const OffscreenContext::Rgba centre = gl().pixel(64, 72);
        if (time >= 0) {
            // The sum reaches 765 only if all three channels are at their maximum, so one
            // comparison proves white.
            EXPECT_EQ(int(centre.r) + centre.g + centre.b, 3 * 255) << "untextured walls are white";
        } else {
            EXPECT_NEAR(centre.r, 128, 1);  // the plan-view wall colour
        }
        EXPECT_NE(gl().pixel(64, 20).g, 0) << "the floor is drawn";
    }
    const std::string written = xmlText(reader.rootGroup);
    EXPECT_NE(written.find("Heigth = \"16\" TextureID = \"-5\" "), std::string::npos) << written;
    EXPECT_NE(written.find("OrientationAngle = \"0.000000\" TextureID = \"-5\" "),
              std::string::npos)
        << written;
}

}  // namespace
