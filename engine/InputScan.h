#pragma once

#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/FileKey.h"
#include "engine/FileUnits.h"
#include "engine/JobReporter.h"
#include "engine/JobSettings.h"
#include "engine/NamePattern.h"
#include "engine/PathList.h"
#include "platform/FolderOps.h"
#include "settings/SettingNames.h"

namespace sorvane {

// Which files the EXIF check keeps (COMBO_EXIF_EXIST_TOGGLE: 1 those with an EXIF block, any
// other number those without).
enum class ExifKept { WithExif, WithoutExif };

// The input filters of a job: which files of the input tree it takes.
struct InputFilters {
    std::string outputFolder;
    std::string ignorePattern;
    FileTypeChoice fileTypes = FileTypeChoice::JpgOnly;
    bool checkRetouched = false;
    std::string retouchProgram;
    bool checkExifExistence = false;
    ExifKept exifKept = ExifKept::WithoutExif;
    bool keepCompanions = true;    // pairs and sidecars travel together (FolderCompanions)

    static InputFilters Of(const JobSettings& settings);
};

// Walks a folder tree depth first and lists every file that passes the job's input filters.
// The entries of each folder are taken in name order (ComesBeforeByName), files and sub-folders
// alike, so the list is the same on every file system. Hidden entries are never listed or
// entered, nor is a link to a folder; the output folder (and so all below it) and the
// sub-folders the ignore pattern finds are skipped.
// While companions are kept, the files that travel together (FolderCompanions) are listed as
// one unit where its first member stands: the members, then the sidecars, which are listed
// whatever the filters say; the units of several files are kept in Units().
// A folder that cannot be listed, or whose listing fails part-way, adds nothing; it is kept in
// UnreadableFolders() and told to the reporter, and the scan goes on.
class InputScan {
public:
    // A scan that reports nothing and is never stopped.
    explicit InputScan(const JobSettings& settings);
    // A scan that tells the reporter how many files it has found, after each one, and stops at
    // the next entry once stopRequested is set.
    InputScan(const JobSettings& settings, JobReporter& reporter,
              const std::atomic<bool>& stopRequested);

    // False when the ignore pattern is not a valid regular expression; the scan then
    // skips no sub-folder by it.
    bool IgnorePatternValid() const { return ignoreValid_; }
    // True once the matcher gave up on the ignore pattern for a sub-folder's path; such a
    // sub-folder is scanned.
    bool IgnorePatternGaveUp() const { return ignoreGaveUp_; }

    // Files the scan takes whatever the filters say (the rest of a unit an earlier run began).
    void TakeAlso(std::function<bool(const std::string& path)> takes) { takeAlso_ = std::move(takes); }

    // Appends the full paths of the matching files below folder to files.
    void ScanFolder(const std::string& folder, PathList& files);
    // The units of several files among those appended, by their index in the list.
    const FileUnits& Units() const { return units_; }
    // The folders that could not be listed, with the system's error, in scan order.
    struct UnreadableFolder {
        std::string path;
        int error;
    };
    const std::vector<UnreadableFolder>& UnreadableFolders() const { return unreadableFolders_; }

private:
    bool Stopped() const { return stopRequested_ && stopRequested_->load(); }
    void ScanBelow(const std::string& folder, PathList& files);
    bool SkipsSubFolder(const std::string& path);
    bool IsOutputFolder(const std::string& path);
    bool TakesFile(const std::string& folder, const std::string& name);
    std::vector<bool> ListedEntries(const std::string& folder,
                                    const std::vector<FolderEntry>& entries);
    void List(const std::string& folder, const FolderEntry& entry, PathList& files);
    const NamePattern* IgnorePattern(const std::string& pattern);

    InputFilters filters_;
    std::function<bool(const std::string& path)> takeAlso_;
    JobReporter* reporter_ = nullptr;
    const std::atomic<bool>* stopRequested_ = nullptr;
    int filesFound_ = 0;
    FileUnits units_;
    std::vector<UnreadableFolder> unreadableFolders_;
    std::string compiledPattern_;
    std::optional<NamePattern> ignorePattern_;
    bool ignoreValid_ = true;
    bool ignoreGaveUp_ = false;
    // The output folder's device and inode, looked up once a scan meets its first sub-folder;
    // nothing when there is no output folder.
    std::optional<std::optional<FileKey>> outputKey_;
};

}  // namespace sorvane
