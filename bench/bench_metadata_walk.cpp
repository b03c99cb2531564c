// Metadata walk benchmark: how long MediaReader takes over files crafted to make its directory
// and box walks slow, each about 1 MiB, the most of a file it reads.
//
//   bench_metadata_walk [--passes N] [--write-seeds DIR]
//
// The files: the TIFF block of OverlappingDirectoriesTiff (43,000 links, the root directory
// linking the EXIF sub-directory at offsets 12 bytes apart) as a TIFF and as a CR2, the same
// shape in every APP1 section a JPEG head can hold, in a HEIC's Exif item, a PNG's eXIf chunk and
// a WebP's EXIF chunk; a HEIC whose iloc box lists items of 65,535 extents of no bytes each;
// and an MP4 of 130,000 empty boxes before its movie box. Each file is read N times (default 5)
// with the cache warm; the best and the worst read of each are reported against the goal of
// 50 ms a file. Without the walk budget the TIFF took 28 s, the CR2 39 s.
//
// --write-seeds DIR writes the same shapes, cut to what the fuzz targets take (128 KiB), into
// DIR/fuzz_*/ as seeds, and ends.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/OverlappingDirectories.h"
#include "bench/PassTimer.h"
#include "metadata/MediaReader.h"

namespace {

namespace fs = std::filesystem;
using sorvane::bench::OverlappingDirectoriesTiff;

constexpr double kGoalMilliseconds = 50;
// The links that make a block of about 1 MB, within the 1 MiB a file is read to.
constexpr uint32_t kFileLinks = 42000;
// The links of one APP1 section's block (a section holds at most 64 KiB).
constexpr uint32_t kSectionLinks = 2700;
constexpr int kJpegSections = 19;  // the most kept sections before the start of scan

std::string Big(uint64_t value, int count) {
    std::string bytes(static_cast<size_t>(count), '\0');
    for (int i = 0; i < count; ++i)
        bytes[static_cast<size_t>(count - 1 - i)] = static_cast<char>(value >> (8 * i));
    return bytes;
}

std::string Little32(uint32_t value) {
    const std::string big = Big(value, 4);
    return {big.rbegin(), big.rend()};
}

std::string Box(const std::string& type, const std::string& payload) {
    return Big(8 + payload.size(), 4) + type + payload;
}

std::string FullBox(const std::string& type, const std::string& payload) {
    return Box(type, std::string(4, '\0') + payload);
}

std::string Jpeg(uint32_t links, int sections) {
    const std::string app1 = "Exif" + std::string(2, '\0') + OverlappingDirectoriesTiff(links);
    std::string jpeg = "\xFF\xD8";
    for (int i = 0; i < sections; ++i) jpeg += "\xFF\xE1" + Big(app1.size() + 2, 2) + app1;
    return jpeg + "\xFF\xDA" + Big(2, 2);
}

// A HEIC whose one item, of type Exif, lies in mdat and holds the block.
std::string HeicWithExif(const std::string& tiff) {
    const std::string item = Big(0, 4) + tiff;
    const std::string ftyp = Box("ftyp", "heic" + Big(0, 4) + "mif1heic");
    auto meta = [&](uint32_t itemAt) {
        const std::string infe =
            Box("infe", std::string("\x02\0\0\0", 4) + Big(1, 2) + Big(0, 2) + "Exif" + '\0');
        const std::string iloc = std::string("\x44\0", 2) + Big(1, 2) + Big(1, 2) + Big(0, 2) +
                                 Big(1, 2) + Big(itemAt, 4) + Big(item.size(), 4);
        return FullBox("meta", FullBox("iinf", Big(1, 2) + infe) + FullBox("iloc", iloc));
    };
    const auto itemAt = static_cast<uint32_t>(ftyp.size() + meta(0).size() + 8);
    return ftyp + meta(itemAt) + Box("mdat", item);
}

// A HEIC whose iloc lists items of 65,535 extents each, all of whose fields have size 0, so
// that an extent takes no byte of the box; the Exif item is not among them.
std::string HeicWithEmptyExtents(size_t bytes) {
    const std::string infe =
        Box("infe", std::string("\x02\0\0\0", 4) + Big(0xFFFF, 2) + Big(0, 2) + "Exif" + '\0');
    const size_t items = std::min<size_t>(bytes / 8, 0xFFFF);  // a 16-bit count
    std::string iloc = std::string("\x01\0\0\0", 4) + std::string(2, '\0') + Big(items, 2);
    for (size_t i = 0; i < items; ++i) iloc += Big(1, 2) + Big(0, 2) + Big(0, 2) + Big(0xFFFF, 2);
    return Box("ftyp", "heic" + Big(0, 4) + "mif1heic") +
           FullBox("meta", FullBox("iinf", Big(1, 2) + infe) + Box("iloc", iloc));
}

std::string Png(const std::string& tiff) {
    auto chunk = [](const std::string& type, const std::string& data) {
        return Big(data.size(), 4) + type + data + Big(0, 4);
    };
    return "\x89PNG\r\n\x1A\n" + chunk("IHDR", std::string(13, '\0')) + chunk("eXIf", tiff) +
           chunk("IEND", "");
}

std::string Webp(const std::string& tiff) {
    const std::string chunk = "EXIF" + Little32(static_cast<uint32_t>(tiff.size())) + tiff +
                              std::string(tiff.size() % 2, '\0');
    return "RIFF" + Little32(static_cast<uint32_t>(4 + chunk.size())) + "WEBP" + chunk;
}

std::string Mp4WithEmptyBoxes(size_t boxes) {
    std::string file = Box("ftyp", "isom" + Big(0, 4) + "isom");
    for (size_t i = 0; i < boxes; ++i) file += Box("free", "");
    return file + Box("moov", FullBox("mvhd", std::string(96, '\0')));
}

struct CraftedFile {
    std::string name;
    std::string bytes;
};

std::vector<CraftedFile> CraftedFiles() {
    const std::string tiff = OverlappingDirectoriesTiff(kFileLinks);
    return {
        {"overlapping.tif", tiff},
        {"overlapping.cr2", tiff},
        {"overlapping.jpg", Jpeg(kSectionLinks, kJpegSections)},
        {"overlapping.heic", HeicWithExif(tiff)},
        {"overlapping.png", Png(tiff)},
        {"overlapping.webp", Webp(tiff)},
        {"empty-extents.heic", HeicWithEmptyExtents(1000 * 1000)},
        {"empty-boxes.mp4", Mp4WithEmptyBoxes(130000)},
    };
}

// The fuzz targets read at most 128 KiB of a seed.
std::vector<CraftedFile> Seeds() {
    const std::string tiff = OverlappingDirectoriesTiff(5400);
    return {
        {"fuzz_tiff_file/overlapping-directories.tif", tiff},
        // That target's first byte picks the name: an even one reads the rest by its content.
        {"fuzz_media_reader/overlapping-directories", std::string(1, '\0') + tiff},
        {"fuzz_exif_reader/overlapping-directories.jpg", Jpeg(kSectionLinks, 1)},
        {"fuzz_heif_exif/overlapping-directories.heic", HeicWithExif(tiff)},
        {"fuzz_heif_exif/empty-extents.heic", HeicWithEmptyExtents(100 * 1000)},
        {"fuzz_png_exif/overlapping-directories.png", Png(tiff)},
        {"fuzz_webp_exif/overlapping-directories.webp", Webp(tiff)},
    };
}

void Write(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

int Run(int passes) {
    char pattern[] = "/tmp/sorvane-walk-XXXXXX";
    if (!mkdtemp(pattern)) return 1;
    const fs::path folder = pattern;
    std::printf("file                  bytes      best ms   worst ms   goal <= %.0f ms\n",
                kGoalMilliseconds);
    bool met = true;
    for (const CraftedFile& file : CraftedFiles()) {
        Write(folder / file.name, file.bytes);
        const std::string path = folder / file.name;
        double best = 1e300, worst = 0;
        sorvane::MediaReader::Result result{};
        for (int i = 0; i < passes; ++i) {
            sorvane::MediaReader reader;
            const double seconds = sorvane::bench::Time([&] { result = reader.Read(path); }).wall;
            best = std::min(best, seconds * 1000);
            worst = std::max(worst, seconds * 1000);
        }
        met = met && worst <= kGoalMilliseconds;
        std::printf("%-20s %8zu %10.2f %10.2f   %s (%s)\n", file.name.c_str(), file.bytes.size(),
                    best, worst, worst <= kGoalMilliseconds ? "met" : "MISSED",
                    result == sorvane::MediaReader::Result::kRead ? "read" : "unreadable");
    }
    fs::remove_all(folder);
    std::printf("every file within %.0f ms: %s\n", kGoalMilliseconds, met ? "met" : "MISSED");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    int passes = 5;
    std::string seeds;
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        if (word == "--passes" && i + 1 < argc) {
            passes = std::max(1, std::atoi(argv[++i]));
        } else if (word == "--write-seeds" && i + 1 < argc) {
            seeds = argv[++i];
        } else {
            std::fprintf(stderr, "usage: bench_metadata_walk [--passes N] [--write-seeds DIR]\n");
            return 2;
        }
    }
    try {
        if (!seeds.empty()) {
            for (const CraftedFile& seed : Seeds()) Write(fs::path(seeds) / seed.name, seed.bytes);
            return 0;
        }
        return Run(passes);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench_metadata_walk: %s\n", error.what());
        return 1;
    }
}
