#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One record of the campaign list (44 bytes in the file): the encrypted level
// file's path relative to the game's working directory, NUL-terminated within
// 40 bytes, and the goal as a signed 32-bit little-endian integer.
struct CampaignEntry {
    static constexpr size_t kNameBytes = 40;
    static constexpr size_t kRecordBytes = 44;
    std::string fileName;
    int32_t goal = 0;
    bool terminated = true;  // read back: a NUL ended the name within its 40 bytes
};

// The passphrase the campaign is encrypted with: COILQUEST_PASSPHRASE from
// the environment when set (as the game reads it), else the one built in.
std::string campaignPassphrase();

// Encrypts / decrypts with Crypto++'s DefaultEncryptorWithMAC container.
// On failure they return false with a reason in `error` (never the passphrase).
bool encryptLevelFile(const std::string& plainPath, const std::string& encryptedPath,
                      const std::string& passphrase, std::string& error);
bool decryptLevelFile(const std::string& encryptedPath, const std::string& passphrase,
                      std::string& plain, std::string& error);

// The campaign list file: whole records only; `trailingBytes` is what a
// partial record at the end held.
bool readCampaignList(const std::string& path, std::vector<CampaignEntry>& entries,
                      size_t& trailingBytes, std::string& error);
std::string encodeCampaignList(const std::vector<CampaignEntry>& entries);

// `coilquest_level campaign build ...` and `campaign list ...`: exit codes.
int campaignBuild(const std::vector<std::string>& args);
int campaignList(const std::vector<std::string>& args);
