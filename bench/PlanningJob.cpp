/*
 * Helpers the planning benchmarks share. They find the corpus and test-photo folders from the
 * source directory the build defines, write the job's settings into the settings store, and run a
 * preview plan with a chosen read-ahead shape. They also give a baseline read, peak memory and
 * cache dropping through Linux's /proc.
 */
#include "bench/PlanningJob.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/JobReporter.h"
#include "engine/JobRunner.h"
#include "settings/RuleList.h"
#include "settings/SettingNames.h"
#include "settings/SettingsStore.h"

namespace sorvane::bench {
namespace {

namespace fs = std::filesystem;

constexpr size_t kBaselineBytes = 64 * 1024;

// Shows only the messages.
class MessageReporter : public JobReporter {
public:
    void ShowMessage(const std::string& text) override {
        std::fprintf(stderr, "message: %s\n", text.c_str());
    }
};

fs::path SourceDir() { return SORVANE_SOURCE_DIR; }

}  // namespace

std::string CorpusJpgFolder() {
    const fs::path corpus = SourceDir().parent_path() / "shared/corpus/jpg";
    // An empty string means the corpus is absent; DistinctPhotoTree then falls back to the test
    // photos and PhotoTree throws.
    return fs::is_directory(corpus) ? corpus.string() : std::string();
}

std::string TestPhotosFolder() { return SourceDir() / "tests/data/photos"; }

void StoreJobSettings(const std::string& input, const std::string& output, JobNaming naming) {
    const bool rule = naming == JobNaming::RenameRule;
    SettingsStore store;
    store.WriteString(setting::kInputDirectory, input);
    store.WriteString(setting::kOutputDirectory, output);
    store.WriteDword(setting::kFolderCreateOption, 5);
    store.WriteDword(setting::kAddWeekday, 1);
    store.WriteDword(setting::kAddApertureToName, 1);
    store.WriteDword(setting::kAddFocalLengthToName, 1);
    store.WriteDword(setting::kAddShootTime, 1);
    store.WriteDword(setting::kApplyAdvancedOption, rule ? 1 : 0);
    if (rule) rule_list::Add("^IMG_", "{DATE}_{TIME}_{model2}_{FLen}_{ID}_");
}

void LeaveKnownFilesUnchecked() { SettingsStore().WriteDword(setting::kSkipKnownFiles, 0); }

size_t PlanAsThePreview(ReadAheadShape shape) {
    MessageReporter reporter;
    JobRunner runner(TransferMode::Copy, reporter);
    runner.SetReadAhead(shape);
    // Returns how many rows the preview plan holds.
    return runner.PlanPreview().rows.size();
}

void ReadHeads(const std::vector<std::string>& files) {
    // Each file gets one read of at most its first 64 KiB, a baseline for only touching each
    // file's head. Files that fail to open are skipped.
    std::vector<char> buffer(kBaselineBytes);
    for (const std::string& path : files) {
        int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) continue;
        if (read(fd, buffer.data(), buffer.size()) < 0) std::perror(path.c_str());
        close(fd);
    }
}

std::vector<std::string> ListFiles(const std::string& folder) {
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file()) files.push_back(entry.path());
    return files;
}

long PeakResidentKiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    return -1;
}

bool DropPageCache() {
    // sync writes dirty pages back first, since drop_caches frees only clean ones. Writing 3 drops
    // the page cache with dentries and inodes, which needs root, and a refused write shows as
    // false.
    sync();
    std::ofstream control("/proc/sys/vm/drop_caches");
    control << "3\n";
    control.flush();
    return control.good();
}

}  // namespace sorvane::bench
