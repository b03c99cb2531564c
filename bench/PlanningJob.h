#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/ReadAhead.h"

namespace sorvane::bench {

// How the benchmarks' job names its files.
enum class JobNaming {
    PhotoOptions,  // weekday, F-number, focal length and shooting time added to each name
    RenameRule,    // one rename rule full of keywords instead
};

// The corpus's JPG folder beside the checkout (../shared/corpus/jpg); empty when it is absent.
std::string CorpusJpgFolder();
// The repository's own test photos.
std::string TestPhotosFolder();

// Stores the settings of a job that plans every JPG below input into dated folders below
// output, in the settings file of this process (XDG_CONFIG_HOME).
void StoreJobSettings(const std::string& input, const std::string& output, JobNaming naming);

// Turns off the check for files already arranged. The benchmarks' trees are hard links to a few
// files, or padded copies of one size, so every file has many twins of its size: the check would
// compare them all, which bench_known_files measures on its own.
void LeaveKnownFilesUnchecked();

// One planning run from the stored settings as the preview window makes it (scan, then plan),
// reading ahead as shape says; the number of planned rows. Messages go to standard error, since
// they would say that the benchmark itself is wrong.
size_t PlanAsThePreview(ReadAheadShape shape);

// The baseline of every planning benchmark: opens each file, reads its first 64 KiB, closes it.
void ReadHeads(const std::vector<std::string>& files);

// Every regular file below folder, in the order the walk meets them.
std::vector<std::string> ListFiles(const std::string& folder);

// This process's peak resident memory in KiB. VmHWM belongs to the memory the process has had
// since it started its program, unlike getrusage's maxrss, which also counts the parent's memory
// that a child spawned by vfork shares until it starts its program.
long PeakResidentKiB();

// Writes dirty pages out and drops the page cache, so that the next reads come from the disk;
// false when this process may not (it needs root).
bool DropPageCache();

}  // namespace sorvane::bench
