/*
 * Turns a loaded level into a list of findings. A level that could not be opened or parsed yields
 * errors at once and goes no further. Otherwise the tree is surveyed once, and that survey is
 * shared by the checks of texture ids, snake start, placement and counts, while the file check
 * reads the tree directly. They append to one list through a Checker, so findings appear in the
 * order in which the checks run.
 */
#include "LevelCheck.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <sstream>

#include "CICubeMapNode.h"
#include "GameSettingsNode.h"
#include "Item.h"
#include "LevelFile.h"
#include "LevelFloor.h"
#include "LevelSurvey.h"
#include "TexturesNode.h"
#include "Wall.h"

namespace {
// More lights than OpenGL guarantees.
constexpr int kMaxLights = 8;
// The snake's head and tail together are this long: a shorter snake has no body.
constexpr float kHeadAndTailLength = 3.0f;

// The attribute lets the compiler check the arguments against the format. It sits on a separate
// declaration because GCC does not accept it in this place on a definition.
std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string format(const char* fmt, ...) {
    // Longer results are cut to 1023 characters. A quoted text needs at most 805 (200 bytes of
    // four characters each, two quotes and three dots), so it fits with the messages around it.
    char buffer[1024];
    va_list args;
    va_start(args, fmt);
    vsnprintf(buffer, sizeof buffer, fmt, args);
    va_end(args);
    return buffer;
}

// A short printable form of a text taken from a file.
std::string quoted(const std::string& text) {
    std::string out = "'";
    // Unsigned, so that bytes from 128 up are not negative, which would print them as \xffffff..
    // instead of two digits. A tab comes out as \x09.
    for (unsigned char c : text.substr(0, 200)) {
        if (c >= 32 && c < 127)
            out += char(c);
        else
            out += format("\\x%02x", c);
    }
    if (text.size() > 200) out += "...";
    return out + "'";
}

std::string wallName(const LevelSurvey::Placed<Wall>& w) {
    return format("Wall %d (centre %g, %g)", w.number, w.node->x, w.node->z);
}
std::string itemName(const LevelSurvey::Placed<Item>& i) {
    return format("Item %d (type %d at %g, %g)", i.number, i.node->itemType, i.node->x, i.node->z);
}

// The error_code form keeps an unreadable path from throwing; it counts as no file, as does a
// directory.
bool isFile(const std::string& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

// Appends to the caller's list, which must outlive the Checker.
class Checker {
public:
    explicit Checker(std::vector<Finding>& out) : out_(out) {}
    void error(std::string m) { out_.push_back({Finding::Error, std::move(m)}); }
    void warning(std::string m) { out_.push_back({Finding::Warning, std::move(m)}); }

private:
    std::vector<Finding>& out_;
};

// The upper bound is the count itself, not one less: with three textures, 0 to 3 pass while -1 and
// 4 are errors. Without a TexturesNode the count is 0 and only id 0 passes.
void checkTextureIds(const LevelReader& reader, const LevelSurvey& s, Checker& c) {
    const int count = reader.texturesNode ? int(reader.texturesNode->textures.size()) : 0;
    auto check = [&](const std::string& what, int id) {
        if (id < 0 || id > count)
            c.error(format("%s: TextureID %d is outside the texture list (0 to %d)", what.c_str(),
                           id, count));
    };
    for (const LevelFloor* f : s.floors) check("LevelFloor", f->getTextureID());
    for (const auto& w : s.walls) check(wallName(w), w.node->getTextureID());
}

// Needs reader.gameSettings to be set, as it is dereferenced untested; checkLevel makes sure of
// that.
void checkSnakeStart(const LevelReader& reader, const LevelSurvey& s, Checker& c) {
    const GameSettingsNode& g = *reader.gameSettings;
    // Written as a negated comparison so that a NaN length fails as well. A length of exactly 3 is
    // an error, 3.5 is not.
    if (!(g.snakeInitialLength > kHeadAndTailLength))
        c.error(format("SnakeInitialLength %g is not above %g (the length of head and tail)",
                       g.snakeInitialLength, kHeadAndTailLength));
    for (const auto& w : s.walls) {
        if (!w.inField) continue;
        if (level_geometry::headTouchesWall(g.snakeInitialPosX, g.snakeInitialPosZ,
                                            g.snakeInitialOrientationAngle, *w.node))
            c.error(format("the snake starts inside %s: its head at (%g, %g) heading %g touches it",
                           wallName(w).c_str(), g.snakeInitialPosX, g.snakeInitialPosZ,
                           g.snakeInitialOrientationAngle));
    }
    // Starting off the floor is only a warning, unlike starting in a wall. Without a floor there
    // is nothing to compare with, and checkLevel reports the missing floor itself.
    if (reader.floor &&
        level_geometry::pointOutsideFloor(g.snakeInitialPosX, g.snakeInitialPosZ, *reader.floor))
        c.warning(format("the snake starts at (%g, %g), outside the floor", g.snakeInitialPosX,
                         g.snakeInitialPosZ));
}

// Missing files give warnings only, so a level can pass as playable on a machine that lacks its
// images.
void checkFiles(const LevelReader& reader, Checker& c) {
    if (reader.texturesNode) {
        const auto& names = reader.texturesNode->textures;
        // Numbers counted from 1, as in the message for a missing file, so that both point to the
        // same entry.
        std::vector<size_t> unnamed;
        for (size_t k = 0; k < names.size(); ++k) {
            if (names[k].empty())
                unnamed.push_back(k + 1);
            else if (!isFile(names[k]))
                c.warning(
                    format("texture %zu: file %s does not exist", k + 1, quoted(names[k]).c_str()));
        }
        // One line for all unnamed entries: a cut-short list can have hundreds.
        if (!unnamed.empty()) {
            std::string list;
            // Names at most ten entries: with 12 unnamed textures the first ten numbers appear,
            // followed by ", ...", while the message still gives the full count of 12.
            for (size_t i = 0; i < unnamed.size() && i < 10; ++i)
                list += (i ? ", " : "") + std::to_string(unnamed[i]);
            if (unnamed.size() > 10) list += ", ...";
            c.warning(unnamed.size() == 1 ? "texture " + list + " has no file name"
                                          : format("%zu textures have no file name: %s",
                                                   unnamed.size(), list.c_str()));
        }
    }
    if (reader.cubeMap) {
        if (reader.cubeMap->TextureBaseName.empty()) {
            c.warning("the sky box (CICubeMapNode) has no TextureBaseName");
            // Without a base name, testing the faces would only add up to six warnings with the
            // same cause.
            return;
        }
        for (int face = 0; face < 6; ++face) {
            const std::string file = reader.cubeMap->faceFileName(face);
            if (!isFile(file))
                c.warning(format("sky box face file %s does not exist", quoted(file).c_str()));
        }
    }
}

void checkPlacement(const LevelReader& reader, const LevelSurvey& s, Checker& c) {
    for (const auto& w : s.walls) {
        // Walls outside the playing field are scenery (the snake passes through them).
        if (w.inField && reader.floor && level_geometry::wallOutsideFloor(*w.node, *reader.floor))
            c.warning(wallName(w) + " lies entirely outside the floor");
    }
    for (const auto& i : s.items) {
        const int type = i.node->itemType;
        // The bounds are the first and last special item types; by the range in the message, 16
        // and 22 are both reported.
        if (type < ITEM_LIFE_EXTRA || type > ITEM_DECREASE_SPEED)
            c.warning(format("%s: ItemTypeID %d is not a special item type (17 to 21)",
                             itemName(i).c_str(), type));
        // An item outside the group gets this one warning; its position on the floor matters only
        // if it comes into play.
        if (!i.inField)
            c.warning(itemName(i) + " is not inside the LevelGroupNode: it never comes into play");
        else if (reader.floor && level_geometry::itemOutsideFloor(*i.node, *reader.floor))
            c.warning(itemName(i) + " lies entirely outside the floor");
    }
}

// Eight lights pass and nine give a warning.
void checkCounts(const LevelSurvey& s, Checker& c) {
    if (s.lights > kMaxLights)
        c.warning(format("%d lights: OpenGL provides only %d, the lights after the %dth do nothing",
                         s.lights, kMaxLights, kMaxLights));
    const std::pair<int, const char*> singletons[] = {{s.gameSettingsNodes, "GameSettingsNode"},
                                                      {s.texturesNodes, "TexturesNode"},
                                                      {s.cubeMapNodes, "CICubeMapNode"},
                                                      {s.levelGroupNodes, "LevelGroupNode"},
                                                      {int(s.floors.size()), "LevelFloor"}};
    // A count of 0 is passed over here, since checkLevel reports the absence of the nodes a level
    // needs.
    for (const auto& [count, name] : singletons)
        if (count > 1)
            c.warning(format("%d %s elements: the programs use the last one", count, name));
}

// Lines of a text, without their line ends.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // getline leaves the '\r' of a CRLF line end in place. Removing it first lets the next
        // test drop blank lines too: "a\r\n\r\nb" gives "a" and "b".
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) out.push_back(line);
    }
    return out;
}
}  // namespace

// The same parser messages count as errors when no tree came out and as warnings when one did.
std::vector<Finding> checkLevel(const LoadedLevel& level) {
    std::vector<Finding> findings;
    Checker c(findings);
    if (!level.opened) {
        c.error("cannot be opened: " + level.openError);
        return findings;
    }
    if (!level.reader) {
        const std::vector<std::string> messages = lines(level.parserMessages);
        // The parser can fail without a message. Without this fallback the list would be empty,
        // and callers that look for errors would take the level for playable.
        if (messages.empty())
            c.error("cannot be parsed: an end tag names another element than its start tag");
        for (const std::string& m : messages) c.error(m);
        return findings;
    }
    // The reader read the file but said something (e.g. a texture list cut short).
    for (const std::string& m : lines(level.parserMessages)) c.warning(m);
    if (!level.skippedCharacters.empty())
        c.warning("characters skipped inside a tag or comment: " + quoted(level.skippedCharacters));

    const LevelReader& reader = *level.reader;
    // Taken only after the reader is known to exist, because the survey walks its tree.
    const LevelSurvey s = surveyLevel(reader);
    // A missing node does not end the check: the steps below test for the nodes they use, so one
    // run reports as much as it can.
    if (!reader.gameSettings) c.error("no GameSettingsNode");
    if (!reader.texturesNode) c.error("no TexturesNode");
    if (!reader.levelGroup) c.error("no LevelGroupNode");
    // One side of 0 or less is enough for the error, as such a floor has no area.
    if (!reader.floor)
        c.error("no LevelFloor");
    else if (reader.floor->Width <= 0 || reader.floor->Heigth <= 0)
        c.error(format("the floor is %d x %d: the game cuts away everything outside it",
                       reader.floor->Width, reader.floor->Heigth));

    checkTextureIds(reader, s, c);
    if (reader.gameSettings) checkSnakeStart(reader, s, c);
    checkFiles(reader, c);
    checkPlacement(reader, s, c);
    checkCounts(s, c);
    return findings;
}

// An empty list, or one with warnings only, gives false.
bool hasErrors(const std::vector<Finding>& findings) {
    for (const Finding& f : findings)
        if (f.severity == Finding::Error) return true;
    return false;
}
