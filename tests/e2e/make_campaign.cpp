// Test helper: builds a campaign for the end-to-end tests.
//
//   make_campaign GAME.DAT ENTRY PLAIN.XML GOAL [ENTRY PLAIN.XML GOAL ...]
//
// Encrypts each plain level file into ENTRY (the path the game opens, as
// written into the record) under the passphrase in COILQUEST_PASSPHRASE and
// writes the 44-byte records of the campaign list GAME.DAT.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "CampaignCodec.h"

int main(int argc, char** argv) {
    if (argc < 5 || (argc - 2) % 3 != 0 || !std::getenv("COILQUEST_PASSPHRASE")) {
        std::fprintf(
            stderr,
            "usage: COILQUEST_PASSPHRASE=... make_campaign GAME.DAT ENTRY PLAIN.XML GOAL...\n");
        return 2;
    }
    const std::string passphrase = campaignPassphrase();
    std::vector<CampaignEntry> entries;
    for (int i = 2; i + 2 < argc; i += 3) {
        std::string error;
        if (!encryptLevelFile(argv[i + 1], argv[i], passphrase, error)) {
            std::fprintf(stderr, "make_campaign: %s\n", error.c_str());
            return 1;
        }
        CampaignEntry entry;
        entry.fileName = argv[i];
        entry.goal = std::atoi(argv[i + 2]);
        entries.push_back(entry);
    }
    const std::string list = encodeCampaignList(entries);
    FILE* out = std::fopen(argv[1], "wb");
    if (!out) return 1;
    const bool written = std::fwrite(list.data(), 1, list.size(), out) == list.size();
    return std::fclose(out) == 0 && written ? 0 : 1;
}
