// Numbering benchmark: how the cost of a preview that numbers colliding names grows with the
// number of files of one name in one folder.
//
//   bench_numbering [--files N]... [--bytes B] [--passes P] [--rerun] [--tree DIR]
//                   [--plan-once [--without-numbering]]
//
// For each N (default 1000 and 10000) builds N distinct files of B bytes each (default 4096),
// all named IMG.txt, one in each of N sub-folders of the input, and plans them as the preview
// does into the output folder itself (no date folders) with numbering on: IMG.txt, IMG_2.txt,
// ..., IMG_N.txt. Files of one size and one name are the hard case: every name is held by the
// files before, and only their bytes tell them apart. Beside it the same preview without
// numbering, where the files after the first collide. The sizes and both previews are timed in
// turn, pass by pass, so that a machine whose speed drifts slows them alike; it prints the best
// pass of each, by the wall clock and by processor time, and each size's time against the
// smallest's, with the files in the same proportion beside it (a cost that grows with the files
// alone keeps the two equal).
//
// --rerun copies each tree into its output folder first, so that the preview finds every file
// already there under its number, as a second run of the same job does.
// --tree DIR builds the trees in DIR/N, or plans those built there before, and keeps them.
// --plan-once plans the one tree of the one N given once (without numbering when asked) and
// exits: for timing whole processes.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/PassTimer.h"
#include "bench/PlanningJob.h"
#include "engine/FolderRules.h"
#include "engine/JobRunner.h"
#include "settings/SettingNames.h"
#include "settings/SettingsStore.h"

namespace {

namespace fs = std::filesystem;
using namespace sorvane::bench;
using sorvane::SettingsStore;
namespace setting = sorvane::setting;

// How a tree is planned: with numbering, or as the same preview without it, where every file
// after the first keeps the name and counts as a collision (the baseline: what numbering adds
// is the difference).
enum class Naming { Numbered, Colliding };
constexpr Naming kNamings[] = {Naming::Numbered, Naming::Colliding};

struct Options {
    std::vector<int> files;
    size_t bytes = 4096;
    int passes = 3;
    bool rerun = false;
    Naming naming = Naming::Numbered;  // of --plan-once
    std::string tree;
    bool planOnce = false;
};

Options ParseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        if (word == "--files" && i + 1 < argc)
            options.files.push_back(std::atoi(argv[++i]));
        else if (word == "--bytes" && i + 1 < argc)
            options.bytes = static_cast<size_t>(std::atol(argv[++i]));
        else if (word == "--passes" && i + 1 < argc)
            options.passes = std::atoi(argv[++i]);
        else if (word == "--rerun")
            options.rerun = true;
        else if (word == "--tree" && i + 1 < argc)
            options.tree = argv[++i];
        else if (word == "--plan-once")
            options.planOnce = true;
        else if (word == "--without-numbering")
            options.naming = Naming::Colliding;
        else {
            std::fprintf(stderr,
                         "usage: bench_numbering [--files N]... [--bytes B] [--passes P] "
                         "[--rerun] [--tree DIR] [--plan-once [--without-numbering]]\n");
            std::exit(2);
        }
    }
    if (options.files.empty()) options.files = {1000, 10000};
    if (options.planOnce && (options.files.size() != 1 || options.tree.empty()))
        throw std::runtime_error("--plan-once plans one tree built before: one --files, a --tree");
    return options;
}

// File i of a tree: bytes of their own at its start, the same filler after them.
std::string ContentOf(int i, size_t bytes) {
    std::string content = "file " + std::to_string(i) + "\n";
    content.resize(bytes, '.');
    return content;
}

// The input folder of N files of one name below root, built unless it is there.
void BuildTree(const std::string& root, int files, size_t bytes) {
    const fs::path input = fs::path(root) / "in";
    if (fs::exists(input)) return;
    for (int i = 0; i < files; ++i) {
        const fs::path folder = input / std::to_string(i);
        fs::create_directories(folder);
        const std::string content = ContentOf(i, bytes);
        std::FILE* file = std::fopen((folder / "IMG.txt").c_str(), "wb");
        if (!file || std::fwrite(content.data(), 1, content.size(), file) != content.size())
            throw std::runtime_error("cannot write " + (folder / "IMG.txt").string());
        std::fclose(file);
    }
}

// Each tree keeps its two jobs in settings folders of their own, stored once: a pass only plans.
void UseSettingsOf(const std::string& root, Naming naming) {
    const char* folder = naming == Naming::Numbered ? "/numbered" : "/colliding";
    setenv("XDG_CONFIG_HOME", (root + folder).c_str(), 1);
}

// Stores a job of one tree: every file, into the output folder itself.
void StoreJob(const std::string& root, Naming naming) {
    UseSettingsOf(root, naming);
    SettingsStore store;
    store.WriteString(setting::kInputDirectory, root + "/in");
    store.WriteString(setting::kOutputDirectory, root + "/out");
    store.WriteDword(setting::kFolderCreateOption,
                     sorvane::FolderRuleNumber(sorvane::FolderRule::WithoutDateFolders));
    store.WriteDword(setting::kSearchAllType,
                     static_cast<uint32_t>(sorvane::FileTypeChoice::AllFiles));
    store.WriteDword(setting::kNumberCollisions, naming == Naming::Numbered ? 1 : 0);
}

size_t PlanTree(const std::string& root, Naming naming) {
    UseSettingsOf(root, naming);
    return PlanAsThePreview(sorvane::JobRunner::kPreviewReadAhead);
}

// Copies a tree into its output folder with numbering, unless it is there.
void CopyTree(const std::string& root) {
    if (fs::exists(root + "/out")) return;
    UseSettingsOf(root, Naming::Numbered);
    sorvane::JobReporter silent;
    sorvane::JobRunner runner(sorvane::TransferMode::Copy, silent);
    runner.StartRun();
    while (runner.RunNextFile() == sorvane::JobRunner::StepResult::FileDone) {}
    if (runner.LeftBehindCount() > 0) throw std::runtime_error("cannot copy " + root);
}

void PrintTable(const char* title, const std::map<int, Timing>& best) {
    const int smallest = best.begin()->first;
    const Timing& first = best.begin()->second;
    std::printf("%s\n  files   wall s    cpu s   wall ratio   cpu ratio   files ratio\n", title);
    for (const auto& [files, timing] : best)
        std::printf("%7d %8.3f %8.3f %12.2f %11.2f %13.2f\n", files, timing.wall, timing.cpu,
                    timing.wall / first.wall, timing.cpu / first.cpu,
                    static_cast<double>(files) / smallest);
}

int Run(const Options& options) {
    std::string base = options.tree;
    if (base.empty()) {
        char pattern[] = "/tmp/sorvane-bench-XXXXXX";
        if (!mkdtemp(pattern)) return 1;
        base = pattern;
    }
    auto rootOf = [&](int files) { return base + "/" + std::to_string(files); };
    if (options.planOnce) {
        PlanTree(rootOf(options.files.front()), options.naming);
        return 0;
    }

    for (int files : options.files) {
        const std::string root = rootOf(files);
        BuildTree(root, files, options.bytes);
        for (Naming naming : kNamings) StoreJob(root, naming);
        if (options.rerun) CopyTree(root);
        for (Naming naming : kNamings) {
            const size_t planned = PlanTree(root, naming);  // warms the cache
            if (planned != static_cast<size_t>(files))
                std::printf("warning: %zu of %d files planned\n", planned, files);
        }
    }
    std::map<Naming, std::map<int, Timing>> best;
    for (int pass = 0; pass < options.passes; ++pass)
        for (int files : options.files)
            for (Naming naming : kNamings) {
                const Timing timing = Time([&] { PlanTree(rootOf(files), naming); });
                auto [known, first] = best[naming].try_emplace(files, timing);
                known->second.wall = std::min(known->second.wall, timing.wall);
                known->second.cpu = std::min(known->second.cpu, timing.cpu);
            }

    std::printf(
        "distinct files of %zu bytes, all named IMG.txt, planned into one folder%s; "
        "best of %d passes\n",
        options.bytes, options.rerun ? " that holds them already" : "", options.passes);
    PrintTable("numbered:", best[Naming::Numbered]);
    PrintTable("the same preview without numbering (colliding):", best[Naming::Colliding]);

    if (options.tree.empty()) fs::remove_all(base);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return Run(ParseOptions(argc, argv));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench_numbering: %s\n", error.what());
        return 1;
    }
}
