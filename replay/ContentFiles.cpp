/*
 * Lists the content files below the program's folder, digests them, and compares them with the
 * list a replay recorded. Both comparisons digest the files afresh, so nothing is kept between
 * calls. The digest 0 stands for a file that cannot be read, which lets absence be compared like
 * any other value. The rules are compared in both directions, the looks only from the recorded
 * side.
 */
#include "replay/ContentFiles.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace replay {

namespace {

const char* const LEVEL_DATA_FILES[] = {"Data/Startup.dat", "Data/Size.dat", "Data/Collission.dat"};
const char* const CONTENT_FOLDERS[] = {"Objects", "Materials", "Textures", "Sounds"};

uint64_t DigestFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return 0;
    }
    uint64_t digest = ContentDigest(nullptr, 0);
    char buffer[16384];
    // The last read can come up short and fail yet still leave bytes in the buffer, and gcount()
    // saves them: 20000 bytes are digested as 16384 and then 3616.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        digest = ContentDigest(buffer, static_cast<size_t>(in.gcount()), digest);
    }
    return in.bad() ? 0 : digest;
}

std::vector<std::string> ContentNames(const std::string& programDirectory) {
    // The data files are named without looking at the disk, so a missing one stays in the list
    // with digest 0.
    std::vector<std::string> names(std::begin(LEVEL_DATA_FILES), std::end(LEVEL_DATA_FILES));
    for (const char* folder : CONTENT_FOLDERS) {
        std::error_code error;
        // A folder that cannot be opened sets `error` and adds no names; subfolders are not
        // entered.
        for (const auto& entry : fs::directory_iterator(fs::path(programDirectory) / folder, error)) {
            if (entry.is_regular_file(error)) {
                names.push_back(std::string(folder) + "/" + entry.path().filename().string());
            }
        }
    }
    // Directory order is unspecified, so sorting keeps the list the same from run to run.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

std::vector<ContentFile> DigestContent(const std::string& programDirectory) {
    std::vector<ContentFile> files;
    for (const std::string& name : ContentNames(programDirectory)) {
        files.push_back({name, DigestFile(fs::path(programDirectory) / name)});
    }
    return files;
}

ContentPart PartOf(const std::string& name) {
    const auto endsWith = [&name](const std::string& end) {
        return name.size() >= end.size() && name.compare(name.size() - end.size(), end.size(), end) == 0;
    };
    // "Textures/a.bmp" is a look, but "Textures/a.lst" falls to the rules.
    const bool picture = name.rfind("Textures/", 0) == 0 && !endsWith(".lst");
    return picture || name.rfind("Sounds/", 0) == 0 ? ContentPart::Looks : ContentPart::Rules;
}

namespace {

// The first recorded file of `part` that differs from the one present.
std::string RecordedDifference(const std::vector<ContentFile>& recorded,
                               const std::vector<ContentFile>& present, ContentPart part) {
    for (const ContentFile& file : recorded) {
        // Tested before the part, so such a name is reported whichever part is asked for.
        if (file.name.find("..") != std::string::npos) {
            return file.name + " lies outside the content";
        }
        if (PartOf(file.name) != part) {
            continue;
        }
        const auto match = std::find_if(present.begin(), present.end(), [&](const ContentFile& candidate) {
            return candidate.name == file.name;
        });
        // A file recorded with digest 0 and still absent counts as the same.
        const uint64_t digest = match != present.end() ? match->digest : 0;
        if (digest != file.digest) {
            return file.name + (digest == 0 ? " is missing" : " differs");
        }
    }
    return "";
}

}  // namespace

std::string RulesDifference(const std::vector<ContentFile>& recorded, const std::string& programDirectory) {
    const std::vector<ContentFile> present = DigestContent(programDirectory);
    const std::string difference = RecordedDifference(recorded, present, ContentPart::Rules);
    if (!difference.empty()) {
        return difference;
    }
    // The first pass cannot see files that were added since, so this one looks for rules without a
    // recorded name.
    for (const ContentFile& file : present) {
        const auto match = std::find_if(recorded.begin(), recorded.end(), [&](const ContentFile& candidate) {
            return candidate.name == file.name;
        });
        if (PartOf(file.name) == ContentPart::Rules && match == recorded.end()) {
            return file.name + " was not there when the round was played";
        }
    }
    return "";
}

std::string LooksDifference(const std::vector<ContentFile>& recorded, const std::string& programDirectory) {
    return RecordedDifference(recorded, DigestContent(programDirectory), ContentPart::Looks);
}

std::string DigestText(uint64_t digest) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(digest));
    return text;
}

}  // namespace replay
