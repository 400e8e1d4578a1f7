/*
 * Splits a settings text into lines that keep their raw text beside the parsed section, key and
 * value, and joins the raw texts again. Reading goes through the constructor and Parse, which is
 * handed the section of the last header so far; queries and edits then work on the parsed fields,
 * while Text() uses only the raw ones. An edit must therefore replace both together, which
 * MakeEntry does. Line numbers are positions in the list plus one, so they shift when Set or
 * Remove adds lines or takes some out.
 */
#include "files/IniDocument.h"

#include <algorithm>
#include <cctype>

namespace {

constexpr std::string_view BLANKS = " \t";

std::string_view Trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(BLANKS);
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(BLANKS) - first + 1);
}

}  // namespace

// The cast matters because tolower is undefined for negative char values, which bytes above 0x7F
// may be.
bool IniDocument::SameName(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

IniDocument::IniDocument(std::string_view text) {
    if (text.empty()) {
        return;
    }
    // The final newline is cut off and remembered, as splitting would otherwise yield an extra
    // empty line: "a=1" with its newline is one line, not two.
    endsWithNewline = text.back() == '\n';
    if (endsWithNewline) {
        text.remove_suffix(1);
    }
    std::string section;
    size_t start = 0;
    while (true) {
        const size_t end = text.find('\n', start);
        Line line = Parse(text.substr(start, end == std::string_view::npos ? end : end - start), section);
        // Only a well-formed header changes the section; after a malformed one, entries still
        // count to the section before.
        if (line.kind == Kind::Header) {
            section = line.section;
        }
        lines.push_back(std::move(line));
        if (end == std::string_view::npos) {
            break;
        }
        start = end + 1;
    }
}

IniDocument::Line IniDocument::Parse(std::string_view text, const std::string& section) {
    // The raw text is copied before the carriage return is cut off, so a CR LF file is written
    // back unchanged.
    Line line{std::string(text), Kind::Other, section, "", ""};
    if (!text.empty() && text.back() == '\r') {
        text.remove_suffix(1);
    }
    const std::string_view content = Trimmed(text);
    if (content.empty() || content.front() == ';' || content.front() == '#') {
        return line;
    }
    if (content.front() == '[') {
        if (content.back() != ']' || content.size() < 3) {
            line.kind = Kind::Malformed;
            return line;
        }
        line.kind = Kind::Header;
        line.section = std::string(Trimmed(content.substr(1, content.size() - 2)));
        return line;
    }
    // The first '=' divides the line, so "a = b=c" has the key "a" and the value "b=c".
    const size_t equals = content.find('=');
    const std::string_view key = equals == std::string_view::npos ? "" : Trimmed(content.substr(0, equals));
    if (key.empty()) {
        line.kind = Kind::Malformed;
        return line;
    }
    line.kind = Kind::Entry;
    line.key = std::string(key);
    line.value = std::string(Trimmed(content.substr(equals + 1)));
    return line;
}

std::vector<IniDocument::Entry> IniDocument::Entries() const {
    std::vector<Entry> entries;
    for (size_t index = 0; index < lines.size(); ++index) {
        const Line& line = lines[index];
        if (line.kind == Kind::Entry) {
            entries.push_back({line.section, line.key, line.value, static_cast<int>(index + 1)});
        }
    }
    return entries;
}

std::vector<int> IniDocument::MalformedLines() const {
    std::vector<int> numbers;
    for (size_t index = 0; index < lines.size(); ++index) {
        if (lines[index].kind == Kind::Malformed) {
            numbers.push_back(static_cast<int>(index + 1));
        }
    }
    return numbers;
}

IniDocument::Line IniDocument::MakeEntry(std::string_view section, std::string_view key,
                                         std::string_view value, bool crlf) {
    std::string text = std::string(key) + " = " + std::string(value) + (crlf ? "\r" : "");
    return Line{std::move(text), Kind::Entry, std::string(section), std::string(key), std::string(value)};
}

void IniDocument::Insert(size_t position, Line line) {
    if (position == lines.size() && !endsWithNewline) {
        endsWithNewline = true;  // the old last line now ends before the new one
    }
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(position), std::move(line));
}

void IniDocument::Set(std::string_view section, std::string_view key, std::string_view value) {
    const auto isKey = [&](const Line& line) {
        return line.kind == Kind::Entry && SameName(line.section, section) && SameName(line.key, key);
    };
    const auto last = std::find_if(lines.rbegin(), lines.rend(), isKey);
    if (last != lines.rend()) {
        // The old line's ending and the spelling of its names are kept; the value is new, and '='
        // gets one blank on both sides.
        const bool crlf = !last->text.empty() && last->text.back() == '\r';
        *last = MakeEntry(last->section, last->key, value, crlf);
        // Earlier lines of the key would read as overruled; they go.
        const auto kept = static_cast<std::ptrdiff_t>(lines.rend() - last) - 1;
        // `kept` is the index of the rewritten line: with the key at indexes 1 and 3 of 5 lines,
        // rend() - last is 4 and `kept` is 3, so only the lines before it are searched.
        const auto earlier = std::remove_if(lines.begin(), lines.begin() + kept, isKey);
        lines.erase(earlier, lines.begin() + kept);
        return;
    }
    const bool crlf = !lines.empty() && !lines.front().text.empty() && lines.front().text.back() == '\r';
    // Blank and comment lines do not count here, so a new key goes right under the section's last
    // key or header, not below the blank line that parts it from the next section.
    const auto lastOfSection = std::find_if(lines.rbegin(), lines.rend(), [&](const Line& line) {
        return (line.kind == Kind::Entry || line.kind == Kind::Header) && SameName(line.section, section);
    });
    size_t after = static_cast<size_t>(lines.rend() - lastOfSection);
    if (lastOfSection == lines.rend()) {
        if (!lines.empty()) {
            Insert(lines.size(), Line{crlf ? "\r" : "", Kind::Other, std::string(section), "", ""});
        }
        Insert(lines.size(), Line{"[" + std::string(section) + "]" + (crlf ? "\r" : ""), Kind::Header,
                                  std::string(section), "", ""});
        after = lines.size();
    }
    Insert(after, MakeEntry(section, key, value, crlf));
}

void IniDocument::Remove(std::string_view section, std::string_view key) {
    std::erase_if(lines, [&](const Line& line) {
        return line.kind == Kind::Entry && SameName(line.section, section) && SameName(line.key, key);
    });
}

std::string IniDocument::Text() const {
    std::string text;
    for (size_t index = 0; index < lines.size(); ++index) {
        text += lines[index].text;
        if (index + 1 < lines.size() || endsWithNewline) {
            text += '\n';
        }
    }
    return text;
}
