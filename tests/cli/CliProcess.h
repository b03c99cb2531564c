#pragma once

#include <string>
#include <vector>

namespace sorvane::testing {

// What one run of the sorvane-cli program gave back.
struct CliResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// The built sorvane-cli.
std::string CliPath();

// Runs the built sorvane-cli with these arguments and the test's environment (so a
// ScopedConfigHome applies to it), standard input closed.
CliResult RunCli(const std::vector<std::string>& arguments);
// The same for any program.
CliResult RunProgram(const std::string& program, const std::vector<std::string>& arguments);

// A file the build made, by its path below the build folder.
std::string BuiltFile(const std::string& relative);

// A sorvane-cli (or another program) started as RunCli runs it, still under way until Finish.
class RunningCli {
public:
    explicit RunningCli(const std::vector<std::string>& arguments, std::string program = CliPath());
    RunningCli(const RunningCli&) = delete;
    RunningCli& operator=(const RunningCli&) = delete;

    void Signal(int signal) const;
    // Waits for its end.
    CliResult Finish();

private:
    int process_ = -1;
    int outFd_ = -1;
    int errFd_ = -1;
};

}  // namespace sorvane::testing
