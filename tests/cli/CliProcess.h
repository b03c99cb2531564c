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

}  // namespace sorvane::testing
