#pragma once
// Reads the game's text data files item by item: items are separated by a
// comma or a line end, blanks before an item are skipped, strings stand
// between double quotes and numbers use '.' whatever the process locale.
// Every read that cannot produce its value throws ItemReadError.
//
// The whole file is read when the reader is made and the file is closed at
// once, so a failing read never leaves a file open and only one data file is
// ever open at a time.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/Failure.h"

// Its message names the file and the item.
class ItemReadError : public TarvexError {
public:
    using TarvexError::TarvexError;
};

class ItemReader {
public:
    // Throws ItemReadError when the file cannot be opened.
    explicit ItemReader(const std::string& path);

    int16_t ReadInt16();
    int32_t ReadInt32();
    float ReadSingle();
    std::string ReadString();

private:
    // The next item without its separator: a quoted string's contents, or
    // the raw text of any other item with surrounding blanks removed.
    std::string NextItem();
    [[noreturn]] void Fail(const std::string& what) const;
    bool AtLineEnd() const;
    void SkipLineEnd();
    void SkipToSeparator();
    template <typename Integer>
    Integer ReadInteger(const char* kind);

    std::string path;
    std::string text;
    size_t cursor = 0;
    int itemNumber = 0;
};
