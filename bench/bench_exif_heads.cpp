// JPEG head reading benchmark: how fast ExifReader reads the heads of many photos, against the
// bare cost of opening each file, reading its first 64 KiB and closing it.
//
//   bench_exif_heads FOLDER [PASSES]
//
// Lists every .jpg/.jpeg file under FOLDER (sub-folders included), warms the cache with one
// untimed pass of each kind, then times PASSES passes of each (default 5), alternating, and
// reports the best pass of each in files per second. Head reading is what the engine does per
// photo: open, ReadJpegSections, close, read the date text. The goal: at least half the
// baseline's speed. Run it on a tree of many photos (the corpus copied many times, say).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "metadata/ExifReader.h"
#include "platform/AsciiText.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr size_t kBaselineBytes = 64 * 1024;
constexpr int kDefaultPasses = 5;

bool IsJpegName(const fs::path& path) {
    const std::string extension = path.extension().string();
    return sorvane::EqualIgnoringAsciiCase(extension, ".jpg") ||
           sorvane::EqualIgnoringAsciiCase(extension, ".jpeg");
}

std::vector<std::string> ListPhotos(const std::string& folder) {
    std::vector<std::string> photos;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file() && IsJpegName(entry.path())) photos.push_back(entry.path());
    }
    std::sort(photos.begin(), photos.end());
    return photos;
}

// Both passes return something that depends on every file, so nothing is optimised away.
size_t ReadHeads(const std::vector<std::string>& photos) {
    size_t dated = 0;
    for (const std::string& path : photos) {
        std::FILE* file = std::fopen(path.c_str(), "rb");
        if (file == nullptr) continue;
        sorvane::ExifReader reader;
        const bool read = reader.ReadJpegSections(file);
        std::fclose(file);
        if (read && !reader.DateTimeText().empty()) ++dated;
    }
    return dated;
}

size_t ReadFirst64KiB(const std::vector<std::string>& photos) {
    static char buffer[kBaselineBytes];
    size_t bytes = 0;
    for (const std::string& path : photos) {
        std::FILE* file = std::fopen(path.c_str(), "rb");
        if (file == nullptr) continue;
        bytes += std::fread(buffer, 1, sizeof buffer, file);
        std::fclose(file);
    }
    return bytes;
}

template <typename Pass>
double Seconds(Pass pass, const std::vector<std::string>& photos, size_t& result) {
    const auto start = Clock::now();
    result = pass(photos);
    return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: bench_exif_heads FOLDER [PASSES]\n");
        return 2;
    }
    const int passes = argc == 3 ? std::max(1, std::atoi(argv[2])) : kDefaultPasses;
    const std::vector<std::string> photos = ListPhotos(argv[1]);
    if (photos.empty()) {
        std::fprintf(stderr, "no .jpg or .jpeg files under %s\n", argv[1]);
        return 1;
    }

    size_t dated = ReadHeads(photos);
    size_t bytes = ReadFirst64KiB(photos);
    double bestHeads = 1e300;
    double bestBaseline = 1e300;
    for (int pass = 0; pass < passes; ++pass) {
        bestHeads = std::min(bestHeads, Seconds(ReadHeads, photos, dated));
        bestBaseline = std::min(bestBaseline, Seconds(ReadFirst64KiB, photos, bytes));
    }

    const double files = static_cast<double>(photos.size());
    const double headsRate = files / bestHeads;
    const double baselineRate = files / bestBaseline;
    std::printf("photos:                          %zu (%zu with a shooting date)\n", photos.size(),
                dated);
    std::printf("head reading (ExifReader):       %.0f files/s\n", headsRate);
    std::printf("baseline (open, 64 KiB, close):  %.0f files/s (%zu bytes read)\n", baselineRate,
                bytes);
    std::printf("head reading / baseline:         %.2f (goal: at least 0.50)\n",
                headsRate / baselineRate);
    return headsRate >= baselineRate / 2 ? 0 : 1;
}
