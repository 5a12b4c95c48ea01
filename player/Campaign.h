#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One level of the campaign, 44 bytes as in "../Levels/game.dat".
struct CampaignEntry {
    char fileName[40];  // encrypted level file, zero-terminated within the field
    int32_t goal;       // normal items to eat to complete the level

    // The file name up to its terminator, never past the 40 bytes of the field.
    std::string path() const;
};
static_assert(sizeof(CampaignEntry) == 44, "a campaign record is 44 bytes");

constexpr const char* kCampaignListFile = "../Levels/game.dat";
constexpr const char* kDecryptedLevelFile = "../Levels/temp.dat";

// Every whole record of the campaign list; a missing file gives none.
std::vector<CampaignEntry> readCampaignList(const char* path);

// The campaign passphrase: COILQUEST_PASSPHRASE from the environment when
// set, else the one the program was built with.
std::string campaignPassphrase();

// Decrypts `in` (a DefaultEncryptorWithMAC container) into the plain file
// `out`. Returns false on any failure (missing file, wrong passphrase,
// damaged data, write error); what was written of `out` is then removed.
bool decryptLevelFile(const char* in, const char* out, const std::string& passphrase);
