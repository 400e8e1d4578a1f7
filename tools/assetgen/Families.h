#pragma once
// One writer per family of files the game loads. Each writes its object,
// light, texture-list, bitmap and material files into the output folder.
#include "OutputFolder.h"

namespace assetgen {

void WriteLevelData(const OutputFolder& out);
void WriteLandscape(const OutputFolder& out);
void WriteWeaponAndBullet(const OutputFolder& out);
void WriteBotKeyFrames(const OutputFolder& out);
void WriteBloodDecal(const OutputFolder& out);
void WriteSounds(const OutputFolder& out);
void WriteStartImages(const OutputFolder& out);
void WriteMenuBackground(const OutputFolder& out);
void WritePointer(const OutputFolder& out);

}  // namespace assetgen
