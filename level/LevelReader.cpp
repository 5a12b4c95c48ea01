/*
 * Turns a parsed level into a node tree and finds which node lies under a window position. Loading
 * a path or a text ends in one read step, which has the root group read itself and calls back into
 * the factory to create nodes by element name. The factory keeps raw pointers to certain nodes on
 * the way, and picking later draws through one of them. Picking uses GL's selection mode and
 * restores the projection and render mode before it decodes the hits.
 */
#include "LevelReader.h"

#include <GL/glu.h>

#include <algorithm>

#include "CICubeMapNode.h"
#include "GameSettingsNode.h"
#include "Item.h"
#include "LevelFloor.h"
#include "LevelGroupNode.h"
#include "TexturesNode.h"
#include "Wall.h"
#include "XmlElement.h"
#include "XmlParser.h"

namespace {
// Ownership goes to the caller and the slot keeps a plain pointer to the same object. A second
// element of the kind replaces the pointer, though the first node may still be in the tree.
template <class T>
std::unique_ptr<CSGNode> remember(T*& slot) {
    auto node = std::make_unique<T>();
    slot = node.get();
    return node;
}
}  // namespace

std::unique_ptr<CSGNode> LevelReader::createNode(const XmlElement& element) {
    const std::string_view n = element.name;
    if (n == "GameSettingsNode") return remember(gameSettings);
    if (n == "TexturesNode") return remember(texturesNode);
    if (n == "CICubeMapNode") return remember(cubeMap);
    if (n == "LevelGroupNode") return remember(levelGroup);
    if (n == "LevelFloor") return remember(floor);
    if (n == "Wall") return std::make_unique<Wall>();
    if (n == "Item") return std::make_unique<Item>();
    return CSGNodeFactory::createNode(element);
}

// The values are matched by position, so their order must follow the fields of LevelParts. Kinds
// that were not read stay null.
LevelParts LevelReader::parts() const {
    return {&rootGroup, gameSettings, texturesNode, cubeMap, levelGroup, floor};
}

// The remembered pointers do not keep their nodes alive, so they are reset together with the
// base's state.
void LevelReader::clear() {
    CSGNodeFactory::clear();
    gameSettings = nullptr;
    texturesNode = nullptr;
    cubeMap = nullptr;
    levelGroup = nullptr;
    floor = nullptr;
}

// A failed parse returns before rootGroup is touched, with ok still false. Otherwise the old
// messages are dropped first, so the result holds the parser's diagnostics followed by those of
// this reading.
LevelLoadResult LevelReader::read(XmlParseResult parsed) {
    LevelLoadResult result;
    result.opened = parsed.opened;
    result.openError = std::move(parsed.openError);
    result.diagnostics = std::move(parsed.diagnostics);
    if (!parsed) return result;
    messages.clear();
    rootGroup.xmlRead(*parsed.root(), *this);
    result.diagnostics.insert(result.diagnostics.end(), messages.begin(), messages.end());
    result.ok = true;
    return result;
}

std::string LevelLoadResult::messageText() const {
    std::string text;
    for (const XmlDiagnostic& d : diagnostics)
        if (d.kind == XmlDiagnostic::Message || d.kind == XmlDiagnostic::Limit)
            text += d.text + "\n";
    return text;
}

std::string LevelLoadResult::echoedText() const {
    std::string text;
    for (const XmlDiagnostic& d : diagnostics) {
        // Echoed characters arrive in pieces and are joined without line breaks; a notice gets its
        // own line.
        if (d.kind == XmlDiagnostic::Echo)
            text += d.text;
        else if (d.kind == XmlDiagnostic::Notice)
            text += d.text + "\n";
    }
    return text;
}

LevelLoadResult LevelReader::load(const char* path) {
    return read(xmlParseFile(path));
}

LevelLoadResult LevelReader::loadText(std::string_view text) {
    return read(xmlParseText(text));
}

namespace {
// Counted in GLuints. A hit takes three plus one per name, so 3276 hits with two names each fit.
constexpr int kSelectBufferSize = 16384;
}  // namespace

std::vector<int> pickNearest(int x, int y, const std::function<void()>& draw) {
    // Each pick has its own buffer: GL writes into it until the render mode
    // goes back to GL_RENDER below.
    std::vector<GLuint> buffer(kSelectBufferSize);
    GLuint* const selectBuffer = buffer.data();
    glSelectBuffer(kSelectBufferSize, selectBuffer);
    glRenderMode(GL_SELECT);
    glInitNames();
    glPushName(0);

    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    GLdouble projection[16];
    glMatrixMode(GL_PROJECTION);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glPushMatrix();
    glLoadIdentity();
    // GL counts y from the bottom: y = 100 in a viewport 600 high becomes 500. The pick matrix has
    // to be multiplied in before the saved projection.
    gluPickMatrix(x, viewport[3] - y, 4, 4, viewport);
    glMultMatrixd(projection);
    glMatrixMode(GL_MODELVIEW);

    draw();

    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);

    // Leaving selection mode returns the number of hits, or a negative number when the buffer
    // overflowed; both zero and overflow give {-1}.
    const GLint hits = glRenderMode(GL_RENDER);
    if (hits <= 0) return {-1};

    std::vector<std::pair<double, std::vector<int>>> records;
    records.reserve(hits);
    size_t i = 0;
    for (GLint h = 0; h < hits && i + 3 <= kSelectBufferSize; ++h) {
        const GLuint count = selectBuffer[i];
        // The nearest depth comes scaled to the full 32-bit range; dividing brings it to 0..1. The
        // farthest depth, the third value, is skipped.
        const double depth = selectBuffer[i + 1] / 4294967295.0;
        i += 3;
        if (count > kSelectBufferSize - i) break;  // a record cut off by the buffer's end
        std::vector<int> names(selectBuffer + i, selectBuffer + i + count);
        i += count;
        records.emplace_back(depth, std::move(names));
    }
    if (records.empty()) return {-1};
    // Pairs compare by depth first, and equal depths by the smaller name path.
    return std::min_element(records.begin(), records.end())->second;
}

std::vector<int> LevelReader::pick(int x, int y, float time) {
    return pickNearest(x, y, [&] {
        if (levelGroup) levelGroup->render(time);
    });
}
