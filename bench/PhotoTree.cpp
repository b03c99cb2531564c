/*
 * Builds the planning benchmark's photo tree in two steps. MakeSeeds first writes real seed files
 * into root/seeds, then MakeLinks hard-links each tree file to one of them in turn, so the tree
 * costs little room. The seeds are the six listed corpus photos and sixty copies of one of them
 * with its shooting-time text replaced, so that the plan spreads over many dates.
 */
#include "bench/PhotoTree.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

#include "bench/PlanningJob.h"

namespace sorvane::bench {
namespace {

namespace fs = std::filesystem;

constexpr int kFilesPerFolder = kPhotoTreeFilesPerFolder;
constexpr int kDatedCopies = 60;

// Corpus photos whose shooting time the engine accepts.
const char* const kCorpusPhotos[] = {
    "Canon_40D.jpg",   "Nikon_D70.jpg",    "Fujifilm_FinePix_E500.jpg",
    "Pentax_K10D.jpg", "Sony_HDR-HC3.jpg", "Canon_PowerShot_S40.jpg"};
constexpr const char* kDatedPhoto = "Canon_40D.jpg";
constexpr const char* kDatedPhotoTime = "2008:05:30 15:56:01";

std::string CorpusDir() {
    std::string corpus = CorpusJpgFolder();
    if (corpus.empty()) throw std::runtime_error("the corpus (../shared/corpus) is not here");
    return corpus;
}

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The seed files every link of the tree points at: corpus photos as they are, and copies of one
// of them with other shooting dates, so that the plan spreads over many target folders.
std::vector<std::string> MakeSeeds(const std::string& folder, int photoMiB) {
    fs::create_directories(folder);
    std::vector<std::string> seeds;
    for (const char* name : kCorpusPhotos) {
        std::string target = folder + "/" + name;
        // copy_file with default options throws when the target already exists, so root/seeds must
        // not hold these files yet.
        fs::copy_file(CorpusDir() + "/" + name, target);
        seeds.push_back(target);
    }
    std::string photo = ReadBytes(CorpusDir() + "/" + kDatedPhoto);
    // Only the first occurrence of the time text is replaced in each copy.
    size_t at = photo.find(kDatedPhotoTime);
    if (at == std::string::npos) throw std::runtime_error("no shooting time in the seed photo");
    for (int copy = 0; copy < kDatedCopies; ++copy) {
        char time[32];
        // Copy 13 gets 2017:02:14 10:13:00, from month 13 % 12 + 1, day 13 % 28 + 1 and minute 13.
        // The text has the same 19 characters as the original, so no offset in the file moves.
        std::snprintf(time, sizeof time, "2017:%02d:%02d 10:%02d:00", copy % 12 + 1, copy % 28 + 1,
                      copy);
        std::string dated = photo;
        dated.replace(at, std::strlen(kDatedPhotoTime), time);
        // More image data before the end-of-image marker; nothing reads it but a copy.
        dated.insert(dated.size() - 2, static_cast<size_t>(photoMiB) << 20, '\x55');
        std::string target = folder + "/dated_" + std::to_string(copy) + ".jpg";
        std::ofstream(target, std::ios::binary) << dated;
        seeds.push_back(target);
    }
    return seeds;
}

void MakeLinks(const std::string& input, const std::vector<std::string>& seeds, int files) {
    for (int i = 0; i < files; ++i) {
        std::string folder = input + "/d" + std::to_string(i / kFilesPerFolder);
        if (i % kFilesPerFolder == 0) fs::create_directories(folder);
        char name[32];
        std::snprintf(name, sizeof name, "/IMG_%06d.JPG", i);
        // Seeds are used round-robin: with 66 seeds, file 66 links the first corpus photo again.
        fs::create_hard_link(seeds[static_cast<size_t>(i) % seeds.size()], folder + name);
    }
}

}  // namespace

std::string BuildPhotoTree(const std::string& root, int files, int photoMiB) {
    MakeLinks(root + "/in", MakeSeeds(root + "/seeds", photoMiB), files);
    char line[200];
    // The folder count rounds up, so 1050 files give 11 folders.
    std::snprintf(line, sizeof line,
                  "%d JPG files in %d folders, links to %zu corpus photos and %d dated copies of "
                  "%d MiB",
                  files, (files + kFilesPerFolder - 1) / kFilesPerFolder, std::size(kCorpusPhotos),
                  kDatedCopies, photoMiB);
    return line;
}

}  // namespace sorvane::bench
