/*
 * Turns the text of the options file into Options and writes changed settings back into that same
 * text. Reading and saving share one path: ReadBounded fetches the bytes, IniDocument splits them
 * into entries, and OptionsOf judges the values, so a save sees the file just as ReadOptions does.
 * Failures travel up as PlatformError, and the two public functions turn them into one line on the
 * error stream.
 */
#include "files/OptionsFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>

#include "engine/Failure.h"
#include "engine/platform/UserDataDirectory.h"
#include "files/DurableFile.h"
#include "files/IniDocument.h"

namespace {

// The file's bytes; none for a missing file. Throws PlatformError for a
// file that is there and cannot be read, is not a plain file (a folder, a
// pipe that would never end) or is too large.
std::optional<std::string> ReadBounded(const std::string& path) {
    // O_NONBLOCK lets the open of a pipe with no writer return at once, so that the fstat check
    // below can refuse it instead of the game hanging here.
    const int handle = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (handle < 0) {
        if (errno == ENOENT) {
            return std::nullopt;
        }
        throw platform::PlatformError(path + " cannot be read (" + std::strerror(errno) + ")");
    }
    std::string bytes;
    std::string problem;
    struct stat status {};
    if (fstat(handle, &status) != 0 || !S_ISREG(status.st_mode)) {
        problem = "it is not a plain file";
    } else {
        char buffer[4096];
        while (problem.empty()) {
            const ssize_t count = read(handle, buffer, sizeof buffer);
            if (count < 0 && errno == EINTR) {
                continue;
            }
            if (count < 0) {
                problem = std::strerror(errno);
            } else if (count == 0) {
                break;
            } else if (bytes.size() + static_cast<size_t>(count) > LONGEST_OPTIONS_FILE) {
                // The size is tested before the bytes are added: sixteen full reads of 4096 reach
                // 65536 and still pass, one byte more is refused.
                problem = "it is larger than " + std::to_string(LONGEST_OPTIONS_FILE / 1024) + " KiB";
            } else {
                bytes.append(buffer, static_cast<size_t>(count));
            }
        }
    }
    close(handle);
    if (!problem.empty()) {
        throw platform::PlatformError(path + " cannot be read (" + problem + ")");
    }
    return bytes;
}

std::string Where(const std::string& path, int line) {
    return "tarvex: " + path + " line " + std::to_string(line) + ": ";
}

// The options a document gives; each line it cannot use, on `errors`.
Options OptionsOf(const IniDocument& document, const std::string& path, std::ostream* errors) {
    Options options;
    std::map<Setting, int> lineOf;
    // Said in the order of the lines.
    std::multimap<int, std::string> refusals;
    for (const int line : document.MalformedLines()) {
        refusals.emplace(line, "expected [section] or key = value; the line is not used");
    }
    for (const IniDocument::Entry& entry : document.Entries()) {
        for (const SettingRule& rule : SettingRules()) {
            if (!IniDocument::SameName(entry.section, rule.section) ||
                !IniDocument::SameName(entry.key, rule.key)) {
                continue;
            }
            // Unchecked, because a clash check here would compare with settings whose lines are
            // still to come: of two actions that swap their default keys, the first would be
            // refused. When a key is repeated, its last usable line wins.
            const std::string refusal = options.SetUnchecked(rule.setting, entry.value);
            if (refusal.empty()) {
                lineOf[rule.setting] = entry.line;
            } else {
                refusals.emplace(entry.line, refusal + "; keeping " + options.Text(rule.setting));
            }
        }
    }
    for (const auto& [line, refusal] : refusals) {
        if (errors) {
            *errors << Where(path, line) << refusal << "\n";
        }
    }
    // A control bound twice: the later line gives way, until none is left
    // (the defaults never clash).
    while (const std::optional<std::array<Setting, 2>> clash = options.FirstClash()) {
        const Setting later = lineOf[(*clash)[0]] > lineOf[(*clash)[1]] ? (*clash)[0] : (*clash)[1];
        const Setting held = later == (*clash)[0] ? (*clash)[1] : (*clash)[0];
        if (errors) {
            *errors << Where(path, lineOf[later]) << RuleOf(later).key << " = " << options.Text(later)
                    << " binds a control of " << RuleOf(held).key << " = " << options.Text(held)
                    << "; keeping " << RuleOf(later).defaultText << "\n";
        }
        options.Reset(later);
        lineOf[later] = 0;
    }
    return options;
}

}  // namespace

std::string OptionsFilePath(const char* xdgConfigHome, const char* home) {
    const std::string folder = PerUserConfigDirectory(xdgConfigHome, home);
    return folder.empty() ? "" : (std::filesystem::path(folder) / OPTIONS_FILE_NAME).string();
}

std::string OptionsFilePath() { return OptionsFilePath(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME")); }

Options ReadOptions(const std::string& path, std::ostream& errors) {
    if (path.empty()) {
        return Options();
    }
    try {
        const std::optional<std::string> bytes = ReadBounded(path);
        return bytes ? OptionsOf(IniDocument(*bytes), path, &errors) : Options();
    } catch (const platform::PlatformError& error) {
        errors << "tarvex: " << error.what() << "; the game keeps its default options\n";
        return Options();
    }
}

bool SaveOptions(const std::string& path, const Options& options, std::ostream& errors) {
    try {
        if (path.empty()) {
            throw platform::PlatformError("there is no home folder to keep the options in");
        }
        std::error_code ignored;
        // The error_code form keeps a failure from throwing filesystem_error, which the catch
        // below does not take.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
        // Held from before the read until after the write, so that another copy of the game taking
        // the same lock cannot save in between and have its change overwritten.
        const FileLock lock(path);
        // A missing file counts as an empty document, while one that cannot be read throws here,
        // before anything is written.
        const std::string before = ReadBounded(path).value_or("");
        IniDocument document(before);
        // What the file says now (another copy of the game may have saved
        // since): a setting it already holds keeps its line untouched.
        const Options inFile = OptionsOf(document, path, nullptr);
        for (const SettingRule& rule : SettingRules()) {
            // A refused line leaves its setting at the default in inFile, so the line stays in the
            // file as long as the player's value is the default too.
            if (inFile.Text(rule.setting) == options.Text(rule.setting)) {
                continue;
            }
            if (options.IsDefault(rule.setting)) {
                document.Remove(rule.section, rule.key);
            } else {
                document.Set(rule.section, rule.key, options.Text(rule.setting));
            }
        }
        if (document.Text() != before) {
            WriteFileDurably(lock, document.Text());
        }
        return true;
    } catch (const platform::PlatformError& error) {
        errors << "tarvex: the options were not saved: " << error.what()
               << "; they last until the game ends\n";
        return false;
    }
}
