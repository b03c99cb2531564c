#include "bench/DistinctPhotoTree.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

#include "bench/PassTimer.h"
#include "bench/PlanningJob.h"

namespace sorvane::bench {
namespace {

namespace fs = std::filesystem;

constexpr int kFilesPerFolder = 100;
constexpr size_t kFileBytes = 128 * 1024;

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The photos the tree is made of: every JPG directly in the corpus's folder, or the test photos.
std::vector<std::string> SeedPhotos() {
    std::string folder = CorpusJpgFolder();
    if (folder.empty()) folder = TestPhotosFolder();
    std::vector<std::string> seeds;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().extension() == ".jpg")
            seeds.push_back(ReadBytes(entry.path()));
    if (seeds.empty()) throw std::runtime_error("no photos in " + folder);
    return seeds;
}

// A photo as a file of the tree: its first 128 KiB, or all of it with image data up to that
// size before its end-of-image marker; the file's number in the data makes it unlike any other.
std::string TreeFileBytes(const std::string& photo, int number) {
    std::string bytes = photo.substr(0, kFileBytes);
    if (bytes.size() < kFileBytes) bytes.insert(bytes.size() - 2, kFileBytes - bytes.size(), 'U');
    const std::string mark = "#" + std::to_string(number) + "#";
    bytes.replace(bytes.size() - 2 - mark.size(), mark.size(), mark);
    return bytes;
}

void BuildTree(const std::string& input, int files) {
    const std::vector<std::string> seeds = SeedPhotos();
    for (int i = 0; i < files; ++i) {
        const std::string folder = input + "/d" + std::to_string(i / kFilesPerFolder);
        if (i % kFilesPerFolder == 0) fs::create_directories(folder);
        char name[32];
        std::snprintf(name, sizeof name, "/IMG_%06d.JPG", i);
        std::ofstream(folder + name, std::ios::binary)
            << TreeFileBytes(seeds[static_cast<size_t>(i) % seeds.size()], i);
    }
}

}  // namespace

std::string PrepareDistinctPhotoTree(const std::string& root, int files) {
    const std::string input = root + "/in";
    if (fs::exists(input)) {
        std::printf("tree: %s, as built before\n", input.c_str());
        return input;
    }
    const auto start = std::chrono::steady_clock::now();
    BuildTree(input, files);
    std::printf("tree: %d distinct JPG files of 128 KiB in %d folders, built in %.1f s\n", files,
                (files + kFilesPerFolder - 1) / kFilesPerFolder, SecondsSince(start));
    return input;
}

}  // namespace sorvane::bench
