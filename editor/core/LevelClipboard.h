#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

class CSGNode;
class PlacedNode;
class DocumentTextures;

// Walls, items, decorations and lights on the desktop's clipboard, as the
// text of a level file that holds just them and the pictures their walls
// use: another editor window, or a text editor, reads it like any level.
// Decorations come as groups before the playing field, lights inside it.
namespace levelclipboard {

// The longest text read as copied walls and items: many times a copy of a
// whole large level.
constexpr size_t kMaxFragmentBytes = 16 << 20;

// The level-file text of `nodes` (walls and items; others are left out) and
// `treeNodes` (decoration groups and lights; others are left out). A wall's
// TextureID, in a decoration too, numbers the fragment's own texture list,
// made from the slots of `textures`; slot 0 stays 0.
std::string fragmentText(const std::vector<const PlacedNode*>& nodes,
                         const DocumentTextures& textures,
                         const std::vector<const CSGNode*>& treeNodes = {});

// A copy of a decoration group or a light as a new node, through its own
// file text (so the copy holds exactly what would be saved); its walls are
// to be given their GL objects. Nothing for any other node.
std::unique_ptr<CSGNode> copyOfTreeNode(const CSGNode& node);

// A copy of a wall or an item as a new node: not selected, a wall's GL
// objects to be given. The one copy of them that Copy and Duplicate make, so
// a field of theirs goes with every copy. Nothing for any other node.
std::unique_ptr<PlacedNode> copyOfNode(const PlacedNode& node);

// The texture slots the walls of `node` (itself or inside it) refer to.
std::vector<int> wallSlots(CSGNode& node);

// The walls and items read back from level-file text, each wall with the
// picture it names (empty: the fallback picture, slot 0), and the
// decorations and lights, each with the pictures of its walls in the order
// of the tree. What a decoration may hold is kept: transforms, walls,
// lights and plain groups a few deep; anything else is left out.
struct Fragment {
    std::vector<std::unique_ptr<PlacedNode>> nodes;
    std::vector<std::string> pictures;  // one per node; empty for items and slot 0
    std::vector<std::unique_ptr<CSGNode>> treeNodes;
    std::vector<std::vector<std::string>> treePictures;  // one list per tree node
};

// How deep plain groups inside a pasted decoration may nest.
constexpr int kMaxDecorationDepth = 8;

// Reads level-file text; nothing when it is not a level file or holds no
// wall, item, decoration or light (`why` then says which).
std::optional<Fragment> readFragment(const std::string& text, std::string* why = nullptr);

// Whether the text is one readFragment takes (for enabling Paste).
bool isFragment(const std::string& text);

}  // namespace levelclipboard
