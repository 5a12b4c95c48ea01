#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The campaign's files: the campaign list of 44-byte records, and levels
// encrypted with the campaign passphrase in Crypto++'s
// DefaultEncryptorWithMAC container. The game, the level tool and the tests
// read and write them with these functions only.

// One record of the campaign list (44 bytes in the file): the encrypted level
// file's path relative to the game's bin/ (GameFolders::inLevel), NUL-terminated within
// 40 bytes, and the goal (normal items to eat to complete the level) as a
// signed 32-bit little-endian integer.
struct CampaignEntry {
    static constexpr size_t kNameBytes = 40;
    static constexpr size_t kRecordBytes = 44;
    std::string fileName;  // up to its terminator, never past the 40 bytes of the field
    int32_t goal = 0;
    bool terminated = true;  // read back: a NUL ended the name within its 40 bytes
};

// A campaign list as read: its whole records, and how many bytes a partial
// record at the end held (they are not read).
struct CampaignList {
    std::vector<CampaignEntry> entries;
    size_t trailingBytes = 0;
    bool ok = true;     // false: the file could not be read (entries is empty)
    std::string error;  // why it could not be read

    explicit operator bool() const { return ok; }
};

CampaignList decodeCampaignList(std::string_view bytes);
CampaignList readCampaignList(const std::string& path);
// The records of `entries`: each name NUL-padded to 40 bytes (a name of 40
// bytes or more is cut to the field and has no terminator), then the goal.
std::string encodeCampaignList(const std::vector<CampaignEntry>& entries);

// The passphrase the campaign is encrypted with: COILQUEST_PASSPHRASE from
// the environment when set, else the one the programs were built with.
std::string campaignPassphrase();

// The encrypted form of a plain level.
std::string encryptLevel(std::string_view plain, const std::string& passphrase);
// Encrypts the file `plainPath` into `encryptedPath`, written through a
// temporary file beside it. False with a reason in `error` (never the
// passphrase); `encryptedPath` is then left as it was.
bool encryptLevelFile(const std::string& plainPath, const std::string& encryptedPath,
                      const std::string& passphrase, std::string& error);
// Decrypts the file `encryptedPath` into `plain`. False with a reason in
// `error` (a missing file, a wrong passphrase, damaged data; never the
// passphrase).
bool decryptLevelFile(const std::string& encryptedPath, const std::string& passphrase,
                      std::string& plain, std::string& error);
