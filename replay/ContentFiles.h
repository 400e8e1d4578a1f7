#pragma once
// The content files a round loads, named below the program's folder, with
// a digest of each: the level's three data files and every file of the
// Objects, Materials and Textures folders. A replay holds them in its
// header; it replays only against the same content.
#include <string>
#include <vector>

#include "replay/ReplayFormat.h"

namespace replay {

// Sorted by name. A file that cannot be read has the digest 0.
std::vector<ContentFile> DigestContent(const std::string& programDirectory);

// Why the content beside the program is not the recorded one ("Objects/
// Weapon.obj differs"), or empty when it is the same.
std::string ContentDifference(const std::vector<ContentFile>& recorded, const std::string& programDirectory);

}  // namespace replay
