// Reads fuzzed bytes as a data file with a sequence of item kinds taken from
// the first bytes, the way each text format asks for them.
#include <cstddef>
#include <cstdint>

#include "FuzzInput.h"
#include "files/ItemReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const FuzzScratch scratch;
    if (size < 1) {
        return 0;
    }
    const size_t kindCount = data[0] % 32;
    if (size < 1 + kindCount) {
        return 0;
    }
    const std::string path = scratch.Write(
        "Data/fuzz.dat",
        std::string_view(reinterpret_cast<const char*>(data + 1 + kindCount), size - 1 - kindCount));
    try {
        ItemReader reader(path);
        for (size_t i = 0; i < kindCount; ++i) {
            switch (data[1 + i] % 4) {
                case 0: reader.ReadInt16(); break;
                case 1: reader.ReadInt32(); break;
                case 2: reader.ReadSingle(); break;
                default: reader.ReadString(); break;
            }
        }
    } catch (const ItemReadError&) {
    }
    return 0;
}
