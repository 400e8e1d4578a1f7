/*
 * Asks fontconfig for the nearest scalable font to a family and weight, and reports its file, its
 * face and whether it is bold.
 */
#include "engine/platform/sdl/FontFile.h"

#include <fontconfig/fontconfig.h>

#include "engine/Failure.h"

namespace sdlplatform {

FontFile FindFontFile(const std::string& family, bool bold) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // Both substitutions must precede the match: they fill in the configured aliases and the
    // defaults that it compares.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);

    FcChar8* path = nullptr;
    if (!match || FcPatternGetString(match, FC_FILE, 0, &path) != FcResultMatch) {
        if (match) {
            FcPatternDestroy(match);
        }
        throw platform::PlatformError("no font found for \"" + family + "\"");
    }
    FontFile file;
    // The path belongs to the match, so it is copied before the match is destroyed.
    file.path = reinterpret_cast<const char*>(path);
    FcPatternGetInteger(match, FC_INDEX, 0, &file.faceIndex);
    // Stays regular if the match names no weight, so isBold is then false.
    int weight = FC_WEIGHT_REGULAR;
    FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
    file.isBold = weight >= FC_WEIGHT_BOLD;
    FcPatternDestroy(match);
    return file;
}

}  // namespace sdlplatform
