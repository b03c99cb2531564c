// sorvane-cli preview, copy and move: the arranging job from the stored settings, as the
// preview and progress windows run it, or with one-off values laid over them for this run.
#include <signal.h>
#include <unistd.h>

#include <optional>
#include <ostream>
#include <span>
#include <variant>

#include "cli/CommandLine.h"
#include "cli/CommandOptions.h"
#include "cli/ConsoleReporter.h"
#include "cli/JsonReporter.h"
#include "cli/SettingValue.h"
#include "cli/TerminalText.h"
#include "engine/JobRunner.h"
#include "engine/JobSettings.h"
#include "engine/Messages.h"
#include "platform/PathText.h"
#include "settings/SettingNames.h"

namespace sorvane::cli {
namespace {

constexpr const char* kNoSpaceCheck = "--no-space-check";

constexpr CommandOptions::Option kPreviewOptions[] = {
    {"--json", false},
    {"--input", true},
    {"--output", true},
    {"--set", true},
};
// A copy or move may also start although its files would not fit the output's disk.
constexpr CommandOptions::Option kRunOptions[] = {
    {"--json", false}, {"--input", true},      {"--output", true},
    {"--set", true},   {kNoSpaceCheck, false},
};

bool StandardErrorIsTerminal() { return isatty(STDERR_FILENO) == 1; }

// What a preview, copy or move was asked for: the settings it runs with, and how it shows them.
struct JobRequest {
    JobSettings settings;
    bool json = false;
    bool checkSpace = true;
};

// Lays one one-off value over the settings; false, with the reason on err, for a value the
// setting cannot take.
bool Override(JobSettings& settings, const std::string& name, const std::string& value,
              std::ostream& err) {
    const std::optional<SettingValue> checked = ReadSettingValue(name, value, err);
    if (!checked) return false;
    if (!checked->IsText()) {
        settings.OverrideNumber(name, checked->number);
        return true;
    }
    SettingsWriteError error;
    if (settings.OverrideText(name, checked->text, error)) return true;
    err << "sorvane-cli: " << error.Text() << "\n";
    return false;
}

// One option of the command line laid over the settings. Folders are taken from the current
// folder, as the scan will take them.
bool Apply(JobSettings& settings, const CommandOptions::Given& option, std::ostream& err) {
    const auto& [name, value] = option;
    if (name == "--input") {
        return Override(settings, setting::kInputDirectory, AbsolutePath(value), err);
    }
    if (name == "--output") {
        return Override(settings, setting::kOutputDirectory, AbsolutePath(value), err);
    }
    if (name == "--set") {
        const size_t equals = value.find('=');
        return Override(settings, value.substr(0, equals), value.substr(equals + 1), err);
    }
    return true;
}

// A --set without NAME=VALUE is a usage error, named on err.
bool SetsAreAssignments(const CommandOptions& options, std::ostream& err) {
    for (const auto& [name, value] : options.Options()) {
        if (name == "--set" && value.find('=') == std::string::npos) {
            err << "sorvane-cli: --set takes NAME=VALUE, not '" << TerminalSafe(value) << "'\n";
            return false;
        }
    }
    return true;
}

// The request of a job command, or the exit code it ends with: a usage error for a wrong
// option or an argument (preview, copy and move take none), a failure for a one-off value a
// setting cannot take.
std::variant<JobRequest, int> ReadJobRequest(const char* command, const Arguments& arguments,
                                             std::span<const CommandOptions::Option> known,
                                             std::ostream& err) {
    CommandOptions options;
    if (!options.Read(arguments, known, err)) return kExitUsage;
    if (!options.Rest().empty()) {
        err << "sorvane-cli: " << command << " takes no argument '"
            << TerminalSafe(options.Rest().front()) << "'\n";
        return kExitUsage;
    }
    if (!SetsAreAssignments(options, err)) return kExitUsage;
    // Applied in the order given: a later value for the same setting wins.
    JobRequest request{JobSettings::FromStore(), options.Has("--json"),
                       !options.Has(kNoSpaceCheck)};
    for (const CommandOptions::Given& option : options.Options())
        if (!Apply(request.settings, option, err)) return kExitFailure;
    return request;
}

// Every listed file with its target (none for a file left behind before it got one), its
// state and how it was dated, in the preview window's words, one tab-separated line each.
void PrintPreview(const PreviewPlan& plan, std::ostream& out) {
    const PlanTable& rows = plan.rows;
    for (size_t row = 0; row < rows.size(); ++row) {
        out << TerminalSafe(rows.SourcePath(row)) << "\t" << TerminalSafe(rows.TargetPath(row))
            << "\t" << messages::StateWords(rows.State(row), TransferMode::Copy) << "\t"
            << messages::DatedByWords(rows.DatedByOf(row)) << "\n";
    }
    out << plan.ResultLine() << "\n";
}

// While a run works, Ctrl+C (SIGINT) or SIGTERM stops it as the window's stop button does: after
// the unit in hand, saying what was done. A second one ends the program at once, as it would
// have without the run.
class StopOnSignals {
public:
    explicit StopOnSignals(JobRunner& runner) {
        running_ = &runner;
        struct sigaction stop = {};
        stop.sa_handler = Stop;
        stop.sa_flags = SA_RESETHAND;
        sigemptyset(&stop.sa_mask);
        sigaction(SIGINT, &stop, &previousInterrupt_);
        sigaction(SIGTERM, &stop, &previousTerminate_);
    }
    ~StopOnSignals() {
        sigaction(SIGINT, &previousInterrupt_, nullptr);
        sigaction(SIGTERM, &previousTerminate_, nullptr);
        running_ = nullptr;
    }
    StopOnSignals(const StopOnSignals&) = delete;
    StopOnSignals& operator=(const StopOnSignals&) = delete;

private:
    // Only sets the runner's atomic flag: safe in a signal handler.
    static void Stop(int) {
        if (running_ != nullptr) running_->RequestStop();
    }

    static inline JobRunner* running_ = nullptr;
    struct sigaction previousInterrupt_ = {};
    struct sigaction previousTerminate_ = {};
};

// Before the first file: the files must fit the output's disk, unless told to start anyway.
bool RefusedForSpace(const JobRunner& runner, std::ostream& err) {
    const std::optional<SpaceNeed> need = runner.NeedOfSpace();
    if (!need || need->Fits()) return false;
    err << messages::NotEnoughSpace(need->bytesNeeded, need->bytesFree) << "\n"
        << "sorvane-cli: nothing was done; " << kNoSpaceCheck << " starts the run anyway\n";
    return true;
}

// 0 when every file is in place and flushed; 1 when the run could not start; 2 when it ended
// with files left behind, was stopped, or its copies could not be flushed.
int RunJob(TransferMode mode, JobRequest request, std::ostream& out, std::ostream& err) {
    std::optional<JsonReporter> json;
    std::optional<ConsoleReporter> console;
    ConsoleReporter& reporter = request.json
                                    ? json.emplace(mode, out, err, StandardErrorIsTerminal())
                                    : console.emplace(out, err, StandardErrorIsTerminal(), mode);
    JobRunner runner(mode, reporter, std::move(request.settings));
    StopOnSignals stopOnSignals(runner);
    const LoadResult loaded = runner.StartRun();
    // The runner has said that the scan found nothing; a scan stopped early ends as a stop.
    if (loaded == LoadResult::NoFiles && !runner.StopRequested()) return kExitFailure;
    if (loaded == LoadResult::NoJournal) return kExitFailure;
    if (loaded == LoadResult::Loaded && request.checkSpace && RefusedForSpace(runner, err))
        return kExitFailure;
    while (runner.RunNextFile() == JobRunner::StepResult::FileDone) {}
    if (json) json->WriteSummary(runner.LeftBehind());
    reporter.ListLeftFiles(runner);
    if (runner.End() == JobRunner::RunEnd::NotStarted) return kExitFailure;
    return runner.Succeeded() ? kExitOk : kFilesLeftBehind;
}

int RunJobCommand(TransferMode mode, const char* command, const Arguments& arguments,
                  std::ostream& out, std::ostream& err) {
    std::variant<JobRequest, int> request = ReadJobRequest(command, arguments, kRunOptions, err);
    if (const int* code = std::get_if<int>(&request)) return *code;
    return RunJob(mode, std::move(std::get<JobRequest>(request)), out, err);
}

}  // namespace

int RunPreviewCommand(const Arguments& arguments, std::ostream& out, std::ostream& err) {
    std::variant<JobRequest, int> read = ReadJobRequest("preview", arguments, kPreviewOptions, err);
    if (const int* code = std::get_if<int>(&read)) return *code;
    JobRequest& request = std::get<JobRequest>(read);
    ConsoleReporter reporter(out, err, StandardErrorIsTerminal());
    // A preview does not know whether a copy or a move follows; it plans the same for both.
    JobRunner runner(TransferMode::Copy, reporter, std::move(request.settings));
    PreviewPlan plan = runner.PlanPreview();
    reporter.EndBar();
    if (request.json) {
        JsonReporter::WritePreview(plan, out);
    } else {
        PrintPreview(plan, out);
    }
    return plan.loaded == LoadResult::NoFolders ? kExitFailure : kExitOk;
}

int RunCopyCommand(const Arguments& arguments, std::ostream& out, std::ostream& err) {
    return RunJobCommand(TransferMode::Copy, "copy", arguments, out, err);
}

int RunMoveCommand(const Arguments& arguments, std::ostream& out, std::ostream& err) {
    return RunJobCommand(TransferMode::Move, "move", arguments, out, err);
}

}  // namespace sorvane::cli
