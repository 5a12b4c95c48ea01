#pragma once

#include <memory>
#include <string>
#include <vector>

#include "DocumentTextures.h"
#include "EditCommand.h"

class CLevelMapDoc;
class TextureMapping;

// Floors and walls given a picture as one step: each surface's slot and the
// texture table before and after.
class AssignTextureCommand : public EditCommand {
public:
    static constexpr const char* kName = "Texture";

    // Gives every one of `surfaces` the picture at `path`, worked out on a
    // copy of the document's table; nothing when the table has no room for
    // a new picture (`refused` is then set) or nothing would change.
    static std::unique_ptr<AssignTextureCommand> make(CLevelMapDoc& doc,
                                                      const std::vector<TextureMapping*>& surfaces,
                                                      const std::string& path, bool* refused);

    std::string name() const override { return kName; }
    void redo() override;
    void undo() override;

private:
    struct Slot {
        TextureMapping* surface;
        int before, after;
    };
    AssignTextureCommand(CLevelMapDoc& doc, std::vector<Slot> slots, DocumentTextures before,
                         DocumentTextures after)
        : doc_(doc),
          slots_(std::move(slots)),
          before_(std::move(before)),
          after_(std::move(after)) {}
    void put(const DocumentTextures& table, bool after);

    CLevelMapDoc& doc_;
    std::vector<Slot> slots_;
    DocumentTextures before_, after_;
};
