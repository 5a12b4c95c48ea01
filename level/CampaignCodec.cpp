/*
 * Converts the campaign list between fixed-size records and a vector, and levels between plain
 * bytes and a passphrase-protected Crypto++ container. A list is read whole into a byte string and
 * then handed to the decoder, which works on bytes in memory and touches no file. A level is
 * encrypted completely in memory before the target file is written, while decryption fills the
 * caller's string and empties it again on failure. Failures come back as a reason in text beside a
 * false result.
 */
#include "CampaignCodec.h"

#include <cryptopp/default.h>
#include <cryptopp/files.h>
#include <cryptopp/filters.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "AtomicFile.h"

#ifndef COILQUEST_DEFAULT_PASSPHRASE
#error "COILQUEST_DEFAULT_PASSPHRASE must be defined by the build"
#endif

namespace fs = std::filesystem;

CampaignList decodeCampaignList(std::string_view bytes) {
    CampaignList list;
    // Integer division keeps whole records only: 100 bytes give 2 records and 12 trailing bytes.
    const size_t n = bytes.size() / CampaignEntry::kRecordBytes;
    list.trailingBytes = bytes.size() % CampaignEntry::kRecordBytes;
    for (size_t r = 0; r < n; ++r) {
        const char* record = bytes.data() + r * CampaignEntry::kRecordBytes;
        CampaignEntry e;
        // The search stops at the end of the name field, so a name without a terminator never runs
        // on into the goal.
        const void* nul = memchr(record, '\0', CampaignEntry::kNameBytes);
        e.terminated = nul != nullptr;
        e.fileName.assign(record,
                          nul ? static_cast<const char*>(nul) - record : CampaignEntry::kNameBytes);
        // Assembled byte by byte, so the host's byte order does not matter: 2c 01 00 00 gives 0x2c
        // + (1 << 8) = 300. The cast to unsigned char keeps bytes from 0x80 up from being
        // sign-extended.
        uint32_t goal = 0;
        for (int i = 0; i < 4; ++i)
            goal |= uint32_t(static_cast<unsigned char>(record[CampaignEntry::kNameBytes + i]))
                    << (8 * i);
        e.goal = int32_t(goal);
        list.entries.push_back(e);
    }
    return list;
}

CampaignList readCampaignList(const std::string& path) {
    CampaignList list;
    std::error_code ec;
    // On Linux a stream can open a directory and fail only when it is read, so this case is told
    // apart first.
    if (fs::is_directory(path, ec)) {
        list.ok = false;
        list.error = "is a directory";
        return list;
    }
    std::ifstream in(path, std::ios::binary);
    std::string bytes;
    if (in) bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!in.is_open() || in.bad()) {
        list.ok = false;
        list.error = std::string("cannot be opened: ") + strerror(errno);
        return list;
    }
    return decodeCampaignList(bytes);
}

std::string encodeCampaignList(const std::vector<CampaignEntry>& entries) {
    std::string bytes;
    for (const CampaignEntry& e : entries) {
        // The zero fill supplies the padding and the terminator of a short name; the copy below is
        // capped so a long one cannot reach the goal.
        char record[CampaignEntry::kRecordBytes] = {};
        memcpy(record, e.fileName.data(), std::min(e.fileName.size(), CampaignEntry::kNameBytes));
        // Shifting the unsigned form is well defined for negative goals too: -1 becomes four 0xff
        // bytes.
        const uint32_t goal = uint32_t(e.goal);
        for (int i = 0; i < 4; ++i)
            record[CampaignEntry::kNameBytes + i] = char((goal >> (8 * i)) & 0xff);
        bytes.append(record, sizeof record);
    }
    return bytes;
}

std::string campaignPassphrase() {
    const char* fromEnvironment = getenv("COILQUEST_PASSPHRASE");
    if (fromEnvironment) return fromEnvironment;
    return COILQUEST_DEFAULT_PASSPHRASE;
}

std::string encryptLevel(std::string_view plain, const std::string& passphrase) {
    std::string encrypted;
    // With `true` the source pumps everything inside its constructor, so the result is complete on
    // the next line. Each filter owns the one attached to it, hence no delete.
    CryptoPP::StringSource source(reinterpret_cast<const CryptoPP::byte*>(plain.data()),
                                  plain.size(), true,
                                  new CryptoPP::DefaultEncryptorWithMAC(
                                      passphrase.c_str(), new CryptoPP::StringSink(encrypted)));
    return encrypted;
}

bool encryptLevelFile(const std::string& plainPath, const std::string& encryptedPath,
                      const std::string& passphrase, std::string& error) {
    std::string plain;
    try {
        CryptoPP::FileSource source(plainPath.c_str(), true, new CryptoPP::StringSink(plain));
    } catch (const CryptoPP::Exception& e) {
        error = e.what();
        return false;
    }
    std::string why;
    if (!writeFileAtomically(encryptedPath, encryptLevel(plain, passphrase), why)) {
        error = "cannot write " + encryptedPath + ": " + why;
        return false;
    }
    return true;
}

bool decryptLevelFile(const std::string& encryptedPath, const std::string& passphrase,
                      std::string& plain, std::string& error) {
    plain.clear();
    std::error_code ec;
    if (!fs::is_regular_file(encryptedPath, ec)) {
        error = "the file does not exist";
        return false;
    }
    std::string why;
    try {
        auto* decryptor = new CryptoPP::DefaultDecryptorWithMAC(passphrase.c_str(),
                                                                new CryptoPP::StringSink(plain));
        // The source takes ownership of the decryptor, and `false` delays pumping. The raw pointer
        // is valid only while the source lives, so the MAC is checked inside this block.
        CryptoPP::FileSource source(encryptedPath.c_str(), false, decryptor);
        source.PumpAll();
        // Crypto++ throws for a file cut short; should a container still end
        // without its MAC having been checked, it does not count as read.
        if (!decryptor->CheckLastMAC()) why = "the file is too short to be an encrypted level";
    } catch (const CryptoPP::KeyBadErr&) {
        // The two specific exceptions derive from CryptoPP::Exception, so their handlers have to
        // stand before the general one.
        why = "wrong passphrase (or not an encrypted level)";
    } catch (const CryptoPP::MACBadErr&) {
        why = "the file is damaged (MAC check failed)";
    } catch (const CryptoPP::Exception& e) {
        why = e.what();
    }
    if (why.empty()) return true;
    error = why;
    // Decrypted bytes may already have reached `plain` before the MAC check failed; they are
    // dropped.
    plain.clear();
    return false;
}
