// The campaign codec: the 44-byte records of the campaign list and the
// encrypted level files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "AtomicFile.h"
#include "CampaignCodec.h"
#include "TempFolder.h"

namespace fs = std::filesystem;

namespace {
// Binary mode keeps the bytes exactly as stored. A file that cannot be opened reads as an empty
// string, not as a failure.
std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
// Replaces whatever the file held. The stream is a temporary, so it is flushed and closed when the
// statement ends, and the code under test can read the file straight away.
void writeAll(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
}

using CampaignFilesTest = TempFolderTest;
}  // namespace

TEST(CampaignRecords, FortyFourBytesEachAndBackAgain) {
    // One name fills the 40-byte field exactly and leaves no room for a NUL; the other is five
    // bytes too long and gets cut.
    const std::string full(40, 'n'), longer(45, 'm');
    const std::string bytes =
        encodeCampaignList({{"../Levels/a.dat", 10}, {full, -2}, {longer, 1 << 24}});
    ASSERT_EQ(bytes.size(), 3 * 44u);
    // The name NUL-padded to 40 bytes, then the goal little-endian.
    EXPECT_EQ(bytes.substr(0, 44), std::string("../Levels/a.dat") + std::string(25, '\0') +
                                       std::string("\x0a\x00\x00\x00", 4));
    // -2 in two's complement is 0xfffffffe, lowest byte first. With no zero byte in it, a plain
    // literal will do; the other goals need an explicit length.
    EXPECT_EQ(bytes.substr(44 + 40, 4), "\xfe\xff\xff\xff");
    // The third record starts at 2 * 44 = 88. 1 << 24 is 0x01000000, so only the last of its four
    // goal bytes is set, which pins the byte order.
    EXPECT_EQ(bytes.substr(88, 44), std::string(40, 'm') + std::string("\x00\x00\x00\x01", 4));

    // 3 * 44 + 4 bytes: the four left over make no entry of their own and are only counted.
    const CampaignList list = decodeCampaignList(bytes + "tail");
    ASSERT_EQ(list.entries.size(), 3u);
    EXPECT_EQ(list.trailingBytes, 4u);
    // `terminated` tells whether a NUL ended the name inside its field: true for the 15-character
    // name, false for the two that fill all 40 bytes. The cut name comes back with 40 of its 45
    // letters.
    const struct {
        std::string name;
        int goal;
        bool terminated;
    } expected[] = {
        {"../Levels/a.dat", 10, true}, {full, -2, false}, {std::string(40, 'm'), 1 << 24, false}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(list.entries[i].fileName, expected[i].name) << i;
        EXPECT_EQ(list.entries[i].goal, expected[i].goal) << i;
        EXPECT_EQ(list.entries[i].terminated, expected[i].terminated) << i;
    }
    // One byte short of a record gives no entry at all.
    EXPECT_TRUE(decodeCampaignList(std::string(43, 'x')).entries.empty());
}

TEST_F(CampaignFilesTest, ListFilesThatCannotBeRead) {
    EXPECT_FALSE(readCampaignList((dir_ / "none.dat").string()));
    // A folder is told apart from a file by its own error text.
    const CampaignList folder = readCampaignList(dir_.string());
    EXPECT_FALSE(folder);
    EXPECT_EQ(folder.error, "is a directory");
    writeAll(dir_ / "game.dat", encodeCampaignList({{"x.dat", 3}}));
    const CampaignList read = readCampaignList((dir_ / "game.dat").string());
    ASSERT_TRUE(read);
    ASSERT_EQ(read.entries.size(), 1u);
    EXPECT_EQ(read.entries[0].goal, 3);
}

TEST_F(CampaignFilesTest, DecryptionGivesThePlainLevelOrSaysWhy) {
    const std::string plain = "<CSGGroup>\n</CSGGroup>\n";
    const std::string good = encryptLevel(plain, "abcdefgh");
    EXPECT_EQ(good.find("CSGGroup"), std::string::npos);
    std::string flipped = good;
    // Changes one bit in the middle and keeps the length. The right passphrase is still
    // recognised, so the damage has to be reported by the MAC check.
    flipped[flipped.size() / 2] ^= 0x20;
    const struct {
        const char* name;
        const std::string* bytes;  // nullptr: no file
        const char* passphrase;
        const char* error;  // nullptr: decrypts to `plain`
    } cases[] = {
        {"right passphrase", &good, "abcdefgh", nullptr},
        {"wrong passphrase", &good, "hgfedcba", "wrong passphrase (or not an encrypted level)"},
        {"flipped byte", &flipped, "abcdefgh", "the file is damaged (MAC check failed)"},
        {"plain text", &plain, "abcdefgh", "wrong passphrase (or not an encrypted level)"},
        {"missing file", nullptr, "abcdefgh", "the file does not exist"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = dir_ / "level.dat";
        // Without this the "missing file" case would find the bytes of the case before it.
        // Removing a file that isn't there is no error, so the first pass is fine too.
        fs::remove(file);
        if (c.bytes) writeAll(file, *c.bytes);
        // Starts non-empty to show that a failed decryption clears the output instead of leaving
        // old text in it.
        std::string out = "stale", error;
        const bool ok = decryptLevelFile(file.string(), c.passphrase, out, error);
        EXPECT_EQ(ok, c.error == nullptr);
        EXPECT_EQ(out, ok ? plain : "");
        if (c.error) {
            EXPECT_EQ(error, c.error);
        }
    }
    // A file cut anywhere short does not decrypt.
    for (size_t n : {size_t(0), size_t(10), good.size() / 2, good.size() - 1}) {
        writeAll(dir_ / "cut.dat", good.substr(0, n));
        std::string out, error;
        EXPECT_FALSE(decryptLevelFile((dir_ / "cut.dat").string(), "abcdefgh", out, error)) << n;
        EXPECT_FALSE(error.empty()) << n;
    }
}

TEST_F(CampaignFilesTest, EncryptingAFileReplacesTheTargetOnlyWhenItSucceeds) {
    writeAll(dir_ / "level.xml", "<CSGGroup>\n</CSGGroup>\n");
    // An existing target, so that success has to replace its content.
    writeAll(dir_ / "level.dat", "old");
    std::string error, plain;
    ASSERT_TRUE(encryptLevelFile((dir_ / "level.xml").string(), (dir_ / "level.dat").string(),
                                 "abcdefgh", error))
        << error;
    ASSERT_TRUE(decryptLevelFile((dir_ / "level.dat").string(), "abcdefgh", plain, error));
    EXPECT_EQ(plain, "<CSGGroup>\n</CSGGroup>\n");

    // The encrypted bytes from the successful run; the failed run below must leave them untouched.
    const std::string before = readAll(dir_ / "level.dat");
    EXPECT_FALSE(encryptLevelFile((dir_ / "missing.xml").string(), (dir_ / "level.dat").string(),
                                  "abcdefgh", error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(readAll(dir_ / "level.dat"), before);
    // Just level.xml and level.dat: a leftover temporary file would make it three.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 2);
}

// Every file the programs write goes through one writer: whole or not at all.
TEST_F(CampaignFilesTest, FilesAreWrittenWholeOrNotAtAll) {
    // Sorted because a directory is iterated in no specified order.
    auto entries = [&] {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    };
    std::string error;
    const std::string file = (dir_ / "scores.dat").string();
    ASSERT_TRUE(writeFileAtomically(file, "first", error)) << error;
    EXPECT_EQ(readAll(file), "first");
    // A replaced file keeps its permissions.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    // The length is given because the content has a NUL inside (6 + 1 + 4 = 11 bytes); a plain
    // literal would end at "second".
    ASSERT_TRUE(writeFileAtomically(file, std::string("second\0line", 11), error)) << error;
    EXPECT_EQ(readAll(file), std::string("second\0line", 11));
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    // The whole folder is compared, so any helper file left by the two writes would show.
    EXPECT_EQ(entries(), std::vector<std::string>{"scores.dat"});
    // A name that cannot be replaced (a folder) fails with the reason and
    // leaves nothing behind.
    fs::create_directory(dir_ / "taken");
    EXPECT_FALSE(writeFileAtomically((dir_ / "taken").string(), "x", error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(fs::is_directory(dir_ / "taken"));
    EXPECT_EQ(entries(), (std::vector<std::string>{"scores.dat", "taken"}));
    // A folder that does not exist.
    EXPECT_FALSE(writeFileAtomically((dir_ / "none" / "f").string(), "x", error));
    // `error` still holds the text of the failure above, so an exact match also shows that each
    // failure sets its own reason.
    EXPECT_EQ(error, std::strerror(ENOENT));
}
