#include "engine/InputScan.h"

#include <strings.h>

#include <cstdio>
#include <memory>

#include "engine/BoundedRegexReplace.h"
#include "engine/FileName.h"
#include "metadata/ExifReader.h"
#include "platform/FolderOps.h"
#include "settings/SettingNames.h"
#include "settings/SettingsStore.h"

namespace sorvane {
namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

// The first ten bytes say whether the file begins with an EXIF block: start of image, then an
// APP1 segment whose identifier starts at byte 6.
bool BeginsWithExif(std::FILE* file) {
    unsigned char head[10];
    if (std::fseek(file, 0, SEEK_SET) != 0 || std::fread(head, 1, sizeof head, file) != sizeof head)
        return false;
    return head[0] == 0xFF && head[1] == 0xD8 && head[6] == 'E' && head[7] == 'x' &&
           head[8] == 'i' && head[9] == 'f';
}

// Plain prefix test, letter case ignored: "/Photos/SortedOld" lies inside "/Photos/Sorted" too.
bool StartsWithIgnoringCase(const std::string& path, const std::string& prefix) {
    return path.size() >= prefix.size() &&
           strncasecmp(path.c_str(), prefix.c_str(), prefix.size()) == 0;
}

}  // namespace

InputFilters InputFilters::Read() {
    SettingsStore store;
    InputFilters filters;
    filters.inputFolder = WithoutTrailingSlashes(ReadSettingText(store, setting::kInputDirectory));
    filters.outputFolder =
        WithoutTrailingSlashes(ReadSettingText(store, setting::kOutputDirectory));
    filters.ignorePattern = ReadSettingText(store, setting::kIgnoreDirectory);
    filters.searchAllType = ReadSettingNumber(store, setting::kSearchAllType);
    filters.checkRetouched = ReadSettingNumber(store, setting::kCheckPsRetouched) != 0;
    filters.retouchProgram = ReadSettingText(store, setting::kRetouchProgram);
    filters.checkExifExistence = ReadSettingNumber(store, setting::kCheckExifExistence) != 0;
    filters.exifExistToggle = ReadSettingNumber(store, setting::kComboExifExistToggle);
    return filters;
}

InputScan::InputScan() {
    std::string pattern = InputFilters::Read().ignorePattern;
    ignoreValid_ = pattern.empty() || IgnoreExpression(pattern) != nullptr;
}

const std::regex* InputScan::IgnoreExpression(const std::string& pattern) {
    if (pattern.empty()) return nullptr;
    if (pattern != compiledPattern_) {
        compiledPattern_ = pattern;
        ignoreExpression_.reset();
        try {
            ignoreExpression_ =
                std::make_unique<std::regex>(pattern, std::regex::ECMAScript | std::regex::icase);
        } catch (const std::regex_error&) {}
    }
    return ignoreExpression_.get();
}

void InputScan::ScanFolder(const std::string& folder, std::vector<std::string>& files) {
    // The filters are read afresh for every folder, as they are stored now.
    InputFilters filters = InputFilters::Read();
    std::vector<FolderEntry> entries;
    ListFolder(folder, entries);
    for (const FolderEntry& entry : entries) {
        if (entry.hidden) continue;
        std::string path = folder + "/" + entry.name;
        if (entry.kind == EntryKind::Folder) {
            if (!SkipsSubFolder(filters, path)) ScanFolder(path, files);
        } else if (entry.kind == EntryKind::File && TakesFile(filters, path, entry.name)) {
            files.push_back(path);
        }
    }
}

bool InputScan::SkipsSubFolder(const InputFilters& filters, const std::string& path) {
    if (filters.outputFolder.size() > filters.inputFolder.size() &&
        StartsWithIgnoringCase(path, filters.outputFolder))
        return true;
    const std::regex* ignore = IgnoreExpression(filters.ignorePattern);
    if (!ignore) return false;
    try {
        return BoundedRegexSearch(path, *ignore);
    } catch (const std::regex_error&) {
        return false;  // the matcher gave up on this path: skip nothing
    }
}

bool InputScan::TakesFile(const InputFilters& filters, const std::string& path,
                          const std::string& name) {
    bool isJpg = EndsInJpg(name);
    switch (filters.searchAllType) {
        case 0:
            if (!isJpg) return false;
            break;
        case 1: break;
        case 2:
            if (isJpg) return false;
            break;
        default: return false;
    }
    if (filters.searchAllType != 0 || (!filters.checkRetouched && !filters.checkExifExistence))
        return true;
    FileHandle file(std::fopen(path.c_str(), "rb"));
    if (!file) return true;  // a file that cannot be tested is kept
    if (filters.checkRetouched && !ExifReader().HeadContains(file.get(), filters.retouchProgram))
        return false;
    if (filters.checkExifExistence) {
        bool hasExif = BeginsWithExif(file.get());
        if (hasExif != (filters.exifExistToggle == 1)) return false;
    }
    return true;
}

std::string InvalidIgnorePatternMessage(const std::string& pattern) {
    return "무시할 하위 폴더 이름 '" + pattern +
           "'은(는) 올바른 정규표현식이 아닙니다. 하위 폴더를 제외하지 않고 탐색합니다!";
}

}  // namespace sorvane
