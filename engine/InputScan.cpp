#include "engine/InputScan.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "engine/FileName.h"
#include "engine/FolderCompanions.h"
#include "engine/NameOrder.h"
#include "metadata/ContainerKind.h"
#include "metadata/ExifReader.h"
#include "platform/FolderOps.h"
#include "platform/FileContent.h"
#include "settings/SettingNames.h"
#include "settings/SettingsSnapshot.h"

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

bool ByName(const FolderEntry& first, const FolderEntry& second) {
    return ComesBeforeByName(first.name, second.name);
}

}  // namespace

InputFilters InputFilters::Of(const JobSettings& job) {
    const SettingsSnapshot& settings = job.Snapshot();
    InputFilters filters;
    filters.outputFolder =
        WithoutTrailingSlashes(ReadSettingText(settings, setting::kOutputDirectory));
    filters.ignorePattern = ReadSettingText(settings, setting::kIgnoreDirectory);
    filters.fileTypes =
        static_cast<FileTypeChoice>(ReadSettingNumber(settings, setting::kSearchAllType));
    filters.checkRetouched = ReadSettingNumber(settings, setting::kCheckPsRetouched) != 0;
    filters.retouchProgram = ReadSettingText(settings, setting::kRetouchProgram);
    filters.checkExifExistence = ReadSettingNumber(settings, setting::kCheckExifExistence) != 0;
    filters.exifKept = ReadSettingNumber(settings, setting::kComboExifExistToggle) == 1
                           ? ExifKept::WithExif
                           : ExifKept::WithoutExif;
    filters.keepCompanions = ReadSettingNumber(settings, setting::kKeepCompanions) != 0;
    return filters;
}

InputScan::InputScan(const JobSettings& settings) : filters_(InputFilters::Of(settings)) {
    ignoreValid_ =
        filters_.ignorePattern.empty() || IgnorePattern(filters_.ignorePattern) != nullptr;
}

InputScan::InputScan(const JobSettings& settings, JobReporter& reporter,
                     const std::atomic<bool>& stopRequested)
    : InputScan(settings) {
    reporter_ = &reporter;
    stopRequested_ = &stopRequested;
}

const NamePattern* InputScan::IgnorePattern(const std::string& pattern) {
    if (pattern.empty()) return nullptr;
    if (pattern != compiledPattern_) {
        compiledPattern_ = pattern;
        ignorePattern_.reset();
        try {
            ignorePattern_.emplace(pattern, NamePattern::LetterCase::Ignored);
        } catch (const std::regex_error&) {}
    }
    return ignorePattern_ ? &*ignorePattern_ : nullptr;
}

void InputScan::ScanFolder(const std::string& folder, PathList& files) {
    outputKey_.reset();
    ScanBelow(folder, files);
}

void InputScan::ScanBelow(const std::string& folder, PathList& files) {
    std::vector<FolderEntry> entries;
    int error = 0;
    if (!ListFolder(folder, entries, &error)) {
        unreadableFolders_.push_back({folder, error});
        if (reporter_) reporter_->ReportUnreadableFolder(folder, error);
        return;
    }
    std::sort(entries.begin(), entries.end(), ByName);
    const std::vector<bool> listed = ListedEntries(folder, entries);
    std::optional<FolderCompanions> companions;
    if (filters_.keepCompanions) companions.emplace(entries, listed);
    for (size_t i = 0; i < entries.size(); ++i) {
        if (Stopped()) return;
        const FolderEntry& entry = entries[i];
        if (entry.hidden) continue;
        if (entry.kind == EntryKind::Folder) {
            std::string path = folder + "/" + entry.name;
            if (!SkipsSubFolder(path)) ScanBelow(path, files);
            continue;
        }
        if (companions && companions->TravelsWithOther(i)) continue;
        if (const FolderCompanions::Unit* unit = companions ? companions->UnitAt(i) : nullptr) {
            units_.Add({files.size(), unit->members.size(), unit->sidecars.size()});
            for (const std::vector<size_t>* part : {&unit->members, &unit->sidecars})
                for (size_t index : *part) List(folder, entries[index], files);
        } else if (listed[i]) {
            List(folder, entry, files);
        }
    }
}

// Which entries of a folder are files the filters take.
std::vector<bool> InputScan::ListedEntries(const std::string& folder,
                                           const std::vector<FolderEntry>& entries) {
    std::vector<bool> listed(entries.size(), false);
    for (size_t i = 0; i < entries.size() && !Stopped(); ++i) {
        const FolderEntry& entry = entries[i];
        listed[i] = entry.kind == EntryKind::File && !entry.hidden &&
                    (TakesFile(folder, entry.name) ||
                     (takeAlso_ && takeAlso_(folder + "/" + entry.name)));
    }
    return listed;
}

void InputScan::List(const std::string& folder, const FolderEntry& entry, PathList& files) {
    // What the scan found is what counts: a link to a file here is read as that file, and a
    // file that becomes a link later is not read through it.
    files.Append(folder, entry.name, entry.link ? SourceLink::Followed : SourceLink::None);
    ++filesFound_;
    if (reporter_) reporter_->ReportScanned(filesFound_);
}

bool InputScan::SkipsSubFolder(const std::string& path) {
    const InputFilters& filters = filters_;
    if (IsOutputFolder(path)) return true;
    const NamePattern* ignore = IgnorePattern(filters.ignorePattern);
    if (!ignore) return false;
    try {
        return ignore->Search(path);
    } catch (const std::regex_error&) {
        ignoreGaveUp_ = true;
        return false;  // the matcher gave up on this path: skip nothing
    }
}

// The output folder itself, however its path is spelt (links, letter case where the file system
// keeps one number per file): its name is no prefix test, so "Sorted" never hides "SortedOld".
// By the numbers alone, and the output folder's are looked up once: the scan writes nothing into
// the folders it looks at, and where there is no output folder no sub-folder needs looking up.
bool InputScan::IsOutputFolder(const std::string& path) {
    if (!outputKey_) {
        struct stat output;
        outputKey_.emplace();
        if (!filters_.outputFolder.empty() && stat(filters_.outputFolder.c_str(), &output) == 0)
            *outputKey_ = FileKey::Of(output);
    }
    if (!*outputKey_) return false;
    struct stat folder;
    return stat(path.c_str(), &folder) == 0 && FileKey::Of(folder).SameFile(**outputKey_);
}

bool InputScan::TakesFile(const std::string& folder, const std::string& name) {
    const InputFilters& filters = filters_;
    bool isJpg = IsJpgName(name);
    switch (filters.fileTypes) {
        case FileTypeChoice::JpgOnly:
            if (!isJpg) return false;
            break;
        case FileTypeChoice::AllFiles: break;
        case FileTypeChoice::AllButJpg:
            if (isJpg) return false;
            break;
        case FileTypeChoice::PhotosAndVideos:
            if (!IsPhotoOrVideoName(name)) return false;
            break;
        default: return false;  // a choice this program does not know takes no file
    }
    // The head tests apply only to the JPG-only choice: with every other choice, the photos and
    // videos one among them, they are ignored even when set.
    if (filters.fileTypes != FileTypeChoice::JpgOnly ||
        (!filters.checkRetouched && !filters.checkExifExistence))
        return true;
    FileHandle file(std::fopen((folder + "/" + name).c_str(), "rb"));
    if (!file) return true;  // a file that cannot be tested is kept
    if (filters.checkRetouched && !ExifReader().HeadContains(file.get(), filters.retouchProgram))
        return false;
    if (filters.checkExifExistence) {
        bool hasExif = BeginsWithExif(file.get());
        if (hasExif != (filters.exifKept == ExifKept::WithExif)) return false;
    }
    return true;
}

}  // namespace sorvane
