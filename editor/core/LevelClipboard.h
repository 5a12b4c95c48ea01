#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

class PlacedNode;
class DocumentTextures;

// Walls and items on the desktop's clipboard, as the text of a level file
// that holds just them and the pictures their walls use: another editor
// window, or a text editor, reads it like any level.
namespace levelclipboard {

// The longest text read as copied walls and items: many times a copy of a
// whole large level.
constexpr size_t kMaxFragmentBytes = 16 << 20;

// The level-file text of `nodes` (walls and items; others are left out). A
// wall's TextureID numbers the fragment's own texture list, made from the
// slots of `textures`; slot 0 stays 0.
std::string fragmentText(const std::vector<const PlacedNode*>& nodes,
                         const DocumentTextures& textures);

// The walls and items read back from level-file text, each wall with the
// picture it names (empty: the fallback picture, slot 0).
struct Fragment {
    std::vector<std::unique_ptr<PlacedNode>> nodes;
    std::vector<std::string> pictures;  // one per node; empty for items and slot 0
};

// Reads level-file text; nothing when it is not a level file or holds no
// wall or item (`why` then says which).
std::optional<Fragment> readFragment(const std::string& text, std::string* why = nullptr);

// Whether the text is one readFragment takes (for enabling Paste).
bool isFragment(const std::string& text);

}  // namespace levelclipboard
