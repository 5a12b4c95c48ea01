/*
 * Builds a campaign from a text manifest and lists the contents of a built one. A build parses the
 * manifest, checks the levels, encrypts those whose encrypted file is not current and writes the
 * list of encrypted files and goals last, so a failure on the way leaves the old list in place.
 * Listing goes the other way: it decodes the list, decrypts each named file and parses the result.
 * Both commands return 0 for success, 1 for a fault in the data or files and 2 for wrong
 * arguments.
 */
#include "Campaign.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <sstream>

#include "AtomicFile.h"
#include "CampaignCodec.h"
#include "LevelCheck.h"
#include "LevelFile.h"
#include "XmlElement.h"
#include "XmlParser.h"

namespace fs = std::filesystem;

namespace {
// The manifest in the game's Levels folder.
const char* const kManifestInLevels = "campaign/campaign.txt";

// Binary mode keeps the bytes as stored, which the comparisons with decrypted and encoded content
// rely on. An empty file counts as read.
bool readFile(const std::string& path, std::string& content) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    content.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

std::string trim(const std::string& s) {
    const char* blanks = " \t\r\n\f\v";
    const size_t b = s.find_first_not_of(blanks);
    // A text of blanks only must leave here, since substr throws when it is given npos as its
    // start.
    if (b == std::string::npos) return "";
    return s.substr(b, s.find_last_not_of(blanks) - b + 1);
}

// The path as the game, started in the working directory, would open it.
std::string relativeToWorkingDirectory(const fs::path& p) {
    // Works on the text of the path alone: "campaign/../a.xml" becomes "a.xml", the file need not
    // exist, and symbolic links are not resolved.
    fs::path result = p.lexically_normal();
    if (result.is_absolute()) {
        std::error_code ec;
        const fs::path cwd = fs::current_path(ec);
        if (!ec) {
            // From /game/bin, /game/levels/a.xml becomes ../levels/a.xml. The result is empty when
            // no relative path exists, as between two drives; the absolute path then stays.
            const fs::path rel = result.lexically_relative(cwd);
            if (!rel.empty()) result = rel;
        }
    }
    return result.generic_string();
}

struct ManifestLine {
    int line;
    std::string source;     // path of the plain level, from the working directory
    std::string encrypted;  // path of the encrypted level, from the working directory
    // From 1 to INT32_MAX; parseManifest checks this before it narrows the number.
    int32_t goal;
};

// Carries on after a faulty line, so that one run reports the faults of the whole manifest. On
// failure `out` may still hold the good lines, so callers must go by the result.
bool parseManifest(const std::string& manifestPath, std::vector<ManifestLine>& out) {
    std::ifstream in(manifestPath);
    if (!in) {
        fprintf(stderr, "%s: cannot be opened: %s\n", manifestPath.c_str(), strerror(errno));
        return false;
    }
    // Relative level names start at the manifest's own folder, not at the working directory.
    const fs::path folder = fs::path(manifestPath).parent_path();
    bool ok = true;
    std::set<std::string> seen;
    std::string text;
    for (int number = 1; std::getline(in, text); ++number) {
        const std::string line = trim(text);
        // A '#' starts a comment only at the beginning of a line; further on it belongs to the
        // file name or the goal.
        if (line.empty() || line[0] == '#') continue;
        auto fail = [&](const std::string& why) {
            fprintf(stderr, "%s:%d: %s\n", manifestPath.c_str(), number, why.c_str());
            ok = false;
        };
        // Splitting at the last blank lets file names contain blanks: "my level.xml 10" gives "my
        // level.xml" and "10". As the line is trimmed, the goal text is not empty.
        const size_t split = line.find_last_of(" \t");
        if (split == std::string::npos) {
            fail("expected a level file and its goal, as in \"01_start.xml 10\"");
            continue;
        }
        const std::string file = trim(line.substr(0, split));
        const std::string goalText = line.substr(split + 1);
        // strtol sets errno on overflow but does not clear it on success, so an old ERANGE would
        // reject a good goal.
        errno = 0;
        char* end = nullptr;
        const long goal = strtol(goalText.c_str(), &end, 10);
        // The end test rejects "10x". ERANGE catches overflow where long has 32 bits, and the
        // INT32_MAX test does so where it has 64.
        if (*end != '\0' || errno == ERANGE || goal <= 0 || goal > INT32_MAX) {
            fail("the goal '" + goalText + "' is not a whole number of food items above 0");
            continue;
        }
        const fs::path source = fs::path(file).is_absolute() ? fs::path(file) : folder / file;
        fs::path encrypted = source;
        encrypted.replace_extension(".dat");
        ManifestLine entry{number, relativeToWorkingDirectory(source),
                           relativeToWorkingDirectory(encrypted), int32_t(goal)};
        // With equal paths, encryption would write over its own source.
        if (entry.encrypted == entry.source) {
            fail("the level file " + file + " already ends in .dat; give the plain source");
            continue;
        }
        // The limit includes the NUL after the name: of 40 bytes, a path of 39 fits and one of 40
        // does not.
        if (entry.encrypted.size() >= CampaignEntry::kNameBytes) {
            fail("the encrypted file's path " + entry.encrypted + " has " +
                 std::to_string(entry.encrypted.size()) +
                 " characters; the campaign list holds at most 39");
            continue;
        }
        // Keyed on the encrypted path, so a.xml and a.txt clash too, because both would be written
        // to a.dat. Normalised paths also make ./a.xml and a.xml the same level.
        if (!seen.insert(entry.encrypted).second) {
            fail("the level " + file + " is listed twice");
            continue;
        }
        out.push_back(entry);
    }
    if (ok && out.empty()) {
        fprintf(stderr, "%s: lists no levels\n", manifestPath.c_str());
        ok = false;
    }
    return ok;
}

// A file that cannot be read counts as different, so a missing list gets written.
bool sameFileContent(const std::string& path, const std::string& content) {
    std::string existing;
    return readFile(path, existing) && existing == content;
}

// Whether the decrypted text reads as a level; the reason when it does not.
bool parsesAsLevel(const std::string& text, std::string& why) {
    const XmlParseResult parsed = xmlParseText(text);
    if (parsed) return true;
    // Stands when the parser fails without giving a message; otherwise the first message replaces
    // it.
    why = "an end tag names another element than its start tag";
    for (const XmlDiagnostic& d : parsed.diagnostics)
        if (d.kind == XmlDiagnostic::Message) {
            why = d.text;
            break;
        }
    return false;
}
}  // namespace

// Paths in the list are made relative to the working directory, so the build has to run in the
// directory the game is started from.
int campaignBuild(const std::vector<std::string>& args, const GameFolders& folders) {
    std::string manifest, output;
    bool optional = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "-o" || a == "--output") {
            if (i + 1 >= args.size()) {
                fprintf(stderr, "coilquest_level: %s needs a file name\n", a.c_str());
                return 2;
            }
            // Stepping over the value keeps the loop from taking it for the manifest.
            output = args[++i];
        } else if (a == "--optional") {
            optional = true;
        } else if (!a.empty() && a[0] == '-') {
            fprintf(stderr, "coilquest_level: campaign build: unknown option %s\n", a.c_str());
            return 2;
        } else if (manifest.empty()) {
            manifest = a;
        } else {
            fprintf(stderr, "coilquest_level: campaign build takes one manifest\n");
            return 2;
        }
    }
    if (manifest.empty()) manifest = folders.levels() + "/" + kManifestInLevels;
    if (output.empty()) {
        // An installed game's files belong to the package.
        if (folders.layout == GameFolders::Layout::Installed) {
            fprintf(stderr,
                    "coilquest_level: campaign build: the installed game's campaign is not "
                    "rebuilt in place; give -o GAME.DAT\n");
            return 2;
        }
        output = folders.campaignList();
    }

    std::error_code ec;
    // --optional excuses only an absent manifest; one that exists but has faults still fails the
    // build.
    if (optional && !fs::exists(manifest, ec)) {
        printf("no campaign manifest at %s: nothing to build\n", manifest.c_str());
        return 0;
    }
    std::vector<ManifestLine> lines;
    if (!parseManifest(manifest, lines)) return 1;

    // Every level must be playable before anything is written.
    bool playable = true;
    for (const ManifestLine& m : lines) {
        for (const Finding& f : checkLevel(loadLevel(m.source))) {
            // Warnings do not stop a build, and are not printed here.
            if (f.severity != Finding::Error) continue;
            fprintf(stderr, "%s: error: %s\n", m.source.c_str(), f.message.c_str());
            playable = false;
        }
    }
    if (!playable) {
        fprintf(stderr, "campaign not built: fix the errors above\n");
        return 1;
    }

    const std::string passphrase = campaignPassphrase();
    std::vector<CampaignEntry> entries;
    for (const ManifestLine& m : lines) {
        std::string source, decrypted, error;
        if (!readFile(m.source, source)) {
            fprintf(stderr, "%s: cannot be read\n", m.source.c_str());
            return 1;
        }
        // An encrypted file that already holds this source under this
        // passphrase is kept, so that a rebuild changes nothing.
        if (decryptLevelFile(m.encrypted, passphrase, decrypted, error) && decrypted == source) {
            printf("%s: up to date\n", m.encrypted.c_str());
        } else if (encryptLevelFile(m.source, m.encrypted, passphrase, error)) {
            printf("%s: encrypted from %s\n", m.encrypted.c_str(), m.source.c_str());
        } else {
            fprintf(stderr, "%s: cannot be encrypted: %s\n", m.encrypted.c_str(), error.c_str());
            return 1;
        }
        // The last value marks the name as terminated, which the length test in parseManifest has
        // ensured.
        entries.push_back({m.encrypted, m.goal, true});
    }

    const std::string list = encodeCampaignList(entries);
    // Comparing the encoded bytes leaves an unchanged list untouched on disk.
    if (sameFileContent(output, list)) {
        printf("%s: up to date (%zu levels)\n", output.c_str(), entries.size());
        return 0;
    }
    std::string error;
    // Reached only once the encrypted file of each entry is in place, so a new list does not name
    // a file that failed to encrypt.
    if (!writeFileAtomically(output, list, error)) {
        fprintf(stderr, "cannot write %s: %s\n", output.c_str(), error.c_str());
        return 1;
    }
    printf("%s: written (%zu levels)\n", output.c_str(), entries.size());
    return 0;
}

// Tests the whole list even after a bad entry, and returns 1 if at least one entry failed.
int campaignList(const std::vector<std::string>& args, const GameFolders& folders) {
    std::string path;
    for (const std::string& a : args) {
        if (!a.empty() && a[0] == '-') {
            fprintf(stderr, "coilquest_level: campaign list: unknown option %s\n", a.c_str());
            return 2;
        }
        if (!path.empty()) {
            fprintf(stderr, "coilquest_level: campaign list takes one campaign list file\n");
            return 2;
        }
        path = a;
    }
    if (path.empty()) path = folders.campaignList();

    const CampaignList list = readCampaignList(path);
    if (!list) {
        fprintf(stderr, "%s: %s\n", path.c_str(), list.error.c_str());
        return 1;
    }
    const std::vector<CampaignEntry>& entries = list.entries;
    printf("%s: %zu levels\n", path.c_str(), entries.size());
    // Leftover bytes are only a warning and do not change the exit code.
    if (list.trailingBytes)
        printf("%s: warning: %zu bytes after the last whole record are ignored\n", path.c_str(),
               list.trailingBytes);

    const std::string passphrase = campaignPassphrase();
    bool allGood = true;
    int index = 0;
    for (const CampaignEntry& e : entries) {
        ++index;
        std::string status = "ok";
        std::string plain, why;
        // The order matters: a name without its NUL may be cut short, so it is not opened, and
        // only text that decrypted is parsed.
        if (!e.terminated) {
            status = "FAILED: the file name is not NUL-terminated within 40 bytes";
        } else if (!decryptLevelFile(folders.inLevel(e.fileName), passphrase, plain, why)) {
            status = "FAILED: does not decrypt: " + why;
        } else if (!parsesAsLevel(plain, why)) {
            status = "FAILED: decrypts, but is not a level file: " + why;
        }
        if (status != "ok") allGood = false;
        printf("%3d  %-39s  goal %-5d  %s\n", index, e.fileName.c_str(), e.goal, status.c_str());
    }
    return allGood ? 0 : 1;
}
