#pragma once

#include <string>

namespace sorvane::bench {

// The folder a benchmark builds its trees in: the one named by --tree, kept with what was built
// there for the next run that names it, or a new one below base, removed when the object goes
// unless keep asks to keep it. Says where a kept folder is.
class BenchFolder {
public:
    // Throws std::runtime_error when a new folder cannot be made.
    BenchFolder(const std::string& named, bool keep, const std::string& base);
    ~BenchFolder();

    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;

    const std::string& Path() const { return path_; }

private:
    std::string path_;
    bool keep_;
};

}  // namespace sorvane::bench
