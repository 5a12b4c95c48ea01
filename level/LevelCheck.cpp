/*
 * Turns a level into a list of findings, each an error or a warning with its text and, where one
 * is known, the node it concerns. checkLoad words what the reader said while loading. checkLevel
 * surveys the nodes once and hands that survey to a row of small checks, which all append to one
 * list through Checker. No check stops the next, so one run gathers the findings of them all, in
 * the order of the calls. The findings carry node pointers into the level, so the level has to be
 * kept as long as those are followed.
 */
#include "LevelCheck.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <sstream>

#include "CICubeMapNode.h"
#include "CSGLight.h"
#include "ForEachNode.h"
#include "GameFolders.h"
#include "GameSettingsNode.h"
#include "Item.h"
#include "LevelFloor.h"
#include "LevelGroupNode.h"
#include "LevelReader.h"
#include "LevelSurvey.h"
#include "NodeNames.h"
#include "TexturesNode.h"
#include "ValueLimits.h"
#include "Wall.h"

namespace {
// More lights than OpenGL guarantees.
constexpr int kMaxLights = CSGLight::kMaxLights;
// The snake's head and tail together are this long: a shorter snake has no body.
constexpr float kHeadAndTailLength = 3.0f;

// The attribute lets the compiler compare the arguments (from the 2nd) with the format string (the
// 1st), as it does for printf. It needs this separate declaration, since GCC does not take it in
// this place on a definition. A std::string cannot go through the dots: pass its c_str().
std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string format(const char* fmt, ...) {
    char buffer[1024];
    va_list args;
    va_start(args, fmt);
    // vsnprintf never writes past the buffer: a longer message is cut to 1023 characters and still
    // ends properly.
    vsnprintf(buffer, sizeof buffer, fmt, args);
    va_end(args);
    return buffer;
}

// A short printable form of a text taken from a file.
std::string quoted(const std::string& text) {
    // At most 200 bytes are shown, each as one character or as four (\x0a), so the result has at
    // most 2 + 800 + 3 = 805 characters and leaves room for the words around it in format's
    // buffer.
    std::string out = "'";
    // The bytes are taken unsigned: a byte such as 0xe9 in a signed char would be negative, pass
    // for a control character and print as \xffffffe9.
    for (unsigned char c : text.substr(0, 200)) {
        if (c >= 32 && c < 127)
            out += char(c);
        else
            out += format("\\x%02x", c);
    }
    if (text.size() > 200) out += "...";
    return out + "'";
}

// The leading :: picks the function of the same name outside this namespace, which takes the
// number and the node apart.
std::string wallName(const LevelSurvey::Placed<Wall>& w) {
    return ::wallName(w.number, *w.node);
}
std::string itemName(const LevelSurvey::Placed<Item>& i) {
    return ::itemName(i.number, *i.node);
}

// `path` as the programs, whose bin/ is `folder`, open it (pathFrom).
bool isFile(const std::string& folder, const std::string& path) {
    if (path.empty()) return false;
    // With an error code the query does not throw on an unreadable folder or a malformed path; it
    // answers false, and the file counts as missing.
    std::error_code ec;
    return std::filesystem::is_regular_file(pathFrom(folder, path), ec);
}

// The `n`th node (from 1) of class T in document order, or nullptr.
template <class T>
const T* nthOf(const CSGGroup& root, int n) {
    const T* found = nullptr;
    forEachNodeOf<T>(root, [&](const T& node) {
        // Counts down to the wanted node: with n = 3 the first two matches make n 2 and 1 and the
        // walk goes on, the third makes it 0 and is kept. With fewer matches than n the result
        // stays nullptr.
        if (--n > 0) return NodeWalk::Continue;
        found = &node;
        return NodeWalk::Stop;
    });
    return found;
}

// Appends to the caller's list, which it only refers to, so the list must outlive it. A finding
// about the level as a whole, or about the loading, is given no node.
class Checker {
public:
    explicit Checker(std::vector<Finding>& out) : out_(out) {}
    void error(std::string m, const CSGNode* node = nullptr) {
        out_.push_back({Finding::Error, std::move(m), node});
    }
    void warning(std::string m, const CSGNode* node = nullptr) {
        out_.push_back({Finding::Warning, std::move(m), node});
    }

private:
    std::vector<Finding>& out_;
};

void checkTextureIds(const LevelParts& reader, const LevelSurvey& s, Checker& c) {
    // TextureIDs count the list from 1, and 0 is accepted as well: with 3 textures 0 to 3 pass,
    // while -1 and 4 are errors. Without a TexturesNode the count is 0 and any other ID is an
    // error.
    const int count = reader.texturesNode ? int(reader.texturesNode->textures.size()) : 0;
    auto check = [&](const std::string& what, int id, const CSGNode* node) {
        if (id < 0 || id > count)
            c.error(format("%s: TextureID %d is outside the texture list (0 to %d)", what.c_str(),
                           id, count),
                    node);
    };
    for (const LevelFloor* f : s.floors) check("LevelFloor", f->getTextureID(), f);
    for (const auto& w : s.walls) check(wallName(w), w.node->getTextureID(), w.node);
}

// Reads the game settings without testing them, so the caller must know that they exist. The floor
// may be missing; its check is then left out.
void checkSnakeStart(const LevelParts& reader, const LevelSurvey& s, Checker& c) {
    const GameSettingsNode& g = *reader.gameSettings;
    // Written as "not above" so that a length that is not a number fails too. A length of exactly
    // 3 is an error.
    if (!(g.snakeInitialLength > kHeadAndTailLength))
        c.error(format("SnakeInitialLength %g is not above %g (the length of head and tail)",
                       g.snakeInitialLength, kHeadAndTailLength),
                &g);
    for (const auto& w : s.walls) {
        // Walls outside the playing field do not stop the snake, so it may start in one. Each wall
        // in the field that the head touches gets its own error.
        if (!w.inField) continue;
        if (level_geometry::headTouchesWall(g.snakeInitialPosX, g.snakeInitialPosZ,
                                            g.snakeInitialOrientationAngle, *w.node))
            c.error(format("the snake starts inside %s: its head at (%g, %g) heading %g touches it",
                           wallName(w).c_str(), g.snakeInitialPosX, g.snakeInitialPosZ,
                           g.snakeInitialOrientationAngle),
                    w.node);
    }
    if (reader.floor &&
        level_geometry::pointOutsideFloor(g.snakeInitialPosX, g.snakeInitialPosZ, *reader.floor))
        c.warning(format("the snake starts at (%g, %g), outside the floor", g.snakeInitialPosX,
                         g.snakeInitialPosZ),
                  &g);
}

void checkFiles(const LevelParts& reader, const std::string& folder, Checker& c) {
    if (const TexturesNode* textures = reader.texturesNode) {
        const auto& names = reader.texturesNode->textures;
        // Numbers from 1, as a TextureID counts, so the author of a level can look them up
        // directly.
        std::vector<size_t> unnamed;
        for (size_t k = 0; k < names.size(); ++k) {
            if (names[k].empty())
                unnamed.push_back(k + 1);
            else if (!isFile(folder, names[k]))
                c.warning(
                    format("texture %zu: file %s does not exist", k + 1, quoted(names[k]).c_str()),
                    textures);
        }
        // One line for all unnamed entries: a cut-short list can have hundreds.
        if (!unnamed.empty()) {
            std::string list;
            // The first ten numbers are enough to find the place: 12 unnamed entries give "12
            // textures have no file name: 1, 2, ..." up to the tenth and a closing "...".
            for (size_t i = 0; i < unnamed.size() && i < 10; ++i)
                list += (i ? ", " : "") + std::to_string(unnamed[i]);
            if (unnamed.size() > 10) list += ", ...";
            c.warning(unnamed.size() == 1 ? "texture " + list + " has no file name"
                                          : format("%zu textures have no file name: %s",
                                                   unnamed.size(), list.c_str()),
                      textures);
        }
    }
    if (const CICubeMapNode* sky = reader.cubeMap) {
        if (sky->TextureBaseName.empty()) {
            c.warning("the sky box (CICubeMapNode) has no TextureBaseName", sky);
            // The face names are built on the base name, so without one six more warnings would
            // only repeat this one. Returning is possible because the sky box comes last here; a
            // check added below would be skipped.
            return;
        }
        for (int face = 0; face < 6; ++face) {
            const std::string file = sky->faceFileName(face);
            if (!isFile(folder, file))
                c.warning(format("sky box face file %s does not exist", quoted(file).c_str()), sky);
        }
    }
}

void checkPlacement(const LevelParts& reader, const LevelSurvey& s, Checker& c) {
    for (const auto& w : s.walls) {
        // Walls outside the playing field are scenery (the snake passes through them).
        if (w.inField && reader.floor && level_geometry::wallOutsideFloor(*w.node, *reader.floor))
            c.warning(wallName(w) + " lies entirely outside the floor", w.node);
    }
    for (const auto& i : s.items) {
        const int type = i.node->itemType;
        // The unknown type must be tested first, because isSpecial is false for it too. Type 30 is
        // an error naming 16 to 21; type 16, the normal item, is known and gets the warning naming
        // 17 to 21.
        if (!i.node->knownType())
            c.error(format("%s: ItemTypeID %d is not an item type (%s): the item never "
                           "comes into play",
                           itemName(i).c_str(), type, itemKindIds(false)),
                    i.node);
        else if (!i.node->isSpecial())
            c.warning(format("%s: ItemTypeID %d is not a special item type (%s)",
                             itemName(i).c_str(), type, itemKindIds(true)),
                      i.node);
        // Independent of the type: one item can get a finding for each. The floor is compared only
        // for items in the field, as the others stay out of play wherever they lie.
        if (!i.inField)
            c.warning(itemName(i) + " is not inside the LevelGroupNode: it never comes into play",
                      i.node);
        else if (reader.floor && level_geometry::itemOutsideFloor(*i.node, *reader.floor))
            c.warning(itemName(i) + " lies entirely outside the floor", i.node);
    }
}

// Numbers the programs cannot honour in a level made in memory (a level read
// from a file has them brought into range by the reader, which says so).
void checkLimits(const LevelParts& reader, const LevelSurvey& s, Checker& c) {
    // The survey and the limits use different number types; all are compared as double, which
    // holds an int or a float exactly.
    auto check = [&](const std::string& what, const ValueLimit& limit, const char* name, double v,
                     const CSGNode* node) {
        if (!limit.contains(v)) c.error(what + ": " + limit.describe(name, v), node);
    };
    if (const GameSettingsNode* g = reader.gameSettings) {
        const char* what = "GameSettingsNode";
        check(what, limits::kNormalItems, "NormalItemsNumber", g->normalItemsNumber, g);
        check(what, limits::kInitialLength, "SnakeInitialLength", g->snakeInitialLength, g);
        check(what, limits::kInitialVelocity, "SnakeInitialVelocity", g->snakeInitialVelocity, g);
        check(what, limits::kTurningAngle, "SnakeTurningAngle", g->snakeTurningAngle, g);
    }
    if (const LevelFloor* f = reader.floor) {
        check("LevelFloor", limits::kFloorSize, "Width", f->Width, f);
        check("LevelFloor", limits::kFloorSize, "Heigth", f->Heigth, f);
    }
    for (const auto& w : s.walls) {
        check(wallName(w), limits::kWallSize, "Width", w.node->width, w.node);
        check(wallName(w), limits::kWallSize, "Depth", w.node->depth, w.node);
    }
}

// Findings of repeated one-of-a-kind elements and of lights point at the
// first node the programs pass over.
void checkCounts(const LevelParts& reader, const LevelSurvey& s, Checker& c) {
    const CSGGroup& root = *reader.root;
    // The first light too many is number kMaxLights + 1 in document order, and the warning points
    // at that one.
    if (s.lights > kMaxLights)
        c.warning(format("%d lights: OpenGL provides only %d, the lights after the %dth do nothing",
                         s.lights, kMaxLights, kMaxLights),
                  nthOf<CSGLight>(root, kMaxLights + 1));
    // Since the last element of a kind is the one in use, the first is one that is passed over as
    // soon as the count is above 1. With three of a kind there is still one warning, on the first.
    const struct {
        int count;
        const char* name;
        const CSGNode* first;
    } singletons[] = {
        {s.gameSettingsNodes, "GameSettingsNode", nthOf<GameSettingsNode>(root, 1)},
        {s.texturesNodes, "TexturesNode", nthOf<TexturesNode>(root, 1)},
        {s.cubeMapNodes, "CICubeMapNode", nthOf<CICubeMapNode>(root, 1)},
        {s.levelGroupNodes, "LevelGroupNode", nthOf<LevelGroupNode>(root, 1)},
        {int(s.floors.size()), "LevelFloor", s.floors.empty() ? nullptr : s.floors.front()},
    };
    for (const auto& [count, name, first] : singletons)
        if (count > 1)
            c.warning(format("%d %s elements: the programs use the last one", count, name), first);
}

// Lines of a text, without their line ends.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // A text with Windows line ends leaves a carriage return before each break. It is removed
        // before the test for empty lines, so that a blank line does not become a finding without
        // words.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) out.push_back(line);
    }
    return out;
}
}  // namespace

// Goes by how far the loading got: a file that did not open gives one error, one that could not be
// read gives an error for each line of the messages, and one that was read has its diagnostics
// sorted by kind.
std::vector<Finding> checkLoad(const LevelLoadResult& load) {
    std::vector<Finding> findings;
    Checker c(findings);
    if (!load.opened) {
        c.error("cannot be opened: " + load.openError);
        return findings;
    }
    const std::string messages = load.messageText(), skipped = load.echoedText();
    if (!load.ok) {
        for (const std::string& m : lines(messages)) c.error(m);
        return findings;
    }
    // The reader read the file but said something: a number it had to bring
    // into the range the programs honour is an error, anything else a warning.
    for (const XmlDiagnostic& d : load.diagnostics) {
        // A limit's text stays one finding, while a message may hold several lines and becomes a
        // warning for each. Other kinds add nothing here; the skipped characters follow below in
        // one warning.
        if (d.kind == XmlDiagnostic::Limit)
            c.error(d.text);
        else if (d.kind == XmlDiagnostic::Message)
            for (const std::string& m : lines(d.text)) c.warning(m);
    }
    if (!skipped.empty())
        c.warning("characters skipped inside a tag or comment: " + quoted(skipped));
    return findings;
}

std::vector<Finding> checkLevel(const LevelReader& reader, const std::string& folder) {
    return checkLevel(reader.parts(), folder);
}

// Missing parts are reported here, once, and the checks after it leave out what depends on them.
// The root is the exception: checkCounts follows it untested, so the parts must have one.
std::vector<Finding> checkLevel(const LevelParts& reader, const std::string& folder) {
    std::vector<Finding> findings;
    Checker c(findings);
    const LevelSurvey s = surveyLevel(reader);
    if (!reader.gameSettings) c.error("no GameSettingsNode");
    if (!reader.texturesNode) c.error("no TexturesNode");
    if (!reader.levelGroup) c.error("no LevelGroupNode");
    if (!reader.floor)
        c.error("no LevelFloor");
    else if (reader.floor->Width <= 0 || reader.floor->Heigth <= 0)
        c.error(format("the floor is %d x %d: the game cuts away everything outside it",
                       reader.floor->Width, reader.floor->Heigth),
                reader.floor);

    checkTextureIds(reader, s, c);
    if (reader.gameSettings) checkSnakeStart(reader, s, c);
    checkFiles(reader, folder, c);
    checkPlacement(reader, s, c);
    checkCounts(reader, s, c);
    checkLimits(reader, s, c);
    return findings;
}

// Warnings alone do not count, and an empty list has no errors.
bool hasErrors(const std::vector<Finding>& findings) {
    for (const Finding& f : findings)
        if (f.severity == Finding::Error) return true;
    return false;
}
