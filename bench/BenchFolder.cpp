/*
 * Gives a benchmark its working folder: a named folder is taken as it is and always kept,
 * otherwise mkdtemp makes a fresh one below base.
 */
#include "bench/BenchFolder.h"

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <vector>

namespace sorvane::bench {

BenchFolder::BenchFolder(const std::string& named, bool keep, const std::string& base)
    : path_(named), keep_(keep || !named.empty()) {
    if (!path_.empty()) return;
    std::string pattern = base + "/sorvane-bench-XXXXXX";
    // mkdtemp rewrites the XXXXXX in place, so the pattern is copied into a writable,
    // null-terminated buffer.
    std::vector<char> writable(pattern.begin(), pattern.end());
    writable.push_back('\0');
    if (!mkdtemp(writable.data())) throw std::runtime_error("cannot make a folder in " + base);
    path_ = writable.data();
}

BenchFolder::~BenchFolder() {
    if (keep_) {
        std::printf("kept in %s\n", path_.c_str());
        return;
    }
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace sorvane::bench
