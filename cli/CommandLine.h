#pragma once

#include <iosfwd>
#include <span>
#include <string>
#include <vector>

namespace sorvane::cli {

// Exit codes of sorvane-cli.
constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;  // a command returns it for wrong arguments: the usage text follows
constexpr int kExitFilesLeftBehind = 2;  // a copy or move ran to its end but left files behind,
                                         // or an undo kept files

// What a copy or move returns when it left files behind. It shares its exit code with a usage
// error, so it travels under a number of its own, and the usage text does not follow.
constexpr int kFilesLeftBehind = -kExitFilesLeftBehind;

using Arguments = std::vector<std::string>;

// One sub-command: its arguments are those after the command's name.
struct Command {
    const char* name;
    const char* usage;  // one or more lines of the usage text
    int (*run)(const Arguments& arguments, std::ostream& out, std::ostream& err);
};

// Every command, in the order the usage lists them.
std::span<const Command> Commands();

// Runs sorvane-cli with the words after the program name; prints the usage text on a usage error.
int RunCommandLine(const Arguments& words, std::ostream& out, std::ostream& err);
void PrintUsage(std::ostream& stream);

// The commands, each defined in its own file.
int RunListCommand(const Arguments& arguments, std::ostream& out, std::ostream& err);
int RunGetCommand(const Arguments& arguments, std::ostream& out, std::ostream& err);
int RunSetCommand(const Arguments& arguments, std::ostream& out, std::ostream& err);
int RunRulesCommand(const Arguments& arguments, std::ostream& out, std::ostream& err);
int RunExifCommand(const Arguments& arguments, std::ostream& out, std::ostream& err);
int RunPreviewCommand(const Arguments& arguments, std::ostream& out, std::ostream& err);
int RunCopyCommand(const Arguments& arguments, std::ostream& out, std::ostream& err);
int RunMoveCommand(const Arguments& arguments, std::ostream& out, std::ostream& err);
int RunHistoryCommand(const Arguments& arguments, std::ostream& out, std::ostream& err);
int RunUndoCommand(const Arguments& arguments, std::ostream& out, std::ostream& err);

}  // namespace sorvane::cli
