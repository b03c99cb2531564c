#include "cli/ConsoleReporter.h"

#include <cstring>
#include <ostream>

#include "cli/TerminalText.h"
#include "engine/JobRunner.h"
#include "engine/Messages.h"

namespace sorvane::cli {
namespace {

constexpr int kBarWidth = 40;

// A file's line of the left-behind list, its paths as the terminal may show them.
std::string LeftFileLine(FileState state, TransferMode mode, const std::string& source,
                         const std::string& target) {
    return messages::LeftFileLine(state, mode, TerminalSafe(source), TerminalSafe(target));
}

}  // namespace

ConsoleReporter::ConsoleReporter(std::ostream& out, std::ostream& err, bool showBar,
                                 TransferMode mode)
    : out_(out), err_(err), showBar_(showBar), mode_(mode) {}

// A message may name a file or folder: what is in a name never reaches the terminal raw.
void ConsoleReporter::ShowMessage(const std::string& text) {
    EndBar();
    err_ << TerminalSafeLines(text) << "\n";
}

void ConsoleReporter::ReportScanned(int filesFound) {
    if (!showBar_ || !scanPacer_.Due(filesFound == 1)) return;
    err_ << "\r" << messages::ScanningLine(filesFound) << std::flush;
    barShown_ = scanLineShown_ = true;
}

void ConsoleReporter::ReportUnreadableFolder(const std::string& path, int error) {
    EndBar();
    err_ << "sorvane-cli: cannot read the folder " << TerminalSafe(path) << ": "
         << std::strerror(error) << "; its files are left out\n";
}

void ConsoleReporter::ShowRange(int fileCount) {
    if (fileCount > 0) DrawBar(0, fileCount);
}

void ConsoleReporter::ShowProgress(int filesDone, int fileCount) { DrawBar(filesDone, fileCount); }

void ConsoleReporter::ShowCompletion(const std::string& line) {
    EndBar();
    out_ << line << "\n";
}

void ConsoleReporter::ShowLeftBehind(const std::string& line) {
    EndBar();
    out_ << line << "\n";
}

void ConsoleReporter::ShowFolderProblem(const std::string& line) {
    EndBar();
    err_ << line << "\n";
}

void ConsoleReporter::ReportPlanned(int fileCount, int planned) { DrawBar(planned, fileCount); }

// Every file left behind is listed once the run has ended. One that could not be read is named
// at once as well, with the system's reason, which the list does not carry (a sidecar left
// behind with its unreadable photo has no reason of its own).
void ConsoleReporter::ReportFile(const FileReport& file) {
    if (!IsLeftBehind(file.state)) return;
    leftFiles_.push_back(LeftFileLine(file.state, mode_, file.source, file.target));
    if (file.state == FileState::Unreadable && file.error != 0) {
        EndBar();
        err_ << "sorvane-cli: cannot read " << TerminalSafe(file.source) << ": "
             << std::strerror(file.error) << "\n";
    }
}

// The files never taken up are read from the run's own list, not kept twice.
void ConsoleReporter::ListLeftFiles(const JobRunner& runner) {
    EndBar();
    for (const std::string& line : leftFiles_) err_ << line << "\n";
    const PathList& files = runner.Files();
    for (size_t index = runner.NextIndex(); index < runner.NextIndex() + runner.UnreachedCount();
         ++index) {
        err_ << LeftFileLine(FileState::Stopped, mode_, files[index], "") << "\n";
    }
}

void ConsoleReporter::DrawBar(int done, int count) {
    if (!showBar_ || count <= 0) return;
    int filled = static_cast<int>(static_cast<long long>(done) * kBarWidth / count);
    // The bar is shorter than the count of files found: the rest of that line is cleared.
    if (scanLineShown_) err_ << "\r\x1b[K";
    scanLineShown_ = false;
    err_ << "\r[" << std::string(filled, '#') << std::string(kBarWidth - filled, ' ') << "] "
         << done << "/" << count << std::flush;
    barShown_ = true;
}

void ConsoleReporter::EndBar() {
    if (!barShown_) return;
    err_ << "\n";
    barShown_ = scanLineShown_ = false;
}

}  // namespace sorvane::cli
