// Test helper: builds a campaign for the end-to-end tests.
//
//   make_campaign GAME.DAT ENTRY PLAIN.XML GOAL [ENTRY PLAIN.XML GOAL ...]
//
// Encrypts each plain level file into ENTRY (the path the game opens, as
// written into the record) under the passphrase in COILQUEST_PASSPHRASE and
// writes the 44-byte records of the campaign list GAME.DAT.

#include <cryptopp/default.h>
#include <cryptopp/files.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    const char* passphrase = std::getenv("COILQUEST_PASSPHRASE");
    if (argc < 5 || (argc - 2) % 3 != 0 || !passphrase) {
        std::fprintf(stderr, "usage: COILQUEST_PASSPHRASE=... make_campaign GAME.DAT ENTRY PLAIN.XML GOAL...\n");
        return 2;
    }
    FILE* list = std::fopen(argv[1], "wb");
    if (!list) return 1;
    for (int i = 2; i + 2 < argc; i += 3) {
        try {
            CryptoPP::FileSource source(
                argv[i + 1], true,
                new CryptoPP::DefaultEncryptorWithMAC(passphrase, new CryptoPP::FileSink(argv[i], true)));
        } catch (const CryptoPP::Exception& e) {
            std::fprintf(stderr, "make_campaign: %s\n", e.what());
            return 1;
        }
        char record[44] = {};
        std::strncpy(record, argv[i], 39);
        const int32_t goal = std::atoi(argv[i + 2]);
        std::memcpy(record + 40, &goal, 4);  // little-endian on the machines we build for
        std::fwrite(record, 1, sizeof record, list);
    }
    return std::fclose(list) == 0 ? 0 : 1;
}
