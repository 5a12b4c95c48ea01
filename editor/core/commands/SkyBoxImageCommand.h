#pragma once

#include <string>

#include "EditCommand.h"

class CICubeMapNode;

// The sky box given other pictures (its base name), as one step; the sky
// box loads them when it is next drawn.
class SkyBoxImageCommand : public EditCommand {
public:
    static constexpr const char* kName = "Sky Box Image";
    SkyBoxImageCommand(CICubeMapNode& sky, std::string before, std::string after)
        : sky_(sky), before_(std::move(before)), after_(std::move(after)) {}
    std::string name() const override { return kName; }
    void redo() override { set(after_); }
    void undo() override { set(before_); }

private:
    void set(const std::string& baseName);
    CICubeMapNode& sky_;
    std::string before_, after_;
};
