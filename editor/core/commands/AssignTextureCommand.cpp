/*
 * Works out a texture assignment on a copy of the document's table, then switches the whole table
 * and the surfaces' slot numbers between the two states. make() leaves the document and the
 * surfaces as they are, so a refusal part way through needs no rollback. redo() and undo() share
 * put().
 */
#include "AssignTextureCommand.h"

#include "CLevelMapDoc.h"
#include "TextureMapping.h"

std::unique_ptr<AssignTextureCommand> AssignTextureCommand::make(
    CLevelMapDoc& doc, const std::vector<TextureMapping*>& surfaces, const std::string& path,
    bool* refused) {
    if (refused) *refused = false;
    DocumentTextures table = doc.textures;
    std::vector<Slot> slots;
    for (TextureMapping* surface : surfaces) {
        if (!surface) continue;
        const int before = surface->getTextureID();
        // The table's arithmetic works on the surface's slot number; the
        // surface itself gets it when the step is made.
        TextureMapping probe;
        probe.setTextureID(before);
        if (table.assign(probe, path) == DocumentTextures::Assigned::Refused) {
            if (refused) *refused = true;
            return nullptr;
        }
        slots.push_back({surface, before, probe.getTextureID()});
    }
    // Equal tables do not yet mean an empty step: a surface may still have got another slot
    // number, so the slots are compared too.
    if (table == doc.textures) {
        bool moves = false;
        for (const Slot& s : slots) moves = moves || s.before != s.after;
        if (!moves) return nullptr;
    }
    return std::unique_ptr<AssignTextureCommand>(
        new AssignTextureCommand(doc, std::move(slots), doc.textures, std::move(table)));
}

void AssignTextureCommand::put(const DocumentTextures& table, bool after) {
    // The table goes in before the slot numbers, and texturesChanged() runs last, once both belong
    // together.
    doc_.textures = table;
    for (const Slot& s : slots_) s.surface->setTextureID(after ? s.after : s.before);
    doc_.texturesChanged();
}

void AssignTextureCommand::redo() {
    put(after_, true);
}
void AssignTextureCommand::undo() {
    put(before_, false);
}
