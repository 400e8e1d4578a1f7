#pragma once
// A settings file of "[section]" headers and "key = value" lines, with
// whole-line comments starting with ';' or '#'. It is kept line by line so
// that rewriting it changes only the lines of the values that changed:
// the player's comments, blank lines, unknown sections and keys, and every
// untouched line stay byte for byte. A value runs to the end of its line
// (';' and '#' are key names, so they never start a comment mid-line).
// Section and key names are matched without regard to ASCII case.
#include <string>
#include <string_view>
#include <vector>

class IniDocument {
public:
    // A "key = value" line as read: its section ("" before the first
    // header), its key and value without surrounding blanks, and its
    // number counted from 1.
    struct Entry {
        std::string section;
        std::string key;
        std::string value;
        int line = 0;
    };

    IniDocument() = default;
    explicit IniDocument(std::string_view text);

    // Every "key = value" line in file order.
    std::vector<Entry> Entries() const;
    // The numbers of the lines that are neither a header, a key line, a
    // comment nor blank.
    std::vector<int> MalformedLines() const;

    // Gives `key` of `section` that value: its last line is rewritten and
    // earlier lines of the same key go; a key not there yet is added after
    // the last line of its section, and a section not there yet at the end.
    void Set(std::string_view section, std::string_view key, std::string_view value);
    // Removes every line of `key` in `section`.
    void Remove(std::string_view section, std::string_view key);

    std::string Text() const;

    // Whether two section or key names are the same, ASCII case aside.
    static bool SameName(std::string_view a, std::string_view b);

private:
    enum class Kind { Other, Header, Entry, Malformed };
    struct Line {
        std::string text;  // without its '\n'; a '\r' before it stays
        Kind kind = Kind::Other;
        std::string section;
        std::string key;
        std::string value;
    };

    static Line Parse(std::string_view text, const std::string& section);
    static Line MakeEntry(std::string_view section, std::string_view key, std::string_view value, bool crlf);
    void Insert(size_t position, Line line);

    std::vector<Line> lines;
    // Whether the last line ends with '\n' (a file ending mid-line keeps
    // doing so until a line is added after it).
    bool endsWithNewline = true;
};
