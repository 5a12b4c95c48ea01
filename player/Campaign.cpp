/*
 * Reads the campaign's fixed-size level records, picks the passphrase and decrypts a level
 * container into a plain file.
 */
#include "Campaign.h"

#include <cryptopp/default.h>
#include <cryptopp/files.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#ifndef COILQUEST_DEFAULT_PASSPHRASE
#define COILQUEST_DEFAULT_PASSPHRASE ""
#endif

std::string CampaignEntry::path() const {
    return std::string(fileName, strnlen(fileName, sizeof fileName));
}

std::vector<CampaignEntry> readCampaignList(const char* path) {
    std::vector<CampaignEntry> list;
    FILE* f = std::fopen(path, "rb");
    if (!f) return list;
    CampaignEntry entry;
    while (std::fread(&entry, sizeof entry, 1, f) == 1) list.push_back(entry);
    std::fclose(f);
    return list;
}

std::string campaignPassphrase() {
    const char* env = std::getenv("COILQUEST_PASSPHRASE");
    return env ? std::string(env) : std::string(COILQUEST_DEFAULT_PASSPHRASE);
}

bool decryptLevelFile(const char* in, const char* out, const std::string& passphrase) {
    // Creating the sink below opens `out` before `in` is opened, so this test keeps a missing
    // input from emptying an existing `out`.
    FILE* probe = std::fopen(in, "rb");
    if (!probe) return false;
    std::fclose(probe);
    try {
        // With true the constructor pumps the whole file, so decryption errors are thrown here;
        // the source owns the chained filters.
        CryptoPP::FileSource source(
            in, true,
            new CryptoPP::DefaultDecryptorWithMAC(
                passphrase.c_str(), new CryptoPP::FileSink(out, true)));
        return true;
    } catch (const CryptoPP::Exception&) {
        std::remove(out);
        return false;
    }
}
