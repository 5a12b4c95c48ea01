// The settings file: read line by line over the settings table's rows,
// written back with the lines the game did not take, and the store that
// keeps it for a run.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "AtomicFile.h"
#include "KeyBindings.h"
#include "Settings.h"

namespace {

// parseSettings drops a line equal to this and settingsText writes it anew. If the wording
// changes, the old line in existing files will be kept as an ordinary comment beside the new one.
const char* const kHeader = "# Coilquest's settings, written by the game whenever one changes.";
// Must start with '#': at the next read the line is then a plain comment, kept as it stands and
// not reported or escaped a second time.
const char* const kNotUnderstood = "# not understood: ";
// A file larger than this is not a settings file the game wrote.
constexpr long kLargestFile = 1 << 20;

// Section and key must match exactly, case included. The result points into the table of
// settingRows(), or is null for an unknown key.
const SettingRow* findRow(const std::string& section, const std::string& key) {
    for (const SettingRow& row : settingRows())
        if (row.section == section && row.key == key) return &row;
    return nullptr;
}

// Strips blanks and tabs, nothing else; parseSettings takes off carriage returns itself.
std::string trim(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t") + 1 - first);
}

// Bytes of 128 and above pass, so UTF-8 text is not refused here.
bool isText(const std::string& line) {
    for (unsigned char c : line)
        if ((c < ' ' && c != '\t') || c == 127) return false;
    return true;
}

// A line kept as a comment, every byte that is not text as %XX.
std::string asComment(const std::string& line) {
    static const char* const kHex = "0123456789ABCDEF";
    std::string out = kNotUnderstood;
    for (unsigned char c : line) {
        // '%' is escaped too, so that a %XX in the comment stands for exactly one byte of the
        // line.
        if ((c < ' ' && c != '\t') || c == 127 || c == '%') {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += char(c);
        }
    }
    return out;
}

// A value ends where a comment starts (';' or '#' after a blank).
std::string valueOf(const std::string& text) {
    // Starts at 1 because a sign needs a blank before it. " 80 ; loud" is cut at 4 and gives "80",
    // while "a;b" stays whole.
    for (size_t i = 1; i < text.size(); ++i)
        if ((text[i] == ';' || text[i] == '#') && (text[i - 1] == ' ' || text[i - 1] == '\t'))
            return trim(text.substr(0, i));
    return trim(text);
}

// A line of the [keys] section, taken once the whole file is read.
struct KeyLine {
    const SettingRow* row;
    std::string value;
    // The line as typed, for the comment that keeps it if it is not taken.
    std::string raw;
    std::string section;
    int number;
};

std::string lineProblem(int number, const std::string& what) {
    return "line " + std::to_string(number) + ": " + what;
}

// The key bindings of the file: all of them when they agree; otherwise each
// one that fits among those taken (again after each one taken, as a later
// line may free the key an earlier one wants).
void takeKeys(const std::vector<KeyLine>& lines, Settings& settings,
              std::vector<std::string>& problems, std::vector<KeptLine>& kept) {
    // An action's last line stands for it, as with any setting given twice.
    std::vector<const KeyLine*> valid;
    for (const KeyLine& line : lines) {
        // Read into a copy: this pass just finds out whether the line is good by itself, and the
        // bindings must not change yet.
        Settings trial = settings;
        if (line.row->read(line.value.c_str(), trial)) {
            // Done for a good line alone, so a bad later line does not displace an earlier good
            // one. The replaced line is dropped without a report.
            valid.erase(std::remove_if(valid.begin(), valid.end(),
                                       [&](const KeyLine* l) { return l->row == line.row; }),
                        valid.end());
            valid.push_back(&line);
        } else {
            problems.push_back(
                lineProblem(line.number, "keys." + line.row->key + " = " + line.value));
            kept.push_back({line.section, asComment(line.raw)});
        }
    }
    // Tried together first, because two lines that swap the keys of two actions agree as a pair
    // but would each clash if taken alone.
    Settings all = settings;
    for (const KeyLine* line : valid) line->row->read(line->value.c_str(), all);
    if (all.keys.consistent()) {
        settings = all;
        return;
    }
    std::vector<const KeyLine*> waiting = valid;
    // Say A is on x and B on y, and the lines ask for A = y and B = z. A = y clashes at first, B =
    // z is taken, and the next pass can take A = y. Each further pass needs a line taken in the
    // last one, so the loop ends.
    for (bool progress = true; progress;) {
        progress = false;
        for (auto it = waiting.begin(); it != waiting.end();) {
            Settings trial = settings;
            (*it)->row->read((*it)->value.c_str(), trial);
            if (trial.keys.consistent()) {
                settings = trial;
                it = waiting.erase(it);
                progress = true;
            } else {
                ++it;
            }
        }
    }
    // What still waits clashes with the bindings now in force; it is reported and kept as a
    // comment.
    for (const KeyLine* line : waiting) {
        problems.push_back(lineProblem(
            line->number, "keys." + line->row->key + " = " + line->value + " (key used twice)"));
        kept.push_back({line->section, asComment(line->raw)});
    }
}

}  // namespace

std::string SettingsRead::report(const std::string& path) const {
    switch (outcome) {
        case Missing:
            return "coilquest_player: no settings file " + path + " yet: the defaults are used";
        case Empty:
            return "coilquest_player: the settings file " + path +
                   " is empty: the defaults are used";
        case Unreadable:
            return "coilquest_player: the settings file " + path + " cannot be read (" + reason +
                   "): the defaults are used and changes are not saved";
        case Read:
            break;
    }
    if (problems.empty()) return "";
    // Keeps the message to a bearable length: of ten problems eight are named, followed by "and 2
    // more".
    constexpr size_t kNamed = 8;
    std::string line = "coilquest_player: " + path + ": not taken, kept in the file:";
    for (size_t i = 0; i < problems.size() && i < kNamed; ++i)
        line += (i ? "; " : " ") + problems[i];
    if (problems.size() > kNamed)
        line += "; and " + std::to_string(problems.size() - kNamed) + " more";
    return line;
}

// Goes through the text once. Ordinary settings are stored as they come, so the last good line for
// a key wins, while [keys] lines are collected for takeKeys. Both outputs are reset first, so
// nothing of their earlier contents is left.
SettingsRead parseSettings(const std::string& text, Settings& settings,
                           std::vector<KeptLine>& kept) {
    SettingsRead result;
    settings = Settings();
    kept.clear();
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) {
        result.outcome = SettingsRead::Empty;
        return result;
    }
    std::vector<KeyLine> keyLines;
    std::string section;
    int number = 0;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string raw = text.substr(start, end - start);
        // For a last line without a newline this goes one past the size, which ends the loop.
        start = end + 1;
        ++number;
        while (!raw.empty() && raw.back() == '\r') raw.pop_back();
        // The mark some editors put at the start of a UTF-8 file.
        if (number == 1 && raw.compare(0, 3, "\xEF\xBB\xBF") == 0) raw.erase(0, 3);
        const std::string line = trim(raw);
        // Blank lines are not kept, as settingsText puts its own between sections.
        if (line.empty()) continue;
        if (line[0] == '#' || line[0] == ';') {
            // Filed under the section in force, so a comment is written back below that section's
            // rows and not at its old place among them.
            if (raw != kHeader) kept.push_back({section, raw});
            continue;
        }
        const auto notTaken = [&](const std::string& what) {
            result.problems.push_back(lineProblem(number, what));
            kept.push_back({section, asComment(raw)});
        };
        // Tested after the comments, which are therefore kept byte for byte whatever they hold.
        if (!isText(raw)) {
            notTaken("not text");
            continue;
        }
        if (line[0] == '[') {
            const size_t close = line.find(']');
            // For "[sound]" the bracket is at 6, so five characters from 1 are taken. Without a
            // bracket the rest of the line is the name.
            section =
                trim(line.substr(1, close == std::string::npos ? std::string::npos : close - 1));
            // Written back with its ']'.
            if (close == std::string::npos)
                result.problems.push_back(lineProblem(number, "[" + section + " has no ']'"));
            continue;
        }
        // The first '=' divides the line; later ones belong to the value.
        const size_t equals = line.find('=');
        if (equals == std::string::npos) {
            notTaken("no '='");
            continue;
        }
        const std::string key = trim(line.substr(0, equals));
        const std::string value = valueOf(line.substr(equals + 1));
        const SettingRow* row = findRow(section, key);
        if (!row) {
            // Kept as it is: a setting of another version of the game.
            result.problems.push_back(lineProblem(number, section + "." + key + " unknown"));
            // Not turned into a comment, so a version that knows the key can still read it.
            kept.push_back({section, raw});
        } else if (row->section == "keys") {
            // Held back because whether a binding fits depends on the other [keys] lines.
            keyLines.push_back({row, value, raw, section, number});
        } else if (!row->read(value.c_str(), settings)) {
            notTaken(section + "." + key + " = " + value);
        }
    }
    // Runs after the loop and so appends its problems behind those of later lines, which is why
    // they are sorted next.
    takeKeys(keyLines, settings, result.problems, kept);
    // In the file's order, the keys' among the others.
    const auto lineOf = [](const std::string& problem) { return std::atoi(problem.c_str() + 5); };
    std::stable_sort(
        result.problems.begin(), result.problems.end(),
        [&](const std::string& a, const std::string& b) { return lineOf(a) < lineOf(b); });
    return result;
}

SettingsRead parseSettings(const std::string& text, Settings& settings) {
    std::vector<KeptLine> kept;
    return parseSettings(text, settings, kept);
}

SettingsRead readSettings(const std::string& path, Settings& settings,
                          std::vector<KeptLine>& kept) {
    settings = Settings();
    kept.clear();
    SettingsRead result;
    // The settings were reset to defaults above, so an early return through here leaves them
    // usable.
    const auto unreadable = [&](const std::string& reason) {
        result.outcome = SettingsRead::Unreadable;
        result.reason = reason;
        return result;
    };
    struct stat info;
    if (stat(path.c_str(), &info) != 0) {
        // Just a file that does not exist counts as Missing, which lets save() create it. Other
        // failures, such as a folder without permission, must be Unreadable so that save() does
        // not write over a file that may be there.
        if (errno != ENOENT) return unreadable(std::strerror(errno));
        result.outcome = SettingsRead::Missing;
        return result;
    }
    if (S_ISDIR(info.st_mode)) return unreadable("a folder is in its place");
    // Tested before open, which could block on a named pipe.
    if (!S_ISREG(info.st_mode)) return unreadable("not a plain file");
    if (info.st_size > kLargestFile) return unreadable("larger than 1 MB");
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return unreadable(std::strerror(errno));
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            // Saved first, since close() may change errno.
            const int failure = errno;
            close(fd);
            return unreadable(std::strerror(failure));
        }
        if (got == 0) break;
        text.append(buffer, size_t(got));
        // Counted again while reading, as the file may have grown since stat.
        if (long(text.size()) > kLargestFile) {
            close(fd);
            return unreadable("larger than 1 MB");
        }
    }
    close(fd);
    return parseSettings(text, settings, kept);
}

SettingsRead readSettings(const std::string& path, Settings& settings) {
    std::vector<KeptLine> kept;
    return readSettings(path, settings, kept);
}

// Writes the header, the lines from before the first section, then each section's rows followed by
// its kept lines. Kept lines of sections without rows come last, under headers of their own.
std::string settingsText(const Settings& s, const std::vector<KeptLine>& kept) {
    std::ostringstream out;
    out << kHeader << "\n";
    const auto keptIn = [&](const std::string& section) {
        for (const KeptLine& line : kept)
            if (line.section == section) out << line.text << "\n";
    };
    keptIn("");
    // Starts with the empty section, whose lines were just written: back() then has something to
    // return at the first row, and the last loop does not write those lines again.
    std::vector<std::string> written = {""};
    for (const SettingRow& row : settingRows()) {
        if (row.section != written.back()) {
            // The size is 1 at the first row, where no section has been finished yet.
            if (written.size() > 1) keptIn(written.back());
            out << "\n[" << row.section << "]\n";
            written.push_back(row.section);
        }
        out << row.key << " = " << row.write(s) << "\n";
    }
    // The loop writes a section's kept lines when the next one starts, so the last section's are
    // still due.
    keptIn(written.back());
    // Sections the game does not know, in the order the file had them.
    for (const KeptLine& line : kept) {
        // The first line of an unknown section brings out the others of that section through
        // keptIn, so two kept lines of one section share one header.
        if (std::find(written.begin(), written.end(), line.section) != written.end()) continue;
        out << "\n[" << line.section << "]\n";
        written.push_back(line.section);
        keptIn(line.section);
    }
    return out.str();
}

bool writeSettings(const std::string& path, const Settings& settings, std::string& error,
                   const std::vector<KeptLine>& kept) {
    const size_t slash = path.rfind('/');
    // A bare file name or a file directly under "/" has no folder to make.
    if (slash != std::string::npos && slash > 0 && !makeFolders(path.substr(0, slash), error))
        return false;
    return writeFileAtomically(path, settingsText(settings, kept), error);
}

const SettingsRead& SettingsStore::load(const std::string& path) {
    Settings settings;
    std::vector<KeptLine> kept;
    const SettingsRead read = readSettings(path, settings, kept);
    loaded(path, read, settings, std::move(kept));
    return read_;
}

// Replaces the whole state, so a change still marked and an old write error are forgotten with the
// previous file.
void SettingsStore::loaded(const std::string& path, const SettingsRead& read,
                           const Settings& settings, std::vector<KeptLine> kept) {
    path_ = path;
    read_ = read;
    settings_ = settings;
    kept_ = std::move(kept);
    marked_ = false;
    writeError_.clear();
}

bool SettingsStore::save(const Settings& now) {
    if (!marked_) return true;
    // Cleared before the outcome is known, so a failing write is not tried again at each call but
    // at the next marked change.
    marked_ = false;
    // A setting changed and changed back needs no write.
    if (now == settings_) return true;
    if (read_.outcome == SettingsRead::Unreadable) {
        writeError_ = "the file could not be read";
        return false;
    }
    std::string error;
    if (!writeSettings(path_, now, error, kept_)) {
        writeError_ = error;
        return false;
    }
    // Updated after a successful write alone, so after a failure the comparison above still sees
    // the difference from the file.
    settings_ = now;
    writeError_.clear();
    return true;
}

// Names the gravest trouble first: an unreadable file, where nothing will be saved, then a failed
// write, then lines not taken.
std::string SettingsStore::problem() const {
    if (read_.outcome == SettingsRead::Unreadable)
        return "Settings cannot be read (" + read_.reason + "), changes are not saved: " + path_;
    if (!writeError_.empty()) return "Settings could not be saved (" + writeError_ + "): " + path_;
    if (!read_.problems.empty()) {
        const size_t n = read_.problems.size();
        // The problems are sorted by line, so front() is the first one in the file.
        return "Settings: " + std::to_string(n) + (n == 1 ? " line" : " lines") +
               " not taken, kept in the file (" + read_.problems.front() + "): " + path_;
    }
    return "";
}

std::string settingsPath(const std::string& configHome) {
    return configHome + "/coilquest/coilquest.ini";
}
