/*
 * Runs the autopilot on one level file and reports the outcome as text or as a single JSON object.
 * The command parses its options, gets the level text (decrypted in memory for a .dat file),
 * settles the food goal, and hands path, text and options to runPlaytest; the report that comes
 * back is only formatted here. Error messages go to standard error, and standard output is
 * diverted there while the level is played. The goal lookup and the JSON writer do not depend on
 * the command and can be called on their own.
 */
#include "LevelPlaytest.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "CampaignCodec.h"
#include "LevelFile.h"
#include "Playtest.h"

namespace fs = std::filesystem;

namespace {
int usageError(const std::string& message) {
    fprintf(stderr, "coilquest_level: %s\nTry 'coilquest_level --help'.\n", message.c_str());
    return 2;
}

// Binary mode keeps the bytes as they are, line ends included. The result is false when the file
// cannot be opened or the stream breaks while reading; an empty file succeeds with empty content.
bool readFile(const std::string& path, std::string& content) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    content.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// Brings different spellings of a path to one form, so that they can be compared with ==.
// weakly_canonical also accepts a path whose last parts do not exist. If it reports an error, the
// path is merely tidied as text, "a/../b" becoming "b".
fs::path canonicalOf(const std::string& path) {
    std::error_code ec;
    fs::path p = fs::weakly_canonical(fs::absolute(path, ec), ec);
    return ec ? fs::path(path).lexically_normal() : p;
}

// A whole number from `text` within [low, high].
bool parseCount(const std::string& text, long low, long high, long& value) {
    // Signs, spaces and decimal points are refused. With at most nine digits the largest value is
    // 999999999, which fits even a 32-bit long, so atol cannot overflow.
    if (text.empty() || text.size() > 9 ||
        text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    // Written before the range test, so the caller may use the value only after a true result.
    value = std::atol(text.c_str());
    return value >= low && value <= high;
}

std::string jsonString(const std::string& s) {
    std::string out = "\"";
    for (const unsigned char c : s) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                    out += escaped;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    return out + "\"";
}

std::string jsonNumber(float v) {
    // JSON has no NaN or infinity, so such values become null, among them the median of an empty
    // list. Other values are rounded to two decimals: 1.257 gives 1.26.
    if (!std::isfinite(v)) return "null";
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", v);
    return text;
}

std::string jsonPath(const PlaytestNodePath& path) {
    std::string out = "[";
    for (size_t i = 0; i < path.size(); ++i) out += (i ? "," : "") + std::to_string(path[i]);
    return out + "]";
}

// Takes the list by value because it sorts it. An even count averages the two middle values: 4, 1,
// 10, 2 sorts to 1, 2, 4, 10 and gives 3.
float median(std::vector<float> values) {
    if (values.empty()) return NAN;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : 0.5f * (values[n / 2 - 1] + values[n / 2]);
}

void printText(const std::string& level, const PlaytestReport& r) {
    printf("%s: %d runs of %.0f s of game time, goal %d food items\n", level.c_str(), r.runs,
           r.seconds, r.goal);
    printf("  goal reached: %d of %d runs\n", r.goalReached, r.runs);
    if (r.foodEaten > 0)
        printf("  food eaten: %d, time to each: median %.1f s, worst %.1f s\n", r.foodEaten,
               r.foodMedianSeconds, r.foodWorstSeconds);
    else
        printf("  food eaten: 0\n");
    printf("  food placed: %d, without a free place: %d, walled off: %d\n", r.foodPlaced,
           r.foodNotPlaced, r.foodWalledOff);
    printf("  crashes: %zu\n", r.crashes.size());
    printf("  items never reached: %zu\n", r.unreached.size());
    for (const PlaytestFinding& f : r.findings) printf("  %s\n", f.text.c_str());
}
}  // namespace

// The campaign list is searched first and the manifest only when nothing there matches, so the
// list wins if both name the file. Both sides of each comparison are in canonical form.
int campaignGoalOf(const std::string& path, const GameFolders& folders) {
    const fs::path file = canonicalOf(path);
    // The campaign list: an entry names the encrypted file, its plain source
    // lies beside it with the extension .xml.
    for (const CampaignEntry& entry : readCampaignList(folders.campaignList()).entries) {
        fs::path encrypted = canonicalOf(folders.inLevel(entry.fileName));
        // replace_extension changes the object it is called on, hence the temporary copy. For an
        // entry 01.dat, both 01.dat and 01.xml in the same folder match.
        if (encrypted == file || fs::path(encrypted).replace_extension(".xml") == file)
            return entry.goal;
    }
    // The manifest beside the file: lines "FILE GOAL", '#' a comment.
    std::ifstream manifest(file.parent_path() / "campaign.txt");
    std::string line;
    while (std::getline(manifest, line)) {
        std::istringstream words(line);
        std::string name;
        long goal = 0;
        // Skips blank lines, comments and lines whose second word does not start with a number.
        // The name is read first, so name[0] is looked at only when there is a name. Without a
        // readable manifest the loop does not run and the result is -1.
        if (!(words >> name) || name[0] == '#' || !(words >> goal)) continue;
        if (canonicalOf((file.parent_path() / name).string()) == file) return int(goal);
    }
    return -1;
}

std::string playtestJson(const std::string& level, const PlaytestReport& r) {
    std::string out = "{";
    out += "\"level\":" + jsonString(level);
    out += ",\"runs\":" + std::to_string(r.runs);
    out += ",\"cancelled\":" + std::string(r.cancelled ? "true" : "false");
    out += ",\"seconds\":" + jsonNumber(r.seconds);
    out += ",\"goal\":" + std::to_string(r.goal);
    out += ",\"goal_reached\":" + std::to_string(r.goalReached);
    out += ",\"goal_time_median_s\":" + jsonNumber(median(r.goalSeconds));
    out += ",\"food_eaten\":" + std::to_string(r.foodEaten);
    // The two food times mean nothing when no food was eaten, so they are written as null rather
    // than as a number.
    out += ",\"food_time_median_s\":" +
           (r.foodEaten > 0 ? jsonNumber(r.foodMedianSeconds) : std::string("null"));
    out += ",\"food_time_worst_s\":" +
           (r.foodEaten > 0 ? jsonNumber(r.foodWorstSeconds) : std::string("null"));
    out += ",\"food_placed\":" + std::to_string(r.foodPlaced);
    out += ",\"food_not_placed\":" + std::to_string(r.foodNotPlaced);
    out += ",\"food_walled_off\":" + std::to_string(r.foodWalledOff);
    out += ",\"crashes\":[";
    for (size_t i = 0; i < r.crashes.size(); ++i) {
        const PlaytestCrash& c = r.crashes[i];
        out += std::string(i ? "," : "") + "{\"x\":" + jsonNumber(c.x) +
               ",\"z\":" + jsonNumber(c.z) + ",\"run\":" + std::to_string(c.run) +
               ",\"time_s\":" + jsonNumber(c.seconds) + ",\"hit\":" + jsonString(c.what) +
               ",\"node\":" + jsonPath(c.node) + "}";
    }
    out += "],\"unreached_items\":[";
    for (size_t i = 0; i < r.unreached.size(); ++i) {
        const PlaytestUnreached& u = r.unreached[i];
        out += std::string(i ? "," : "") + "{\"x\":" + jsonNumber(u.x) +
               ",\"z\":" + jsonNumber(u.z) + ",\"item\":" + jsonString(u.what) +
               ",\"node\":" + jsonPath(u.node) + ",\"waited_s\":" + jsonNumber(u.waitedSeconds) +
               ",\"walled_off\":" + (u.walledOff ? "true" : "false") + "}";
    }
    out += "],\"findings\":[";
    for (size_t i = 0; i < r.findings.size(); ++i)
        out += std::string(i ? "," : "") + jsonString(r.findings[i].text);
    // Runs parallel to "findings": entry i is the node path of text i. Both loops must keep the
    // same order and leave out nothing.
    out += "],\"finding_nodes\":[";
    for (size_t i = 0; i < r.findings.size(); ++i)
        out += std::string(i ? "," : "") + jsonPath(r.findings[i].node);
    out += "],\"unplayable\":";
    bool unplayable = false;
    // A single unplayable finding sets the flag for the whole report.
    for (const PlaytestFinding& f : r.findings) unplayable = unplayable || f.unplayable;
    out += unplayable ? "true" : "false";
    out += ",\"food_places\":[";
    for (size_t i = 0; i < r.foodPlaces.size(); ++i)
        out += std::string(i ? "," : "") + "[" + jsonNumber(r.foodPlaces[i].x) + "," +
               jsonNumber(r.foodPlaces[i].z) + "]";
    out += "],\"paths\":[";
    for (size_t i = 0; i < r.paths.size(); ++i) {
        // One array per run path, each holding [x,z] pairs, so two paths come out as
        // [[[x,z],...],[[x,z],...]].
        out += i ? ",[" : "[";
        for (size_t k = 0; k < r.paths[i].size(); ++k)
            out += std::string(k ? "," : "") + "[" + jsonNumber(r.paths[i][k].x) + "," +
                   jsonNumber(r.paths[i][k].z) + "]";
        out += "]";
    }
    out += "]}";
    return out;
}

int commandPlaytest(const std::vector<std::string>& args, const GameFolders& folders) {
    PlaytestOptions options;
    bool json = false;
    std::string file;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        long v = 0;
        if (a == "--json") {
            json = true;
        } else if (a == "--runs") {
            // hasValue is tested before ++i moves to the value, so an option at the end of the
            // line does not read past args. The increment also keeps the loop from taking the
            // value for a file name.
            if (!hasValue || !parseCount(args[++i], 1, 10000, v))
                return usageError("playtest: --runs needs a whole number from 1 to 10000");
            options.runs = int(v);
        } else if (a == "--seconds") {
            if (!hasValue || !parseCount(args[++i], 1, 86400, v))
                return usageError("playtest: --seconds needs a whole number from 1 to 86400");
            options.seconds = float(v);
        } else if (a == "--goal") {
            if (!hasValue || !parseCount(args[++i], 1, 1000000, v))
                return usageError("playtest: --goal needs a whole number from 1 to 1000000");
            options.goal = int(v);
        } else if (a == "--seed") {
            if (!hasValue || !parseCount(args[++i], 0, 999999999, v))
                return usageError("playtest: --seed needs a whole number");
            options.firstSeed = unsigned(v);
        } else if (a.size() > 1 && a[0] == '-') {
            return usageError("playtest: unknown option " + a);
        } else if (file.empty()) {
            file = a;
        } else {
            return usageError("playtest takes one level file");
        }
    }
    if (file.empty()) return usageError("playtest needs a level file");

    // A campaign level's encrypted file is decrypted in memory.
    std::string text;
    // The extension alone decides, and the comparison is case-sensitive: a file ending in .DAT is
    // read as plain text.
    const bool encrypted = fs::path(file).extension() == ".dat";
    if (encrypted) {
        std::string error;
        if (!decryptLevelFile(file, campaignPassphrase(), text, error)) {
            fprintf(stderr, "%s: cannot be read: %s\n", file.c_str(), error.c_str());
            return 1;
        }
    } else {
        // This load serves to find and report a file the reader rejects. The playtest itself gets
        // the raw text, which is why the file is read again below.
        const LoadedLevel level = loadLevel(file);
        if (!level.reader) {
            for (const Finding& f : checkLevel(level))
                fprintf(stderr, "%s: %s\n", file.c_str(), f.message.c_str());
            // Makes sure that a failure without findings still leaves a message.
            if (checkLevel(level).empty()) fprintf(stderr, "%s: cannot be read\n", file.c_str());
            return 1;
        }
        if (!readFile(file, text)) {
            fprintf(stderr, "%s: cannot be read\n", file.c_str());
            return 1;
        }
    }
    const int campaignGoal = campaignGoalOf(file, folders);
    // A campaign level's own goal replaces whatever --goal gave; -1 leaves the option or its
    // default in place.
    if (campaignGoal >= 0) options.goal = campaignGoal;

    // What the game's libraries print while they play goes to standard error:
    // standard output holds the report alone.
    fflush(stdout);
    // The order matters: the flush before sends pending text to the real output, and the flush
    // after the run empties what was printed meanwhile into standard error, before the saved
    // descriptor is put back. If dup fails, the run goes ahead without the diversion.
    const int out = dup(STDOUT_FILENO);
    if (out >= 0) dup2(STDERR_FILENO, STDOUT_FILENO);
    const PlaytestReport report = runPlaytest(file, text, options);
    fflush(stdout);
    if (out >= 0) {
        dup2(out, STDOUT_FILENO);
        close(out);
    }
    if (!report.levelRead) {
        fprintf(stderr, "%s: %s\n", file.c_str(),
                report.error.empty() ? "cannot be read" : report.error.c_str());
        return 1;
    }
    if (json)
        printf("%s\n", playtestJson(file, report).c_str());
    else
        printText(file, report);
    // Output is buffered, so a full disk or a closed pipe may show up only at the flush; without
    // this test the command would return 0 for a lost report.
    if (fflush(stdout) != 0 || ferror(stdout)) {
        fprintf(stderr, "coilquest_level: cannot write to standard output\n");
        return 1;
    }
    return 0;
}
