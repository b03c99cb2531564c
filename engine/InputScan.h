#pragma once

#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace sorvane {

// The input filters as stored: which files of the input tree a job takes.
struct InputFilters {
    std::string inputFolder;
    std::string outputFolder;
    std::string ignorePattern;
    uint32_t searchAllType = 0;  // 0 JPG files only, 1 every file, 2 every file but JPG files
    bool checkRetouched = false;
    std::string retouchProgram;
    bool checkExifExistence = false;
    uint32_t exifExistToggle = 0;  // 1 keeps files with EXIF, anything else files without

    static InputFilters Read();
};

// Walks a folder tree depth first, in the order the file system gives the entries, and lists
// every file that passes the stored input filters. Hidden entries are never listed or entered,
// nor is a link to a folder; sub-folders inside the output folder and those the ignore pattern
// finds are skipped.
class InputScan {
public:
    InputScan();

    // False when the stored ignore pattern is not a valid regular expression; the scan then
    // skips no sub-folder by it.
    bool IgnorePatternValid() const { return ignoreValid_; }

    // Appends the full paths of the matching files below folder to files.
    void ScanFolder(const std::string& folder, std::vector<std::string>& files);

private:
    bool SkipsSubFolder(const InputFilters& filters, const std::string& path);
    bool TakesFile(const InputFilters& filters, const std::string& path, const std::string& name);
    const std::regex* IgnoreExpression(const std::string& pattern);

    std::string compiledPattern_;
    std::unique_ptr<std::regex> ignoreExpression_;
    bool ignoreValid_ = true;
};

// The message shown once when a scan starts with an ignore pattern that does not compile.
std::string InvalidIgnorePatternMessage(const std::string& pattern);

}  // namespace sorvane
