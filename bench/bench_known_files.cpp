// Known-files benchmark: what telling the files already in a library costs a preview, and what
// the run history costs a copy.
//
//   bench_known_files [--library N] [--inputs M] [--photo-kib K] [--passes P] [--tree DIR]
//
// Builds a library of N files (default 100000, distinct contents, 100 to a folder) and an input
// of M new photos (default 1000) of K KiB (default 1536), each sharing its size with one library
// file (bench/LibraryTree). With the page cache warm it times, all in this one run, the best of
// P passes (default 3) of:
//   - xxhsum -H2 over the candidates: the inputs and the library files of their sizes;
//   - the preview with SKIP_KNOWN_FILES 0, and a bare walk of the output tree with sizes
//     (find OUT -type f -printf '%s\n');
//   - the first preview with SKIP_KNOWN_FILES 1 and an empty hash cache, and the second, with
//     every hash cached;
//   - a copy of the M photos into a new folder by the run's transfers with the run's journal,
//     and the same copy without one.
// The goals: the first preview hashes at least 0.8 times as fast as xxhsum (its hashing time
// taken as its time less the second preview's, which walks and plans the same and finds every
// hash cached); the second preview takes at most 1.3 times the preview without known files and
// the walk together; the copy with its journal goes at least 0.95 times as fast as without.
//
//   bench_known_files --copy-only journal|plain [--copy-target T] [--tree DIR ...]
// makes one copy of the inputs (into T, by default DIR/copy, emptied first) and ends, for timing
// the two copies as whole processes side by side. A target on tmpfs leaves the disk's writeback,
// which a shared machine makes noisy, out of the comparison.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <variant>

#include "bench/LibraryTree.h"
#include "bench/PassTimer.h"
#include "bench/PlanningJob.h"
#include "engine/HashCache.h"
#include "engine/JobRunner.h"
#include "engine/JournalledChanges.h"
#include "engine/RunJournal.h"
#include "platform/FileTransfer.h"
#include "platform/FolderOps.h"
#include "platform/OutputFolder.h"
#include "platform/PathText.h"
#include "settings/SettingNames.h"
#include "settings/SettingsStore.h"

namespace {

namespace fs = std::filesystem;
using namespace sorvane;
using namespace sorvane::bench;

struct Options {
    int library = 100000;
    int inputs = 1000;
    int photoKiB = 1536;
    int passes = 3;
    std::string tree;
    std::string copyOnly;    // "journal" or "plain": one copy and nothing else
    std::string copyTarget;  // where the copies go (default: DIR/copy)
};

Options ParseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto next = [&]() -> std::string {
            if (i + 1 >= argc) throw std::invalid_argument(arg + " needs a value");
            return argv[++i];
        };
        if (arg == "--library") options.library = std::stoi(next());
        else if (arg == "--inputs") options.inputs = std::stoi(next());
        else if (arg == "--photo-kib") options.photoKiB = std::stoi(next());
        else if (arg == "--passes") options.passes = std::stoi(next());
        else if (arg == "--tree") options.tree = next();
        else if (arg == "--copy-only") options.copyOnly = next();
        else if (arg == "--copy-target") options.copyTarget = next();
        else throw std::invalid_argument("unknown option " + arg);
    }
    if (options.inputs > options.library)
        throw std::invalid_argument("the library must hold at least as many files as the input");
    return options;
}

void RunShell(const std::string& command) {
    if (std::system(command.c_str()) != 0) throw std::runtime_error("failed: " + command);
}

void ReadWhole(const std::vector<std::string>& files) {
    std::vector<char> buffer(1 << 20);
    for (const std::string& path : files) {
        std::ifstream file(path, std::ios::binary);
        while (file.read(buffer.data(), static_cast<std::streamsize>(buffer.size()))) {}
    }
}

// The run's transfers copy every input into a fresh folder, with the run's journal or without,
// each through its target folder held open below the output folder, as a run places them.
void Copy(const LibraryTree& tree, const std::string& target, bool journalled) {
    std::unique_ptr<RunJournal> journal;
    std::unique_ptr<JournalledChanges> changes;
    const LibraryIndex noLibrary;
    if (journalled) {
        auto begun = RunJournal::Begin(
            {TransferMode::Copy, tree.input, target, static_cast<int>(tree.inputs.size())});
        if (auto* error = std::get_if<HistoryError>(&begun))
            throw std::runtime_error(error->path + ": " + error->detail);
        journal = std::move(std::get<0>(begun));
        changes = std::make_unique<JournalledChanges>(*journal, TransferMode::Copy, noLibrary);
    }
    OutputFolder output(target);
    int64_t unit = 0;
    for (const std::string& source : tree.inputs) {
        const std::string destination =
            target + source.substr(tree.input.size());  // the same tree below target
        const std::string folderPath = FolderOf(destination);
        if (changes) {
            const std::vector<std::string> missing = output.MissingFolders(folderPath);
            if (!missing.empty() && !changes->RecordFolders(missing))
                throw std::runtime_error("cannot record " + folderPath);
        }
        const FolderOpening folder = output.Open(folderPath, FolderCreation::MakeMissing);
        if (!folder) throw std::runtime_error("cannot make " + folderPath);
        const std::string name = destination.substr(folderPath.size() + 1);
        const bool done =
            changes ? changes->Transfer({source, destination}, *folder.folder, unit++).Done()
                    : CopyFileNoReplace(SourceFile(source), *folder.folder, name).Done();
        if (!done) throw std::runtime_error("cannot copy " + source);
    }
    if (journal) journal->End({static_cast<int>(tree.inputs.size()), 0, 0});
    output.SyncFileSystem();
}

void PrintGoal(const char* what, double value, const char* relation, double goal, bool met) {
    std::printf("%-58s %6.2f  (goal %s %.2f: %s)\n", what, value, relation, goal,
                met ? "met" : "MISSED");
}

int RunBenchmark(const Options& options) {
    std::string root = options.tree;
    if (root.empty()) {
        char pattern[] = "/tmp/sorvane-bench-XXXXXX";
        if (!mkdtemp(pattern)) return 1;
        root = pattern;
    }
    for (const char* kind : {"config", "cache", "state"}) fs::remove_all(root + "/" + kind);
    setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
    setenv("XDG_CACHE_HOME", (root + "/cache").c_str(), 1);
    setenv("XDG_STATE_HOME", (root + "/state").c_str(), 1);

    if (options.copyOnly.empty())
        std::printf("building %d library files and %d inputs of %d KiB in %s\n", options.library,
                options.inputs, options.photoKiB, root.c_str());
    const LibraryTree tree =
        BuildLibraryTree(root, options.library, options.inputs, options.photoKiB);
    StoreJobSettings(tree.input, tree.output, JobNaming::PhotoOptions);
    const std::string copyTarget =
        options.copyTarget.empty() ? root + "/copy" : options.copyTarget;
    if (!options.copyOnly.empty()) {
        fs::remove_all(copyTarget);
        Copy(tree, copyTarget, options.copyOnly == "journal");
        return 0;
    }
    const std::string list = root + "/candidates";
    {
        std::ofstream names(list, std::ios::binary);
        for (const auto* files : {&tree.inputs, &tree.candidates})
            for (const std::string& path : *files) names << path << '\0';
    }
    const std::string xxhsum = "xargs -0 -a '" + list + "' xxhsum -H2 > /dev/null";
    const std::string walk = "find '" + tree.output + "' -type f -printf '%s\\n' > /dev/null";
    const bool haveXxhsum = std::system("command -v xxhsum > /dev/null") == 0;

    auto preview = [&](uint32_t skipKnown) {
        SettingsStore().WriteDword(setting::kSkipKnownFiles, skipKnown);
        if (PlanAsThePreview(JobRunner::kPreviewReadAhead) != tree.inputs.size())
            throw std::runtime_error("the preview did not plan every input");
    };
    auto emptyCache = [] { fs::remove_all(fs::path(HashCache::DefaultPath()).parent_path()); };

    // Warm: every file read once, the tree walked, every planning read made.
    ReadWhole(tree.inputs);
    ReadWhole(tree.candidates);
    RunShell(walk);
    preview(0);

    const int passes = options.passes;
    const Timing hashing = haveXxhsum ? Best(passes, [&] { RunShell(xxhsum); }) : Timing{};
    const Timing bareWalk = Best(passes, [&] { RunShell(walk); });
    const Timing withoutKnown = Best(passes, [&] { preview(0); });
    const Timing first = Best(passes, [&] { preview(1); }, emptyCache);
    const Timing second = Best(passes, [&] { preview(1); });

    auto clearCopy = [&] { fs::remove_all(copyTarget); };
    // The two copies take turns, so that a drift of the machine's speed falls on both.
    Timing plainCopy{1e300, 1e300}, journalledCopy{1e300, 1e300};
    for (int pass = 0; pass < passes; ++pass)
        for (bool journalled : {false, true}) {
            clearCopy();
            const Timing timing = Time([&] { Copy(tree, copyTarget, journalled); });
            Timing& best = journalled ? journalledCopy : plainCopy;
            best.wall = std::min(best.wall, timing.wall);
            best.cpu = std::min(best.cpu, timing.cpu);
        }
    clearCopy();

    const double mib = static_cast<double>(tree.candidateBytes) / (1 << 20);
    std::printf("best of %d passes, wall clock (a shared machine)           seconds\n", passes);
    if (haveXxhsum) std::printf("xxhsum -H2 over %.0f MiB of candidates %25.3f\n", mib, hashing.wall);
    std::printf("bare walk of the output (find -printf %%s) %19.3f\n", bareWalk.wall);
    std::printf("preview, SKIP_KNOWN_FILES 0 %32.3f\n", withoutKnown.wall);
    std::printf("first preview, empty hash cache %28.3f\n", first.wall);
    std::printf("second preview, every hash cached %26.3f\n", second.wall);
    std::printf("copy of %zu photos without a journal %22.3f\n", tree.inputs.size(), plainCopy.wall);
    std::printf("copy of %zu photos with its journal %23.3f\n", tree.inputs.size(),
                journalledCopy.wall);

    if (haveXxhsum) {
        const double ownRate = mib / std::max(first.wall - second.wall, 1e-6);
        const double ratio = ownRate / (mib / hashing.wall);
        std::printf("hashing: %.0f MiB/s in the first preview, %.0f MiB/s by xxhsum\n", ownRate,
                    mib / hashing.wall);
        PrintGoal("first preview's hashing rate / xxhsum -H2's", ratio, ">=", 0.8, ratio >= 0.8);
    } else {
        std::printf("xxhsum is not installed (Debian's xxhash): the hashing rate is not compared\n");
    }
    const double secondRatio = second.wall / (withoutKnown.wall + bareWalk.wall);
    PrintGoal("second preview / (preview without known files + walk)", secondRatio, "<=", 1.3,
              secondRatio <= 1.3);
    const double copyRatio = plainCopy.wall / journalledCopy.wall;
    PrintGoal("copy speed with its journal / without", copyRatio, ">=", 0.95, copyRatio >= 0.95);
    if (options.tree.empty()) fs::remove_all(root);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return RunBenchmark(ParseOptions(argc, argv));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench_known_files: %s\n", error.what());
        return 1;
    }
}
