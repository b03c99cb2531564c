/*
 * Runs sorvane-cli by matching its first word against a fixed table of commands, which also
 * supplies each command's lines of the usage text. RunCommandLine answers the help and version
 * words before it looks in the table. It then passes the words after the command's name to that
 * command's run function and turns the command's return value into the exit code. When the code
 * signals a usage error, the usage text goes to err after the command's own message.
 */
#include "cli/CommandLine.h"

#include <iostream>

namespace sorvane::cli {
namespace {

// The usage lists the commands in this order; a usage string may hold several lines, and the lines
// after the first carry their own indentation.
const Command kCommands[] = {
    {"list", "list                       every setting: name, kind, value", RunListCommand},
    {"get", "get NAME                   a setting as the program reads it", RunGetCommand},
    {"set", "set NAME VALUE             store a setting with the kind it has", RunSetCommand},
    {"rules",
     "rules                      the rename rules: index, pattern, replacement\n"
     "  rules add PATTERN REPLACEMENT | rules delete N | rules up N | rules down N\n"
     "  rules test SAMPLE PATTERN REPLACEMENT   try a rule on a sample name",
     RunRulesCommand},
    {"exif", "exif FILE...               the date and photo values read from photos and videos",
     RunExifCommand},
    {"preview", "preview                    the planned target of every input file",
     RunPreviewCommand},
    {"copy", "copy                       copy the input files into the output tree",
     RunCopyCommand},
    {"move", "move                       move the input files into the output tree",
     RunMoveCommand},
    {"history", "history                    the runs kept in the history, newest first",
     RunHistoryCommand},
    {"undo", "undo [ID]                  undo the newest run not undone yet, or run ID",
     RunUndoCommand},
};

}  // namespace

std::span<const Command> Commands() { return kCommands; }

void PrintUsage(std::ostream& stream) {
    stream << "usage: sorvane-cli COMMAND [ARGUMENTS]\n"
              "       sorvane-cli --version\n\n"
              "Reads and changes Sorvane's settings and runs its jobs without the window.\n\n"
              "commands:\n";
    for (const Command& command : kCommands) stream << "  " << command.usage << "\n";
    stream << "\nThe manual page sorvane-cli(1) describes every command, option and setting, the\n"
              "JSON output and the exit codes: man sorvane-cli\n";
}

int RunCommandLine(const Arguments& words, std::ostream& out, std::ostream& err) {
    // No words at all is a usage error, so the usage goes to err; asking for help puts it on out
    // and succeeds.
    if (words.empty()) {
        PrintUsage(err);
        return kExitUsage;
    }
    if (words[0] == "--help" || words[0] == "-h" || words[0] == "help") {
        PrintUsage(out);
        return kExitOk;
    }
    if (words[0] == "--version") {
        // Any word after "--version", as in "--version x", makes it a usage error.
        if (words.size() != 1) {
            PrintUsage(err);
            return kExitUsage;
        }
        out << "sorvane-cli " << SORVANE_VERSION << "\n";
        return kExitOk;
    }
    // Names are compared exactly, and the first match runs without its own name: "rules up 3"
    // passes {"up", "3"}.
    for (const Command& command : kCommands) {
        if (words[0] != command.name) continue;
        int code = command.run(Arguments(words.begin() + 1, words.end()), out, err);
        // Both cases share exit code 2. kExitUsage gets the usage text after the command's
        // message, while kFilesLeftBehind (-2) becomes exit code 2 with no usage text.
        if (code == kExitUsage) PrintUsage(err);
        return code == kFilesLeftBehind ? kExitFilesLeftBehind : code;
    }
    err << "sorvane-cli: unknown command '" << words[0] << "'\n";
    PrintUsage(err);
    return kExitUsage;
}

}  // namespace sorvane::cli
