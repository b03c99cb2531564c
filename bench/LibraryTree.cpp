/*
 * Builds or reuses the known-files benchmark tree. A shape line records the three counts, and when
 * it matches, the files on disk are taken as they are, with only the paths and sizes worked out
 * again. WriteContent gives each file its own bytes by seeding a Mersenne Twister per file: odd
 * seeds for library files and even seeds for inputs. So an input and its candidate share a size
 * but not their contents.
 */
#include "bench/LibraryTree.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>

namespace sorvane::bench {
namespace {

namespace fs = std::filesystem;

constexpr int kFilesPerFolder = 100;
constexpr size_t kBlock = 4096;

std::string Numbered(const char* pattern, int number) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, number);
    return text;
}

// Writes size bytes of content no other file has: random blocks from a generator seeded per file
// (sparse: only the first block, the rest a hole).
void WriteContent(const std::string& path, uint64_t size, uint64_t seed, bool sparse) {
    fs::create_directories(fs::path(path).parent_path());
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) throw std::runtime_error("cannot write " + path);
    std::mt19937_64 random(seed);
    std::vector<uint64_t> block(kBlock / 8);
    for (uint64_t done = 0; done < size; done += kBlock) {
        for (uint64_t& word : block) word = random();
        // The last block is cut short: a size of 5000 writes 4096 bytes, then 904.
        const size_t length = static_cast<size_t>(std::min<uint64_t>(kBlock, size - done));
        if (write(fd, block.data(), length) != static_cast<ssize_t>(length))
            throw std::runtime_error("cannot write " + path);
        // A sparse file gets only its first random block; the ftruncate below then extends it to
        // size with a hole.
        if (sparse) break;
    }
    if (ftruncate(fd, static_cast<off_t>(size)) != 0) throw std::runtime_error("cannot size " + path);
    close(fd);
}

}  // namespace

LibraryTree BuildLibraryTree(const std::string& root, int libraryFiles, int inputFiles,
                             int photoKiB) {
    LibraryTree tree;
    tree.input = root + "/in";
    tree.output = root + "/out";
    const uint64_t photoBytes = uint64_t{1024} * static_cast<uint64_t>(photoKiB);
    const std::string shape = Numbered("%d", libraryFiles) + " " + Numbered("%d", inputFiles) +
                              " " + Numbered("%d", photoKiB);
    const std::string shapeFile = root + "/shape";
    bool built = false;
    if (std::ifstream known(shapeFile); known) {
        std::string line;
        std::getline(known, line);
        built = line == shape;
    }
    if (!built) {
        // A missing or different shape clears both folders, so files of an earlier shape do not
        // linger among the new ones.
        fs::remove_all(tree.input);
        fs::remove_all(tree.output);
    }
    // Input i and candidate i have the size photoBytes + 7 i; the other library files sizes
    // above every input's.
    for (int i = 0; i < libraryFiles; ++i) {
        const std::string path = tree.output + Numbered("/%04d", i / kFilesPerFolder) +
                                 Numbered("/P%06d.JPG", i);
        const bool candidate = i < inputFiles;
        // With photoKiB 64 and 10 inputs, candidate 3 has 65536 + 21 bytes. Library file 10 has
        // 65536 + 70 + 10, which is above input 9's 65536 + 63. Since i is at least inputFiles, no
        // non-candidate size can meet an input's.
        const uint64_t size = candidate ? photoBytes + 7 * static_cast<uint64_t>(i)
                                        : photoBytes + 7 * static_cast<uint64_t>(inputFiles) +
                                              static_cast<uint64_t>(i);
        if (!built) WriteContent(path, size, 2 * static_cast<uint64_t>(i) + 1, !candidate);
        if (candidate) {
            tree.candidates.push_back(path);
            tree.candidateBytes += size;
        }
    }
    for (int i = 0; i < inputFiles; ++i) {
        const std::string path = tree.input + Numbered("/d%03d", i / kFilesPerFolder) +
                                 Numbered("/IMG_%06d.JPG", i);
        const uint64_t size = photoBytes + 7 * static_cast<uint64_t>(i);
        if (!built) WriteContent(path, size, 2 * static_cast<uint64_t>(i) + 2, false);
        tree.inputs.push_back(path);
        // candidateBytes adds each input's size too, so it totals every byte a hashing pass would
        // read.
        tree.candidateBytes += size;
    }
    // The shape is written only after every file, so a run cut short does not mark its own shape
    // as built.
    if (!built) std::ofstream(shapeFile) << shape << "\n";
    return tree;
}

}  // namespace sorvane::bench
