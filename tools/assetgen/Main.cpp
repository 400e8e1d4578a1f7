// tarvex_assetgen [output folder]
// Writes every file the game loads into the output folder (by default the
// repository's assets folder). The output depends on nothing but this code,
// so running it again gives byte-identical files.
#include <exception>
#include <filesystem>
#include <iostream>

#include "Families.h"

#ifndef TARVEX_ASSETGEN_DEFAULT_OUTPUT
#define TARVEX_ASSETGEN_DEFAULT_OUTPUT "assets"
#endif

int main(int argc, char** argv) {
    const std::filesystem::path root = argc > 1 ? argv[1] : TARVEX_ASSETGEN_DEFAULT_OUTPUT;
    try {
        const assetgen::OutputFolder out(root);
        assetgen::WriteLevelData(out);
        assetgen::WriteMenuBackground(out);
        assetgen::WriteLandscape(out);
        assetgen::WriteWeaponAndBullet(out);
        assetgen::WriteBotKeyFrames(out);
        assetgen::WriteBloodDecal(out);
        assetgen::WriteSounds(out);
        assetgen::WriteStartImages(out);
        assetgen::WritePointer(out);
    } catch (const std::exception& error) {
        std::cerr << "tarvex_assetgen: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
