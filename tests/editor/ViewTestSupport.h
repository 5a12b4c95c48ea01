#pragma once

// What the tests of the OpenGL panes share: a document with a new level over
// a fake host, one offscreen context the panes draw into, and a scratch game
// folder whose bin/ is the working folder while a test runs, so that the
// panes find "../data/..." pictures made by the test.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "CLevelMapDoc.h"
#include "FakeEditor.h"
#include "ImageLibrary.h"
#include "OffscreenGL.h"

class ScratchGameFolder {
public:
    ScratchGameFolder() {
        namespace fs = std::filesystem;
        root_ = fs::temp_directory_path() /
                ("cq_views_" + std::to_string(getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_ / "bin");
        previous_ = fs::current_path();
        fs::current_path(root_ / "bin");
    }
    ~ScratchGameFolder() {
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(root_);
    }
    ScratchGameFolder(const ScratchGameFolder&) = delete;
    ScratchGameFolder& operator=(const ScratchGameFolder&) = delete;

    // A 4 x 4 picture of one colour at `path` (relative to bin/), in the
    // format its extension names.
    static bool picture(const std::string& path, unsigned char r, unsigned char g,
                        unsigned char b) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        Image image;
        image.width = image.height = 4;
        image.channels = 3;
        for (int i = 0; i < 16; ++i) image.pixels.insert(image.pixels.end(), {r, g, b});
        return saveImage(path, image);
    }

private:
    std::filesystem::path root_, previous_;
};

class ViewTest : public ::testing::Test {
protected:
    explicit ViewTest(int width = 320, int height = 320) : gl(width, height) {}
    void SetUp() override {
        ASSERT_TRUE(gl.ok());
        ASSERT_TRUE(doc.OnNewDocument());
    }

    ScratchGameFolder folder;
    OffscreenContext gl;
    FakeHost host;
    CLevelMapDoc doc{host};
};

// A view test on the game's own levels: the source tree's bin/ is the working
// folder, as when the editor is started there.
class BundledLevelTest : public ViewTest {
protected:
    void SetUp() override {
        std::filesystem::current_path(std::string(COILQUEST_SOURCE_DIR) + "/bin");
        ViewTest::SetUp();
    }
    // Opens ../Levels/`name`, which must read back as the file's own bytes.
    void open(const std::string& name) {
        path = "../Levels/" + name;
        ASSERT_TRUE(doc.OnOpenDocument(path));
        original = fileText(path);
        ASSERT_EQ(doc.levelText(), original) << name;
    }
    static std::string fileText(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    std::string path, original;  // of the level opened last
};
