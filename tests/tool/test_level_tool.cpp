// Runs the real coilquest_level program on small levels and checks its exit
// codes, its output lines and the files it writes.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "CampaignCodec.h"
#include "ImageLibrary.h"
#include "ItemKinds.h"

namespace fs = std::filesystem;

namespace {

// ---------------------------------------------------------------- helpers

struct Result {
    // Holds the exit status when the tool ends by itself and 128 plus the signal number when a
    // signal kills it, so a crash by signal 11 shows up as 139. runTool overwrites the -1.
    int code = -1;
    std::string out, err;
};

// Reads the whole file in binary mode, so byte-for-byte comparisons see line ends and NUL bytes as
// they are. A file that cannot be opened gives an empty string and no error, so a comparison
// between two such files would pass.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Creates the parent directories first, so a test can name a level in a subfolder such as
// campaign/ without preparing it. A file already at the path is replaced, which lets loops reuse
// one file name for case after case.
void writeFile(const fs::path& path, const std::string& content) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << content;
}

// Runs the tool in `cwd` with COILQUEST_PASSPHRASE taken from `passphrase`
// (unset when empty), and collects its exit code and output.
Result runTool(const std::vector<std::string>& args, const fs::path& cwd = {},
               std::optional<std::string> passphrase = std::nullopt) {
    // The output goes through files and not pipes, so the parent can wait for the tool to end
    // before it reads anything, and a long output cannot block the tool. The names depend on the
    // test's process id alone, which is taken before the fork, so calls within one process must
    // follow each other and not overlap.
    const fs::path outPath =
        fs::temp_directory_path() / ("cq_tool_out_" + std::to_string(getpid()));
    const fs::path errPath =
        fs::temp_directory_path() / ("cq_tool_err_" + std::to_string(getpid()));
    // The child leaves only through execv or _exit. A plain return or exit() there would run the
    // rest of the tests a second time, or flush stdio buffers copied from the parent.
    const pid_t pid = fork();
    if (pid == 0) {
        // A failed chdir ends with 127, the same code as a failed execv below. No test expects
        // 127, so both show up as a wrong exit code. Because the directory changes before execv, a
        // relative LEVEL_TOOL would be looked up from cwd.
        if (!cwd.empty() && chdir(cwd.c_str()) != 0) _exit(127);
        // An absent passphrase must be actively unset: a value inherited from the shell that runs
        // the tests would otherwise reach the tool, and the tests that rely on the built-in
        // passphrase would fail. An optional holding an empty string still sets the variable, to
        // an empty value.
        if (passphrase)
            setenv("COILQUEST_PASSPHRASE", passphrase->c_str(), 1);
        else
            unsetenv("COILQUEST_PASSPHRASE");
        // O_TRUNC matters because the same two names serve each call: without it, a short output
        // could be followed by the rest of a longer earlier one.
        const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out, STDOUT_FILENO);
        dup2(err, STDERR_FILENO);
        // execv wants the program name first and a null pointer last. The pointers refer to the
        // strings in args, which stay alive until the program is replaced; the const_casts only
        // satisfy the parameter type.
        std::vector<char*> argv{const_cast<char*>(LEVEL_TOOL)};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(LEVEL_TOOL, argv.data());
        // Reached only when execv fails, for example because the program is not there.
        _exit(127);
    }
    Result r;
    int status = 0;
    waitpid(pid, &status, 0);
    // WEXITSTATUS has a meaning only after a normal exit, so a death by signal is mapped
    // separately. Signal 6 gives 134, which cannot be confused with the codes 0, 1 and 2 that the
    // tests expect.
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    r.out = readFile(outPath);
    r.err = readFile(errPath);
    fs::remove(outPath);
    fs::remove(errPath);
    return r;
}

// Splits at newlines. A final newline adds no empty last line, so "a\nb\n" gives two lines, and so
// does "a\nb". Tests that expect an exact number of output lines depend on this.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// Counts lines, not occurrences: a line holding the part twice adds one. The comparison yields a
// bool, which is added as 0 or 1. Tests compare the result with an exact number, so a message
// printed twice fails as well as one not printed.
int countLinesWith(const std::string& text, const std::string& part) {
    int n = 0;
    for (const std::string& line : lines(text)) n += line.find(part) != std::string::npos;
    return n;
}

// Replaces the one occurrence of `from` (which must exist) by `to`.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    // Only the first match is looked for, so a caller has to pass enough text to single out its
    // place. "TextureID = "0"" alone, for instance, says less about the intended element than the
    // same text with the wall's Depth in front.
    const size_t at = text.find(from);
    if (at == std::string::npos) {
        // Marks the test as failed but lets it go on with the unchanged text. Without this, an
        // edit that no longer matches kBaseLevel would leave a valid level behind and the case
        // would test nothing.
        ADD_FAILURE() << "fixture text not found: " << from;
        return text;
    }
    return text.replace(at, from.size(), to);
}

struct Rgb {
    int r, g, b;
};

// Images for the fixtures, in any format the image library writes; `colour`
// takes x and y, y counted from the top of the picture.
void writeImage(const fs::path& path, int w, int h, const std::function<Rgb(int, int)>& colour) {
    // The ASSERT at the end needs a function returning void, and it leaves only this function: the
    // caller continues, with the test already marked as failed.
    fs::create_directories(path.parent_path());
    Image image;
    image.width = w;
    image.height = h;
    image.channels = 3;
    for (int row = 0; row < h; ++row)
        for (int x = 0; x < w; ++x) {
            // The image stores its rows from the bottom up, while colour() counts y from the top,
            // so the row is mirrored. With h = 16, stored row 0 asks for y = 15 and stored row 15
            // for y = 0.
            const Rgb c = colour(x, h - 1 - row);
            image.pixels.insert(image.pixels.end(),
                                {(unsigned char)c.r, (unsigned char)c.g, (unsigned char)c.b});
        }
    ASSERT_TRUE(saveImage(path.string(), image)) << path;
}

// A picture read back; at(x, y) with y counted from the top.
struct Picture {
    // Undoes the bottom-up storage for reading: in a picture 600 pixels high, at(2, 2) reads
    // stored row 597. The coordinates are not checked, so tests assert the size before they look
    // at pixels.
    Image image;
    int width = 0, height = 0;
    Rgb at(int x, int y) const {
        const unsigned char* p = image.at(x, height - 1 - y);
        return {p[0], p[1], p[2]};
    }
};

// Asks for RGB so that at() can take three bytes per pixel whatever the file holds. Width and
// height are copied from the loaded image, which makes a wrong size visible to the caller's
// assertions.
Picture readPicture(const fs::path& path) {
    Picture p;
    p.image = loadImage(path.string(), ImageChannels::RGB);
    p.width = p.image.width;
    p.height = p.image.height;
    return p;
}

// Compares channel by channel, and the tolerance is inclusive: with 2, a red of 28 still matches
// 30 and 27 does not. A tolerance of 0 asks for the exact colour.
bool near(Rgb a, Rgb b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

std::string show(Rgb c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) +
           ")";
}

// Colours of the fixture images.
const Rgb kGreenA{40, 160, 60}, kGreenB{60, 190, 80};  // floor texture
const Rgb kBrick{170, 70, 50};                         // wall texture
const Rgb kSky{30, 60, 200};                           // every sky-box face
const Rgb kMagenta{255, 0, 255};                       // the fallback image

// A small valid level: a 20 x 16 floor with texture 1, one wall and one
// item; the snake starts at (0, 5) heading 0 (towards -z).
const std::string kBaseLevel = R"(<CSGGroup SaveLightState = "1" >
<GameSettingsNode NormalItemsNumber = "1" SnakeInitialPosX = "0" SnakeInitialPosZ = "5" SnakeInitialOrientationAngle = "0" SnakeTurningAngle = "90" SnakeInitialLength = "8" SnakeInitialVelocity = "2" />
<TexturesNode NumTextures = "1" 1 = "../data/Textures/floor.tga" />
<LevelGroupNode>
<LevelFloor Width = "20" Heigth = "16" TextureID = "1" TexScaleX = "1" TexScaleY = "1" />
<Wall CenterX = "-5" CenterZ = "0" Width = "1" Depth = "6" TextureID = "0" />
<Item ItemTypeID = "17" PosX = "4" PosZ = "-4" />
</LevelGroupNode>
</CSGGroup>
)";

// A temporary tree like the real one: bin/ (where the tool runs), data/
// with the images the programs open, Levels/.
class ToolTest : public ::testing::Test {
protected:
    // mkdtemp writes the directory's final name over the X characters in the string it is given,
    // so root_ can be taken from pattern only after the call. bin() must exist before a test
    // starts the tool there, since runTool's chdir would fail otherwise.
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "cq_tool_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        fs::create_directories(bin());
    }
    void TearDown() override {
        // With an error_code, a failed clean-up is ignored and does not throw out of TearDown.
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

    // bin() and levels() are siblings under root_, with data/ beside them. The level texts and the
    // tool's default paths use "../data" and "../Levels", which resolve only when the tool runs in
    // bin().
    fs::path bin() const { return root_ / "bin"; }
    fs::path levels() const { return root_ / "Levels"; }

    // Called just by the tests that need the images to be found. The others run without a data/
    // folder, which also shows that their commands work without the images.
    void makeData() const {
        const fs::path data = root_ / "data";
        // Squares of 4 x 4 pixels in two greens: pixel (0, 0) has the sum 0 and takes kGreenB,
        // pixel (4, 0) has the sum 1 and takes kGreenA. Both are clearly green, so a test of the
        // hue does not depend on which square it hits.
        writeImage(data / "Textures/floor.tga", 16, 16,
                   [](int x, int y) { return ((x / 4 + y / 4) % 2) ? kGreenA : kGreenB; });
        writeImage(data / "Textures/wall.tga", 16, 16, [](int, int) { return kBrick; });
        writeImage(data / "Textures/Special/no_texture.tga", 8, 8,
                   [](int, int) { return kMagenta; });
        writeImage(data / "Spheremaps/item.jpg", 32, 32, [](int x, int y) {
            // A grey that falls off from 255 at (16, 16) to 255 - 3 * 32 = 159 at the corner (0,
            // 0), so the value stays within a byte.
            const int v = 255 - 3 * (std::abs(x - 16) + std::abs(y - 16));
            return Rgb{v, v, v};
        });
        // The face names go between the base name and its extension: a level that names sky.png
        // has its faces in sky_negx.png, sky_posx.png and so on. All six are needed for a check
        // without warnings.
        for (const char* face : {"negx", "posx", "negy", "posy", "negz", "posz"})
            writeImage(data / "CubeMaps" / (std::string("sky_") + face + ".png"), 8, 8,
                       [](int, int) { return kSky; });
    }

    // Writes under Levels/ and returns the absolute path. Calling it again with the same name
    // replaces the file, which the rebuild test uses to change a source.
    fs::path level(const std::string& name, const std::string& text) const {
        const fs::path p = levels() / name;
        writeFile(p, text);
        return p;
    }

    fs::path root_;
};

// ---------------------------------------------------------------- format

TEST_F(ToolTest, FormatReproducesALevelWithEveryElementKindByteForByte) {
    // No working directory is given and no images are made: format has to reproduce the level from
    // its text alone. The empty standard error also shows that the scanner skipped no characters
    // in this fixture.
    const fs::path fixture = fs::path(FIXTURES) / "every_kind.xml";
    const Result r = runTool({"format", fixture.string()});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, readFile(fixture));
    EXPECT_EQ(r.err, "");
}

TEST_F(ToolTest, FormatWritesAHandWrittenLevelInTheEditorsLayout) {
    // Two fixtures form a pair: the loose one is the input and the formatted one the exact output
    // expected for it. A change to the layout the tool writes needs a change to the second file.
    const fs::path loose = fs::path(FIXTURES) / "loose.xml";
    const std::string expected = readFile(fs::path(FIXTURES) / "loose.formatted.xml");
    const Result first = runTool({"format", loose.string()});
    EXPECT_EQ(first.code, 0) << first.err;
    EXPECT_EQ(first.out, expected);
    // The '.' the scanner skips inside a tag goes to standard error, not into the level.
    EXPECT_NE(first.err.find("skipped"), std::string::npos) << first.err;

    // Feeds the output back in. It must come out unchanged, so formatting a level a second time
    // makes no further difference.
    const fs::path again = level("again.xml", first.out);
    const Result second = runTool({"format", again.string()});
    EXPECT_EQ(second.code, 0);
    EXPECT_EQ(second.out, expected);
}

TEST_F(ToolTest, FormatFailsWithTheReadersMessageAndWritesNothing) {
    struct Case {
        const char* name;
        std::string text;  // empty: the file does not exist
        const char* message;
    };
    const Case cases[] = {
        {"missing.xml", "", "cannot be opened"},
        {"syntax.xml",
         "<CSGGroup>\n<LevelGroupNode>\n\n<Wall = \"3\" />\n</LevelGroupNode>\n</CSGGroup>\n",
         "parse error at line 4"},
        {"endtag.xml", "<CSGGroup>\n<LevelGroupNode>\n</CSGGroup>\n</CSGGroup>\n", "end tag"},
        {"empty.xml", " ", "parse error at line 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = c.text.empty() ? levels() / c.name : level(c.name, c.text);
        const Result r = runTool({"format", path.string()});
        // Standard output must stay empty on failure, since a user who redirects it to a file
        // would otherwise get part of a level.
        EXPECT_EQ(r.code, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}

// ---------------------------------------------------------------- check

TEST_F(ToolTest, CheckReportsErrorsAndWarningsPerCase) {
    // The tool runs from bin() with the images in place, so kBaseLevel gives no warning of its own
    // and whatever a case reports comes from its edit.
    makeData();
    struct Case {
        const char* name;
        std::function<std::string(const std::string&)> edit;
        // The two codes tell the kinds of report apart: an error gives 1 and 1, a warning 0 and 1,
        // and a level that is in order 0 and 0.
        int exitCode;        // without --strict
        int strictExitCode;  // with --strict
        const char* line;    // a reported line must contain this
    };
    // The returned function copies both strings, because it is stored in the case table and called
    // long after edit's own parameters are gone.
    auto edit = [](std::string from, std::string to) {
        return [from, to](const std::string& t) { return replaced(t, from, to); };
    };
    auto same = [](const std::string& t) { return t; };
    // Cuts out the whole settings element. The 3 covers the two characters of "/>" and the line
    // break after them, so removing the element leaves no empty line behind.
    const std::string settingsLine =
        kBaseLevel.substr(kBaseLevel.find("<GameSettingsNode"),
                          kBaseLevel.find("/>", kBaseLevel.find("<GameSettingsNode")) + 3 -
                              kBaseLevel.find("<GameSettingsNode"));
    const std::string start =
        R"(SnakeInitialPosX = "0" SnakeInitialPosZ = "5" SnakeInitialOrientationAngle = "0")";
    // Wall 1 covers x from -5.5 to -4.5 and z from -3 to 3. A start at x = -3.2 is 1.3 from it:
    // heading 90 points to -x, at the wall, and is refused, while 270 points away and passes. The
    // case at (-5, 2) starts within the wall itself.
    auto startAt = [&](const char* x, const char* z, const char* heading) {
        return edit(start, std::string("SnakeInitialPosX = \"") + x + "\" SnakeInitialPosZ = \"" +
                               z + "\" SnakeInitialOrientationAngle = \"" + heading + "\"");
    };
    // Puts n lights in front of the level group. Eight are accepted and the ninth gives the
    // warning, so the two cases lie on either side of the limit.
    auto lights = [&](int n) {
        std::string l;
        for (int i = 0; i < n; ++i) l += "<CSGLight />\n";
        return edit("<LevelGroupNode>", l + "<LevelGroupNode>");
    };
    // Must match kBaseLevel's text exactly. The floor covers x from -10 to 10: a wall of width 1
    // at 11 begins at 10.5 and is outside, at 10.4 it begins at 9.9 and still overlaps. Turned by
    // 90 degrees at 12.5, depth 1 gives x from 12 to 13, outside, and depth 6 gives 9.5 to 15.5,
    // across the edge.
    const char* wall =
        R"(<Wall CenterX = "-5" CenterZ = "0" Width = "1" Depth = "6" TextureID = "0" />)";
    // The floor ends at z = -8. An item centred 0.3 beyond that still touches it and passes, and
    // one 0.6 beyond is reported, so an item's own size counts and not just its centre.
    const char* item = R"(<Item ItemTypeID = "17" PosX = "4" PosZ = "-4" />)";
    const Case cases[] = {
        {"valid", same, 0, 0, ": ok"},
        {"parse error", edit("<Item ", "<Item = "), 1, 1, "error: parse error at line 7"},
        {"end tag of another element", edit("</LevelGroupNode>", "</CSGGroup>"), 1, 1,
         "error: line 8: end tag </CSGGroup> does not match <LevelGroupNode>"},
        {"no settings", edit(settingsLine, ""), 1, 1, "error: no GameSettingsNode"},
        {"no textures",
         edit(R"(<TexturesNode NumTextures = "1" 1 = "../data/Textures/floor.tga" />)", ""), 1, 1,
         "error: no TexturesNode"},
        {"no level group",
         [](const std::string& t) {
             // Both tags have to change together. With only one of them renamed, the level would
             // fail with an end tag error and the search for the level group would not be tested.
             return replaced(replaced(t, "<LevelGroupNode>", "<CSGGroup>"), "</LevelGroupNode>",
                             "</CSGGroup>");
         },
         1, 1, "error: no LevelGroupNode"},
        {"no floor",
         edit(
             R"(<LevelFloor Width = "20" Heigth = "16" TextureID = "1" TexScaleX = "1" TexScaleY = "1" />)",
             ""),
         1, 1, "error: no LevelFloor"},
        {"floor without area",
         edit(R"(Width = "20" Heigth = "16")", R"(Width = "0" Heigth = "16")"), 1, 1,
         "error: the floor is 0 x 16"},
        {"floor texture beyond the list",
         edit(R"(Heigth = "16" TextureID = "1")", R"(Heigth = "16" TextureID = "2")"), 1, 1,
         "error: LevelFloor: TextureID 2 is outside the texture list (0 to 1)"},
        {"negative wall texture",
         edit(R"(Depth = "6" TextureID = "0")", R"(Depth = "6" TextureID = "-5")"), 1, 1,
         "error: Wall 1 (centre -5, 0): TextureID -5"},
        {"start inside a wall", startAt("-5", "2", "0"), 1, 1,
         "error: the snake starts inside Wall 1"},
        {"start facing a wall 1.3 away", startAt("-3.2", "0", "90"), 1, 1,
         "error: the snake starts inside Wall 1"},
        {"start with its back to that wall", startAt("-3.2", "0", "270"), 0, 0, ": ok"},
        {"start beside a wall", startAt("-3.5", "0", "0"), 0, 0, ": ok"},
        {"length 3", edit(R"(SnakeInitialLength = "8")", R"(SnakeInitialLength = "3")"), 1, 1,
         "error: SnakeInitialLength 3 is not above 3"},
        {"length 3.5", edit(R"(SnakeInitialLength = "8")", R"(SnakeInitialLength = "3.5")"), 0, 0,
         ": ok"},
        {"missing texture file", edit("Textures/floor.tga", "Textures/nothere.tga"), 0, 1,
         "warning: texture 1: file '../data/Textures/nothere.tga' does not exist"},
        {"texture without a name", edit(R"(1 = "../data/Textures/floor.tga")", R"(1 = "")"), 0, 1,
         "warning: texture 1 has no file name"},
        {"sky box present",
         edit(
             "<GameSettingsNode",
             "<CICubeMapNode TextureBaseName = \"../data/CubeMaps/sky.png\" />\n<GameSettingsNode"),
         0, 0, ": ok"},
        {"sky box missing",
         edit("<GameSettingsNode",
              "<CICubeMapNode TextureBaseName = \"../data/CubeMaps/dusk.png\" "
              "/>\n<GameSettingsNode"),
         0, 1, "warning: sky box face file '../data/CubeMaps/dusk_posz.png' does not exist"},
        {"wall outside the floor",
         edit(wall, R"(<Wall CenterX = "11" CenterZ = "0" Width = "1" Depth = "6" />)"), 0, 1,
         "warning: Wall 1 (centre 11, 0) lies entirely outside the floor"},
        {"wall across the floor's edge",
         edit(wall, R"(<Wall CenterX = "10.4" CenterZ = "0" Width = "1" Depth = "6" />)"), 0, 0,
         ": ok"},
        // Turned by 90 degrees, a wall's width runs along z and its depth along x.
        {"turned wall along the floor's edge",
         edit(
             wall,
             R"(<Wall CenterX = "12.5" CenterZ = "0" Width = "6" Depth = "1" OrientationAngle = "90" />)"),
         0, 1, "lies entirely outside the floor"},
        {"turned wall across the floor's edge",
         edit(
             wall,
             R"(<Wall CenterX = "12.5" CenterZ = "0" Width = "1" Depth = "6" OrientationAngle = "90" />)"),
         0, 0, ": ok"},
        {"item outside the floor",
         edit(item, R"(<Item ItemTypeID = "17" PosX = "4" PosZ = "-8.6" />)"), 0, 1,
         "warning: Item 1 (type 17 at 4, -8.6) lies entirely outside the floor"},
        {"item at the floor's edge",
         edit(item, R"(<Item ItemTypeID = "17" PosX = "4" PosZ = "-8.3" />)"), 0, 0, ": ok"},
        {"item outside the level group",
         edit("</LevelGroupNode>\n", std::string("</LevelGroupNode>\n") + item + "\n"), 0, 1,
         "warning: Item 2 (type 17 at 4, -4) is not inside the LevelGroupNode"},
        {"unknown item type", edit(R"(ItemTypeID = "17")", R"(ItemTypeID = "25")"), 1, 1,
         "error: Item 1 (type 25 at 4, -4): ItemTypeID 25 is not an item type (16 to 21)"},
        // The wall's own kind code as an item type.
        {"item typed as a wall", edit(R"(ItemTypeID = "17")", R"(ItemTypeID = "3")"), 1, 1,
         "error: Item 1 (type 3 at 4, -4): ItemTypeID 3 is not an item type"},
        {"normal item in the file", edit(R"(ItemTypeID = "17")", R"(ItemTypeID = "16")"), 0, 1,
         "warning: Item 1 (type 16 at 4, -4): ItemTypeID 16 is not a special item type"},
        {"eight lights", lights(8), 0, 0, ": ok"},
        {"nine lights", lights(9), 0, 1, "warning: 9 lights"},
        {"two settings nodes", edit(settingsLine, settingsLine + "\n" + settingsLine), 0, 1,
         "warning: 2 GameSettingsNode elements"},
        {"start outside the floor", startAt("0", "9", "0"), 0, 1,
         "warning: the snake starts at (0, 9), outside the floor"},
        {"stray character in a tag", edit("<Item ItemTypeID", "<Item Note.Text = \"x\" ItemTypeID"),
         0, 1, "warning: characters skipped inside a tag or comment: '.'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = level("case.xml", c.edit(kBaseLevel));
        const Result plain = runTool({"check", path.string()}, bin());
        EXPECT_EQ(plain.code, c.exitCode) << plain.out << plain.err;
        // Exactly one line must match, so a report given twice fails the case. For a level that is
        // in order, the expected text is the ": ok" line.
        EXPECT_EQ(countLinesWith(plain.out, c.line), 1) << plain.out;
        // Every line names the file.
        for (const std::string& l : lines(plain.out))
            EXPECT_EQ(l.rfind(path.string() + ": ", 0), 0u) << l;
        const Result strict = runTool({"check", "--strict", path.string()}, bin());
        EXPECT_EQ(strict.code, c.strictExitCode) << strict.out;
        // --strict may change the exit code but not a word of the report.
        EXPECT_EQ(strict.out, plain.out);
    }
}

// Unlike format and info, whose read failures end up on standard error, check puts the failure in
// its report on standard output, in the same form as the errors found inside a level.
TEST_F(ToolTest, CheckOfAMissingFileIsAnError) {
    const Result r = runTool({"check", (levels() / "none.xml").string()});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(countLinesWith(r.out, "none.xml: error: cannot be opened"), 1) << r.out;
}

TEST_F(ToolTest, CheckTakesFilesInsideLevelsFromTheWorkingDirectory) {
    makeData();
    // Copies the fixture into the temporary tree, so that its "../data" names lead to the images
    // made by makeData when the tool starts in bin().
    const fs::path path = level("every_kind.xml", readFile(fs::path(FIXTURES) / "every_kind.xml"));
    // From bin/, as the programs run, every texture and sky-box face is found.
    const Result fromBin = runTool({"check", "--strict", path.string()}, bin());
    EXPECT_EQ(fromBin.code, 0) << fromBin.out;
    EXPECT_EQ(fromBin.out, path.string() + ": ok\n");
    // From the tree's root "../data" is elsewhere: two textures and six faces are missing.
    const Result fromRoot = runTool({"check", path.string()}, root_);
    // Eight warnings and still 0, because warnings decide the exit code only under --strict; the
    // call with --strict below gives 1.
    EXPECT_EQ(fromRoot.code, 0);
    EXPECT_EQ(countLinesWith(fromRoot.out, "warning: texture"), 2) << fromRoot.out;
    EXPECT_EQ(countLinesWith(fromRoot.out, "warning: sky box face file"), 6) << fromRoot.out;
    EXPECT_EQ(runTool({"check", "--strict", path.string()}, root_).code, 1);
    // -C runs the tool as if started there.
    const Result withC = runTool({"-C", bin().string(), "check", "--strict", path.string()}, root_);
    EXPECT_EQ(withC.code, 0) << withC.out;
}

TEST_F(ToolTest, CheckOfSeveralFilesFailsWhenAnyHasAnError) {
    makeData();
    const fs::path good = level("good.xml", kBaseLevel);
    // A length of 2 is an error because the length has to be above 3, so good.xml differs from
    // bad.xml in this value alone.
    const fs::path bad = level("bad.xml", replaced(kBaseLevel, R"(SnakeInitialLength = "8")",
                                                   R"(SnakeInitialLength = "2")"));
    const Result r = runTool({"check", good.string(), bad.string()}, bin());
    // One bad file is enough for exit code 1, yet the good file is still reported as ok: the tool
    // goes through the whole list and does not stop at an error. The good file given twice passes.
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(countLinesWith(r.out, "good.xml: ok"), 1) << r.out;
    EXPECT_EQ(countLinesWith(r.out, "bad.xml: error: SnakeInitialLength"), 1) << r.out;
    EXPECT_EQ(runTool({"check", good.string(), good.string()}, bin()).code, 0);
}

// ---------------------------------------------------------------- info

TEST_F(ToolTest, InfoSummarisesTheLevel) {
    const fs::path fixture = fs::path(FIXTURES) / "every_kind.xml";
    // Runs without images and outside bin(): info prints the names the level holds and succeeds
    // although the files are not there.
    const Result r = runTool({"info", fixture.string()});
    EXPECT_EQ(r.code, 0) << r.err;
    const std::vector<std::string> expected = {
        "Floor:      24 x 18, texture 1 (../data/Textures/floor.tga)",
        "Walls:      5 (1 of them scenery outside the LevelGroupNode)",
        "Items:      5 (1 extra life, 1 no growth, 1 shorter snake, 1 faster, 1 slower)",
        "Food items: 2 at a time",
        "Lights:     2",
        "Textures:   2",
        "  2  ../data/Textures/wall.tga",
        "Sky box:    ../data/CubeMaps/sky.png",
        "Snake:      starts at (0, 0, 6) heading 0, length 8, speed 2.5, turns by 90",
    };
    for (const std::string& line : expected)
        EXPECT_EQ(countLinesWith(r.out, line), 1) << line << "\n" << r.out;

    // A level with nothing in it is a valid subject for info, which prints "none" and returns 0.
    // Judging whether such a level can be played is left to check.
    const Result bare = runTool({"info", level("bare.xml", "<CSGGroup>\n</CSGGroup>\n").string()});
    EXPECT_EQ(bare.code, 0);
    EXPECT_EQ(countLinesWith(bare.out, "Floor:      none"), 1) << bare.out;
    EXPECT_EQ(countLinesWith(bare.out, "Sky box:    none"), 1) << bare.out;

    EXPECT_EQ(runTool({"info", (levels() / "none.xml").string()}).code, 1);
}

// Every kind of the item table, one item each (and twice the first), is
// counted under the table's name for it; an ItemTypeID past the table is
// of unknown type.
TEST_F(ToolTest, InfoCountsEveryItemKindOfTheTable) {
    // Builds the level and the expected summary in the same pass over the table, so a new kind in
    // the table is covered without a change here.
    std::string items, summary;
    for (const ItemKind& kind : itemKinds()) {
        // Compares addresses to find the first entry, which works because itemKinds() hands out
        // the same table at each call. Two items of the first kind show that the tool counts and
        // does not just list the kinds present.
        const int count = &kind == itemKinds().begin() ? 2 : 1;
        for (int i = 0; i < count; ++i)
            items += "<Item ItemTypeID = \"" + std::to_string(kind.id) + "\" />\n";
        summary += (summary.empty() ? "" : ", ") + std::to_string(count) + " " + kind.name;
    }
    // One more than the last entry's id, which has to be an id the table does not use. That holds
    // as long as the table's last entry has its highest id.
    const int past = itemKinds()[itemKinds().size() - 1].id + 1;
    items += "<Item ItemTypeID = \"" + std::to_string(past) + "\" />\n";
    const fs::path file = level("kinds.xml", "<CSGGroup>\n" + items + "</CSGGroup>\n");
    const Result r = runTool({"info", file.string()});
    EXPECT_EQ(r.code, 0) << r.err;
    // The total is one item per kind, plus the second item of the first kind, plus the unknown
    // one. A table of six kinds would give 8. The unknown item comes last in the brackets.
    const std::string line = "Items:      " + std::to_string(itemKinds().size() + 2) + " (" +
                             summary + ", 1 of unknown type)";
    EXPECT_EQ(countLinesWith(r.out, line), 1) << line << "\n" << r.out;
}

// ---------------------------------------------------------------- render

TEST_F(ToolTest, RenderShowsTheFloorTextureOrTheFallbackImage) {
    makeData();
    struct Case {
        const char* name;
        std::string level;
        Rgb expected;
    };
    // Slot 0 and a file that cannot be loaded both lead to the fallback image, and neither makes
    // render fail.
    const Case cases[] = {
        {"floor texture", kBaseLevel, kGreenA},
        {"slot 0",
         replaced(kBaseLevel, R"(Heigth = "16" TextureID = "1")",
                  R"(Heigth = "16" TextureID = "0")"),
         kMagenta},
        {"unloadable file", replaced(kBaseLevel, "Textures/floor.tga", "Textures/nothere.tga"),
         kMagenta},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path out = root_ / "out.png";
        const Result r =
            runTool({"render", level("floor.xml", c.level).string(), "-o", out.string()}, bin());
        ASSERT_EQ(r.code, 0) << r.err;
        const Picture p = readPicture(out);
        ASSERT_EQ(p.width, 800);
        ASSERT_EQ(p.height, 600);
        // The camera looks at the floor's centre: the middle of the picture is
        // the lit surface, its hue that of the image (green or magenta).
        const Rgb centre = p.at(400, 300);
        // Picks the checks by the expected hue: kGreenA has 160 against 40 and takes the first
        // branch, kMagenta has 0 against 255 and takes the second. Lighting changes the
        // brightness, so the channels are compared with each other and not with the image's exact
        // values.
        if (c.expected.g > c.expected.r) {
            EXPECT_GT(centre.g, centre.r + 60) << show(centre);
            EXPECT_GT(centre.g, centre.b + 60) << show(centre);
        } else {
            EXPECT_GT(centre.r, centre.g + 120) << show(centre);
            EXPECT_GT(centre.b, centre.g + 120) << show(centre);
        }
        // Outside the floor there is only the black background (no sky box).
        EXPECT_TRUE(near(p.at(2, 2), {0, 0, 0}, 0)) << show(p.at(2, 2));
        // Without this, a run that wrote no picture could pass on the one left by the case before.
        fs::remove(out);
    }
}

TEST_F(ToolTest, RenderDrawsTheSkyBoxAndChosenSize) {
    makeData();
    const fs::path path = level("every_kind.xml", readFile(fs::path(FIXTURES) / "every_kind.xml"));
    const fs::path out = root_ / "every_kind.png";
    // Uses a size that differs from the default 800 x 600 in both directions, so the assertions
    // below show that --size was followed.
    const Result r =
        runTool({"render", path.string(), "-o", out.string(), "--size", "320x200"}, bin());
    ASSERT_EQ(r.code, 0) << r.err;
    const Picture p = readPicture(out);
    ASSERT_EQ(p.width, 320);
    ASSERT_EQ(p.height, 200);
    // Above the far edge of the floor the sky shows, in its own colour.
    EXPECT_TRUE(near(p.at(2, 2), kSky, 2)) << show(p.at(2, 2));
    EXPECT_TRUE(near(p.at(317, 2), kSky, 2)) << show(p.at(317, 2));
    // Floor, walls and items make many colours.
    std::map<int, int> colours;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const Rgb c = p.at(x, y);
            // Packs the three channels into one key, so that kSky (30, 60, 200) becomes 0x1E3CC8
            // and different colours cannot share a key. The size of the map is then the number of
            // different colours.
            ++colours[(c.r << 16) | (c.g << 8) | c.b];
        }
    EXPECT_GT(colours.size(), 50u);
}

TEST_F(ToolTest, RenderTimeMovesAnimatedNodes) {
    makeData();
    const fs::path path = level("every_kind.xml", readFile(fs::path(FIXTURES) / "every_kind.xml"));
    // Returns the decoded pixels and not the bytes of the file, so the comparison is about the
    // picture alone. Each run writes to a name of its own.
    auto render = [&](const char* time, const char* name) {
        const fs::path out = root_ / name;
        const Result r = runTool(
            {"render", path.string(), "-o", out.string(), "--size", "200x150", "--time", time},
            bin());
        EXPECT_EQ(r.code, 0) << r.err;
        return readPicture(out).image.pixels;
    };
    const auto at0 = render("0", "a.png");
    const auto at0again = render("0", "b.png");
    const auto at1 = render("1.5", "c.png");
    // Guards the comparison that follows, since two empty pixel lists would count as equal.
    ASSERT_FALSE(at0.empty());
    // Two runs with the same time must agree exactly. Only then does the difference at 1.5 show
    // that the time moved something, and not that rendering varies from run to run.
    EXPECT_EQ(at0, at0again);
    EXPECT_NE(at0, at1);
}

TEST_F(ToolTest, RenderPlanViewShowsTheFieldInPlanColoursSeenFromAbove) {
    // One wall at +x (right) and +z (down the picture), nothing else but the
    // floor and the start mark.
    const std::string text = replaced(
        replaced(kBaseLevel,
                 R"(<Wall CenterX = "-5" CenterZ = "0" Width = "1" Depth = "6" TextureID = "0" />)",
                 R"(<Wall CenterX = "7" CenterZ = "5" Width = "2" Depth = "2" />)"),
        R"(<Item ItemTypeID = "17" PosX = "4" PosZ = "-4" />)", "");
    const fs::path out = root_ / "plan.png";
    const Result r =
        runTool({"render", level("plan.xml", text).string(), "-o", out.string(), "--plan"}, bin());
    ASSERT_EQ(r.code, 0) << r.err;
    const Picture p = readPicture(out);
    ASSERT_EQ(p.width, 800);
    // The plan is drawn in fixed colours, so pixels can be sorted by colour, with 2 allowed per
    // channel. This works only while the colours stay further apart than that.
    const Rgb floorColour{26, 204, 204}, wallColour{128, 102, 51}, markColour{255, 128, 128};
    // wallX and wallY add up the coordinates of the wall's pixels, and dividing by wallPixels
    // gives the middle of the wall in the picture. At (7, 5) in the level it must lie right of and
    // below the picture's centre.
    long floorPixels = 0, wallPixels = 0, markPixels = 0, wallX = 0, wallY = 0;
    // Starts with left beyond right, so the first floor pixel sets both bounds.
    int floorLeft = p.width, floorRight = -1;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const Rgb c = p.at(x, y);
            if (near(c, floorColour, 2)) {
                ++floorPixels;
                floorLeft = std::min(floorLeft, x);
                floorRight = std::max(floorRight, x);
            }
            // The commas keep all three updates under the one condition.
            if (near(c, wallColour, 2)) ++wallPixels, wallX += x, wallY += y;
            if (near(c, markColour, 2)) ++markPixels;
        }
    EXPECT_GT(floorPixels, 500);
    EXPECT_GT(markPixels, 20);
    // An ASSERT and not an EXPECT, because the next lines divide by wallPixels.
    ASSERT_GT(wallPixels, 20);
    EXPECT_GT(wallX / wallPixels, p.width / 2);
    EXPECT_GT(wallY / wallPixels, p.height / 2);
    // The 20-unit floor is centred and takes most of the picture's width.
    EXPECT_NEAR((floorLeft + floorRight) / 2.0, p.width / 2.0, 3);
    EXPECT_GT(floorRight - floorLeft, p.width / 2);
    // The background is white and grey grid lines, never black.
    EXPECT_GE(p.at(1, 1).r, 140);
}

TEST_F(ToolTest, RenderRejectsBadArguments) {
    const fs::path path = level("base.xml", kBaseLevel);
    const fs::path out = root_ / "x.png";
    struct Case {
        std::vector<std::string> args;
        // 2 stands for a command line that cannot be understood, 1 for a correct one whose work
        // fails, such as a level that is not there or an output folder that does not exist.
        int code;
        const char* message;
    };
    // "0x10" means a width of 0 and a height of 10, so the size is rejected for having no area.
    // "800" is rejected for having no height.
    const Case cases[] = {
        {{"render", path.string()}, 2, "-o"},
        {{"render", "-o", out.string()}, 2, "level file"},
        {{"render", path.string(), "-o", out.string(), "--size", "800"}, 2, "--size"},
        {{"render", path.string(), "-o", out.string(), "--size", "0x10"}, 2, "--size"},
        {{"render", path.string(), "-o", out.string(), "--time", "soon"}, 2, "--time"},
        {{"render", path.string(), "-o", out.string(), "--fast"}, 2, "unknown option"},
        {{"render", (levels() / "none.xml").string(), "-o", out.string()}, 1, "cannot be opened"},
        {{"render", path.string(), "-o", (root_ / "no/such/dir/x.png").string()},
         1,
         "cannot write"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        const Result r = runTool(c.args, bin());
        EXPECT_EQ(r.code, c.code) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
    // Checked once after the loop: whichever case had left a picture behind, it would still be
    // there.
    EXPECT_FALSE(fs::exists(out));
}

// ---------------------------------------------------------------- campaign

// The game's decryption, from the level library's campaign codec.
std::optional<std::string> decrypt(const fs::path& file, const std::string& passphrase) {
    // The reason for a failure is dropped and turned into nullopt, so tests can compare the result
    // with either the expected text or nullopt. The tool's own wording for failures is tested
    // through campaign list.
    std::string plain, error;
    if (!decryptLevelFile(file.string(), passphrase, plain, error)) return std::nullopt;
    return plain;
}

class CampaignTest : public ToolTest {
protected:
    void SetUp() override {
        // Has to come first, since level() and manifest() below write under the root_ that it
        // creates.
        ToolTest::SetUp();
        // The two levels differ in one value each, so a build that mixed them up or encrypted one
        // of them twice would be noticed when they are decrypted.
        first_ = replaced(kBaseLevel, R"(NormalItemsNumber = "1")", R"(NormalItemsNumber = "2")");
        second_ =
            replaced(kBaseLevel, R"(SnakeInitialLength = "8")", R"(SnakeInitialLength = "10")");
        level("campaign/01_start.xml", first_);
        level("campaign/02_more.xml", second_);
        // The comment, the empty line and the wider gap before 25 are there on purpose: the tool
        // has to accept them and still find two levels.
        manifest("# first the easy one\n01_start.xml 10\n\n02_more.xml   25\n");
    }
    void manifest(const std::string& text) const {
        // Replaces the manifest that SetUp wrote, so a test can begin with its own list.
        writeFile(levels() / "campaign/campaign.txt", text);
    }
    fs::path gameDat() const { return levels() / "game.dat"; }

    std::string first_, second_;
};

TEST_F(CampaignTest, BuildEncryptsTheLevelsAndWritesTheCampaignList) {
    // Given no paths, the tool takes ../Levels/campaign/campaign.txt and writes
    // ../Levels/game.dat, both seen from bin(). The floor's image is not there in this tree, and
    // the build must succeed all the same.
    const Result build = runTool({"campaign", "build"}, bin());
    ASSERT_EQ(build.code, 0) << build.out << build.err;

    // 44-byte records: the name relative to bin/, NUL-padded, then the goal
    // as a little-endian 32-bit integer.
    const std::string list = readFile(gameDat());
    // Two records of 44 bytes. The exact size also rules out a header or anything after the last
    // record.
    ASSERT_EQ(list.size(), 88u);
    const std::pair<std::string, int> expected[] = {{"../Levels/campaign/01_start.dat", 10},
                                                    {"../Levels/campaign/02_more.dat", 25}};
    for (int r = 0; r < 2; ++r) {
        const std::string record = list.substr(44 * r, 44);
        // c_str() ends the name at its first NUL. The check after it covers the rest of the
        // 40-byte field: "../Levels/campaign/01_start.dat" has 31 characters, so 9 NULs must
        // follow.
        EXPECT_EQ(std::string(record.c_str()), expected[r].first);
        EXPECT_EQ(record.substr(expected[r].first.size(), 40 - expected[r].first.size()),
                  std::string(40 - expected[r].first.size(), '\0'));
        // Read as unsigned, so a byte of 128 or more would not turn negative before it is shifted.
        // A goal of 25 is stored as the bytes 25, 0, 0, 0.
        const unsigned char* g = reinterpret_cast<const unsigned char*>(record.data() + 40);
        EXPECT_EQ(g[0] | g[1] << 8 | g[2] << 16 | g[3] << 24, expected[r].second);
    }
    // The game's decryptor with the built-in passphrase gives back the sources.
    EXPECT_EQ(decrypt(levels() / "campaign/01_start.dat", BUILT_IN_PASSPHRASE), first_);
    EXPECT_EQ(decrypt(levels() / "campaign/02_more.dat", BUILT_IN_PASSPHRASE), second_);
    EXPECT_EQ(decrypt(levels() / "campaign/01_start.dat", "wrong123"), std::nullopt);
    // The passphrase is never shown.
    EXPECT_EQ(build.out.find(BUILT_IN_PASSPHRASE), std::string::npos);

    const Result list1 = runTool({"campaign", "list"}, bin());
    EXPECT_EQ(list1.code, 0) << list1.out;
    const std::vector<std::string> l = lines(list1.out);
    // The first line is not checked further, and the two after it belong to the levels in the
    // manifest's order. The ASSERT protects the use of l[1] and l[2].
    ASSERT_EQ(l.size(), 3u) << list1.out;
    EXPECT_NE(l[1].find("../Levels/campaign/01_start.dat"), std::string::npos) << l[1];
    EXPECT_NE(l[1].find("goal 10"), std::string::npos) << l[1];
    EXPECT_NE(l[2].find("../Levels/campaign/02_more.dat"), std::string::npos) << l[2];
    EXPECT_NE(l[2].find("goal 25"), std::string::npos) << l[2];
    EXPECT_EQ(countLinesWith(list1.out, "  ok"), 2) << list1.out;
}

TEST_F(CampaignTest, RebuildKeepsFilesThatAreUpToDate) {
    ASSERT_EQ(runTool({"campaign", "build"}, bin()).code, 0);
    // Both encrypted files are kept in memory, because the second build may overwrite them on
    // disk.
    const std::string dat1 = readFile(levels() / "campaign/01_start.dat");
    const std::string dat2 = readFile(levels() / "campaign/02_more.dat");
    // A changed source is encrypted again, the unchanged one is kept as it is.
    level("campaign/02_more.xml", second_ + "\n");
    // The added line break changes the source's bytes but not the level's meaning, so the tool has
    // to compare contents and may not treat an equivalent level as up to date.
    const Result again = runTool({"campaign", "build"}, bin());
    ASSERT_EQ(again.code, 0) << again.err;
    EXPECT_EQ(readFile(levels() / "campaign/01_start.dat"), dat1);
    EXPECT_NE(readFile(levels() / "campaign/02_more.dat"), dat2);
    EXPECT_EQ(decrypt(levels() / "campaign/02_more.dat", BUILT_IN_PASSPHRASE), second_ + "\n");
}

TEST_F(CampaignTest, ListReportsFilesThatDoNotDecrypt) {
    // The passphrase from the environment takes the place of the built-in one for the build. That
    // is why the list below succeeds with the same variable and fails for both files without it.
    ASSERT_EQ(runTool({"campaign", "build"}, bin(), "other-pw").code, 0);
    // Built with the environment's passphrase: only that passphrase reads it.
    EXPECT_EQ(decrypt(levels() / "campaign/01_start.dat", "other-pw"), first_);
    const Result same = runTool({"campaign", "list"}, bin(), "other-pw");
    EXPECT_EQ(same.code, 0) << same.out;
    const Result builtIn = runTool({"campaign", "list"}, bin());
    EXPECT_EQ(builtIn.code, 1);
    EXPECT_EQ(countLinesWith(builtIn.out, "FAILED: does not decrypt"), 2) << builtIn.out;
    // Names the list file explicitly, while the calls above rely on the default. A wrong
    // passphrase from the environment must be reported as such, which differs from the message for
    // a damaged file.
    const Result wrong = runTool({"campaign", "list", gameDat().string()}, bin(), "wrong123");
    EXPECT_EQ(wrong.code, 1);
    EXPECT_EQ(countLinesWith(wrong.out, "FAILED: does not decrypt: wrong passphrase"), 2)
        << wrong.out;
    EXPECT_EQ(wrong.out.find("other-pw"), std::string::npos);

    // A damaged file fails the MAC check; a missing one is reported too.
    std::string dat = readFile(levels() / "campaign/01_start.dat");
    // Flips a single bit in the middle of the file. An XOR with 0x20 changes the byte whatever it
    // was, and the file keeps its length, so the damage can be found only from the contents.
    dat[dat.size() / 2] ^= 0x20;
    writeFile(levels() / "campaign/01_start.dat", dat);
    // game.dat still names both levels, so the list has one damaged file and one that is gone, and
    // each must get its own reason.
    fs::remove(levels() / "campaign/02_more.dat");
    const Result damaged = runTool({"campaign", "list"}, bin(), "other-pw");
    EXPECT_EQ(damaged.code, 1);
    EXPECT_EQ(countLinesWith(damaged.out, "01_start.dat"), 1);
    EXPECT_EQ(countLinesWith(damaged.out, "FAILED: does not decrypt: the file is damaged"), 1)
        << damaged.out;
    EXPECT_EQ(countLinesWith(damaged.out, "FAILED: does not decrypt: the file does not exist"), 1)
        << damaged.out;
}

TEST_F(CampaignTest, ListIgnoresAPartialRecordAndFlagsAnUnterminatedName) {
    ASSERT_EQ(runTool({"campaign", "build"}, bin()).code, 0);
    std::string list = readFile(gameDat());
    // 88 + 3 = 91 bytes make two whole records and 3 left over. The remainder is mentioned but is
    // no failure: the exit code stays 0 and both levels are listed as ok.
    writeFile(gameDat(), list + "abc");
    Result r = runTool({"campaign", "list"}, bin());
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(countLinesWith(r.out, "3 bytes after the last whole record are ignored"), 1) << r.out;
    EXPECT_EQ(countLinesWith(r.out, "  ok"), 2);

    // Fills the first record's whole name field and leaves no room for a NUL. The goal after it
    // stays in place, so a reader that looked for the end of the name without a limit would run
    // into the goal's bytes. The variable list never held "abc", so the file is back to 88 bytes.
    list.replace(0, 40, std::string(40, 'x'));
    writeFile(gameDat(), list);
    r = runTool({"campaign", "list"}, bin());
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(countLinesWith(r.out, "not NUL-terminated"), 1) << r.out;

    // A list file that does not exist is a failure, not an empty campaign.
    EXPECT_EQ(runTool({"campaign", "list", "nothing.dat"}, bin()).code, 1);
}

TEST_F(CampaignTest, BuildRefusesBadManifestsAndUnplayableLevels) {
    struct Case {
        const char* name;
        std::string manifest;
        const char* message;
    };
    // The record would hold "../Levels/campaign/" with 19 characters, 30 times n, and ".dat", 53
    // in all. The field has 40 bytes and needs one for the NUL, hence the limit of 39.
    const std::string longName = std::string(30, 'n') + ".xml";
    // The level with the long name is valid, so the length of its name is the only thing the build
    // can object to.
    level("campaign/" + longName, kBaseLevel);
    level("campaign/broken.xml", replaced(kBaseLevel, "<Item ", "<Item = "));
    // The number after campaign.txt is the manifest's line, counted from 1. In several cases the
    // first line is in order and the fault comes later, which matters for the checks on written
    // files below.
    const Case cases[] = {
        {"no goal", "01_start.xml\n", "campaign.txt:1: expected a level file and its goal"},
        {"goal not a number", "01_start.xml 10\n02_more.xml many\n",
         "campaign.txt:2: the goal 'many'"},
        {"goal zero", "01_start.xml 0\n", "campaign.txt:1: the goal '0'"},
        {"missing level", "01_start.xml 10\nnone.xml 5\n", "none.xml: error: cannot be opened"},
        {"level with an error", "broken.xml 5\n", "broken.xml: error: parse error at line 7"},
        {"name too long for a record", longName + " 5\n", "the campaign list holds at most 39"},
        {"listed twice", "01_start.xml 10\n01_start.xml 12\n", "listed twice"},
        {"empty", "# nothing yet\n", "lists no levels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        manifest(c.manifest);
        const Result r = runTool({"campaign", "build"}, bin());
        EXPECT_EQ(r.code, 1);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_FALSE(fs::exists(gameDat()));
        // A refused build must leave nothing behind, not even the file for a good first level, so
        // the whole manifest has to be checked before anything is written. The cases share one
        // tree, so a file written by one would also fail those after it.
        EXPECT_FALSE(fs::exists(levels() / "campaign/01_start.dat"));
    }
}

TEST_F(CampaignTest, OptionalBuildWithoutManifestDoesNothing) {
    fs::remove(levels() / "campaign/campaign.txt");
    const Result optional = runTool({"campaign", "build", "--optional"}, bin());
    // --optional forgives just the absence of the manifest, and then no game.dat is written
    // either. The same call without it fails and names the file.
    EXPECT_EQ(optional.code, 0) << optional.err;
    EXPECT_FALSE(fs::exists(gameDat()));
    const Result required = runTool({"campaign", "build"}, bin());
    EXPECT_EQ(required.code, 1);
    EXPECT_NE(required.err.find("campaign.txt: cannot be opened"), std::string::npos)
        << required.err;
}

TEST_F(CampaignTest, BuildTakesAManifestAndOutputElsewhere) {
    // Given with absolute paths, the record names are still relative to the
    // working directory (bin/).
    const fs::path out = root_ / "list.dat";
    const Result r = runTool(
        {"campaign", "build", (levels() / "campaign/campaign.txt").string(), "-o", out.string()},
        bin());
    ASSERT_EQ(r.code, 0) << r.err;
    // c_str() cuts the file's contents at the first NUL, which leaves the name in the first
    // record. The absolute path of the manifest must not appear in it, since the name is resolved
    // from bin().
    EXPECT_EQ(std::string(readFile(out).c_str()), "../Levels/campaign/01_start.dat");
    EXPECT_FALSE(fs::exists(gameDat()));
}

// ---------------------------------------------------------------- usage

// ---------------------------------------------------------------- playtest

// Values from a JSON document as Python's json module reads it: `expression`
// over the document `d`, printed by Python ("error: ..." when the document
// does not read).
std::string fromJson(const std::string& json, const std::string& expression) {
    // One file name per process, written anew at each call and removed at the end, so the calls
    // must not overlap.
    const fs::path file = fs::temp_directory_path() / ("cq_tool_json_" + std::to_string(getpid()));
    writeFile(file, json);
    // The Python program stands in single quotes and so may not contain any; the expression stands
    // in double quotes, so it uses single quotes for its keys and must avoid characters the shell
    // expands there. The file's path is not quoted and must be free of spaces.
    const std::string command =
        "python3 -c 'import json,sys\n"
        "try:\n d=json.load(open(sys.argv[1]))\n"
        "except Exception as e:\n print(\"error:\", e); sys.exit(0)\n"
        "print(eval(sys.argv[2]))' " +
        file.string() + " \"" + expression + "\"";
    std::string out;
    // If the shell cannot be started, the result is an empty string, which matches none of the
    // expected values. Results are in Python's own notation, such as True, None or (2, 10, 0, 0).
    if (FILE* p = popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
        pclose(p);
    }
    fs::remove(file);
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

std::string playtestFixture(const std::string& name) {
    return readFile(fs::path(FIXTURES) / "playtest" / name);
}

TEST_F(ToolTest, PlaytestJsonReportsWalledOffFood) {
    // The tool is given a path relative to bin(), as a user there would type it, while level()
    // writes through the absolute one.
    level("walled.xml", playtestFixture("walled_off_food.xml"));
    const Result r = runTool(
        {"playtest", "../Levels/walled.xml", "--runs", "2", "--seconds", "30", "--json"}, bin());
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(lines(r.out).size(), 1u) << "one object on one line";
    EXPECT_EQ(fromJson(r.out, "d['runs'], d['goal'], d['goal_reached'], d['food_eaten']"),
              "(2, 10, 0, 0)");
    EXPECT_EQ(fromJson(r.out, "d['food_time_median_s'], d['food_placed'] == d['food_walled_off']"),
              "(None, True)");
    EXPECT_EQ(fromJson(r.out, "any('walled off' in f for f in d['findings'])"), "True") << r.out;
    // In Python, all() over an empty list is True, so this check alone would pass with no
    // unreached items. The next one asks for two named kinds and thereby shows that the list is
    // not empty.
    EXPECT_EQ(fromJson(r.out, "all(u['walled_off'] for u in d['unreached_items'])"), "True");
    EXPECT_EQ(fromJson(r.out, "sorted(set(u['item'] for u in d['unreached_items']))"),
              "['extra life', 'food']");
    EXPECT_EQ(fromJson(r.out,
                       "all(isinstance(c['x'], float) and isinstance(c['z'], float) "
                       "for c in d['crashes'])"),
              "True");
}

TEST_F(ToolTest, PlaytestJsonPlacesTheCrashesOnTheDeadlyWall) {
    level("deadly.xml", playtestFixture("deadly_wall.xml"));
    const Result r = runTool(
        {"playtest", "../Levels/deadly.xml", "--runs", "2", "--seconds", "10", "--json"}, bin());
    ASSERT_EQ(r.code, 0) << r.err;
    // Two runs must give at least two crashes. This also keeps the check on the majority below
    // from resting on an empty list.
    EXPECT_EQ(fromJson(r.out, "len(d['crashes']) >= 2"), "True") << r.out;
    // Most crashes lie on the wall that closes the corridor at z = -5.25, and
    // name it.
    EXPECT_EQ(fromJson(r.out,
                       "2 * sum(abs(c['z'] + 5.25) < 1 and c['node'] == [2, 2] "
                       "for c in d['crashes']) > len(d['crashes'])"),
              "True")
        << r.out;
    // The number in the sentence is taken from the crash list of the same report, so the finding
    // and the data have to agree whatever the runs do. The wall's z of -5.25 appears as -5.2
    // because the finding gives one decimal.
    EXPECT_EQ(fromJson(r.out, "[f for f in d['findings'] if f.startswith('Most crashes')]"),
              "['Most crashes: the wall at (0.0, -5.2) was hit " +
                  fromJson(r.out, "sum(c['node'] == [2, 2] for c in d['crashes'])") + " times.']");
}

// The goal is the campaign's for a level of the campaign (named in the
// manifest beside it), --goal's (10 without it) for any other.
TEST_F(ToolTest, PlaytestTakesTheCampaignsGoal) {
    const std::string text = playtestFixture("deadly_wall.xml");
    // Both files hold the same level text, so a different goal can come only from where the file
    // lies and from the options.
    level("campaign/first.xml", text);
    level("campaign/campaign.txt", "# file goal\nfirst.xml 3\n");
    level("other.xml", text);
    struct Case {
        std::vector<std::string> args;
        const char* goal;
    };
    // The second case shows the order of precedence: the manifest's 3 wins over --goal 7. For a
    // level outside the campaign, --goal counts, and without it the goal is 10.
    const Case cases[] = {
        {{"../Levels/campaign/first.xml"}, "3"},
        {{"../Levels/campaign/first.xml", "--goal", "7"}, "3"},
        {{"../Levels/other.xml"}, "10"},
        {{"../Levels/other.xml", "--goal", "7"}, "7"},
    };
    for (const Case& c : cases) {
        // Two seconds and one run are enough, since nothing but the goal is read from the report.
        // The options stand before the file here and after it in the other tests, and both orders
        // must work.
        std::vector<std::string> args{"playtest", "--runs", "1", "--seconds", "2", "--json"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Result r = runTool(args, bin());
        ASSERT_EQ(r.code, 0) << c.args[0] << ": " << r.err;
        EXPECT_EQ(fromJson(r.out, "d['goal']"), c.goal) << c.args[0];
    }
}

TEST_F(ToolTest, PlaytestOfALevelThatDoesNotReadFails) {
    level("broken.xml", "<CSGGroup>\n<Wall CenterX = \n");
    // Three ways of not reading: no file, a text that breaks off inside a tag, and a directory.
    // The directory exists because level() has just created it. Standard output stays empty even
    // with --json, so a script gets no half report.
    for (const char* file : {"../Levels/missing.xml", "../Levels/broken.xml", "../Levels"}) {
        const Result r = runTool({"playtest", file, "--json"}, bin());
        EXPECT_EQ(r.code, 1) << file;
        EXPECT_EQ(r.out, "") << file;
        EXPECT_NE(r.err.find(file), std::string::npos) << r.err;
    }
    // A level that reads but cannot be played still gives its report.
    level("stuck.xml", playtestFixture("start_in_wall.xml"));
    const Result stuck =
        runTool({"playtest", "../Levels/stuck.xml", "--runs", "1", "--seconds", "2"}, bin());
    // Exit code 0 says that the report was made, not that the level is good. The verdict is in the
    // text, together with 0 goals reached.
    EXPECT_EQ(stuck.code, 0) << stuck.err;
    EXPECT_NE(stuck.out.find("A level the autopilot cannot play: the snake starts in the wall"),
              std::string::npos)
        << stuck.out;
    EXPECT_NE(stuck.out.find("goal reached: 0 of 1 runs"), std::string::npos) << stuck.out;
}

TEST_F(ToolTest, HelpAndUsageErrors) {
    // Starts without a passphrase in the environment, so help has the built-in one at hand and
    // must not print it.
    const Result help = runTool({"--help"});
    EXPECT_EQ(help.code, 0);
    for (const char* command :
         {"format FILE", "check [--strict]", "info FILE", "render FILE", "playtest FILE",
          "campaign build", "campaign list", "COILQUEST_PASSPHRASE"})
        EXPECT_NE(help.out.find(command), std::string::npos) << command;
    EXPECT_EQ(help.out.find(BUILT_IN_PASSPHRASE), std::string::npos);

    // The file "a" need not exist: these command lines are to be refused before a file is opened,
    // with 2 and not with the 1 of a file that cannot be read. The empty first entry is a call
    // with no arguments.
    const std::vector<std::vector<std::string>> wrong = {{},
                                                         {"explode"},
                                                         {"format"},
                                                         {"format", "a", "b"},
                                                         {"check"},
                                                         {"check", "--lenient", "a"},
                                                         {"info"},
                                                         {"campaign"},
                                                         {"campaign", "burn"},
                                                         {"playtest"},
                                                         {"playtest", "a", "b"},
                                                         {"playtest", "a", "--runs", "0"},
                                                         {"playtest", "a", "--runs"},
                                                         {"playtest", "a", "--seconds", "x"},
                                                         {"playtest", "a", "--goal", "-3"},
                                                         {"playtest", "a", "--fast"},
                                                         {"-C"}};
    for (const auto& args : wrong) {
        const Result r = runTool(args);
        EXPECT_EQ(r.code, 2) << (args.empty() ? "" : args[0]);
        EXPECT_NE(r.err.find("coilquest_level:"), std::string::npos) << r.err;
    }
    // The command line itself is well formed, so a directory that cannot be entered gives 1,
    // unlike the bare -C above, which lacks its argument and gives 2.
    EXPECT_EQ(runTool({"-C", (root_ / "none").string(), "info", "x"}).code, 1);
}

}  // namespace
