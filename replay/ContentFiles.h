#pragma once
// The content files a round loads, named below the program's folder, with
// a digest of each: the level's three data files and every file of the
// Objects, Materials, Textures and Sounds folders. A replay holds them in
// its header. They fall in two parts by name: the rules, every file that
// can change the game state or the platform calls a round makes (the data
// files, Objects, Materials and the texture lists), and the looks (the
// pictures and the sounds), which change only what is seen and heard. A
// replay replays only against the same rules; other looks are worth a
// warning to the person watching.
#include <cstdint>
#include <string>
#include <vector>

#include "replay/ReplayFormat.h"

namespace replay {

enum class ContentPart { Rules, Looks };

ContentPart PartOf(const std::string& name);

// Sorted by name. A file that cannot be read has the digest 0.
std::vector<ContentFile> DigestContent(const std::string& programDirectory);

// Why the rules beside the program are not the recorded ones ("Objects/
// Weapon.obj differs", "... is missing", "... was not there when the
// round was played"), or empty when they are the same.
std::string RulesDifference(const std::vector<ContentFile>& recorded, const std::string& programDirectory);

// Which recorded picture or sound differs beside the program or is
// missing, or empty when none does. Looks that a round recorded before
// they were listed are not asked for.
std::string LooksDifference(const std::vector<ContentFile>& recorded, const std::string& programDirectory);

// A content file's digest as 16 hexadecimal digits.
std::string DigestText(uint64_t digest);

}  // namespace replay
