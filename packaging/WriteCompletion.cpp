// Writes the bash completion of sorvane-cli from its template, with the names of the commands
// and of the settings taken from the program's own tables, so that neither list is kept twice.
//   sorvane-write-completion TEMPLATE OUTPUT
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "cli/CommandLine.h"
#include "settings/SettingNames.h"

namespace {

std::string CommandNames() {
    std::string names;
    for (const sorvane::cli::Command& command : sorvane::cli::Commands())
        names += (names.empty() ? "" : " ") + std::string(command.name);
    return names;
}

std::string SettingNames() {
    size_t count = 0;
    const sorvane::SettingDefinition* definitions = sorvane::SettingDefinitions(count);
    std::string names;
    for (size_t i = 0; i < count; ++i)
        names += (names.empty() ? "" : " ") + std::string(definitions[i].name);
    return names;
}

// Replaces the one place of `marker` in text; false when it is not there exactly once.
bool ReplaceOnce(std::string& text, const std::string& marker, const std::string& value) {
    const size_t at = text.find(marker);
    if (at == std::string::npos || text.find(marker, at + 1) != std::string::npos) return false;
    text.replace(at, marker.size(), value);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: sorvane-write-completion TEMPLATE OUTPUT\n";
        return 2;
    }
    std::ifstream input(argv[1]);
    std::stringstream text;
    text << input.rdbuf();
    std::string script = text.str();
    if (!input || !ReplaceOnce(script, "@COMMANDS@", CommandNames()) ||
        !ReplaceOnce(script, "@SETTING_NAMES@", SettingNames())) {
        std::cerr << "sorvane-write-completion: " << argv[1]
                  << " must hold @COMMANDS@ and @SETTING_NAMES@ once each\n";
        return 1;
    }
    std::ofstream output(argv[2], std::ios::binary | std::ios::trunc);
    output << script;
    output.close();
    if (!output) {
        std::cerr << "sorvane-write-completion: cannot write " << argv[2] << "\n";
        return 1;
    }
    return 0;
}
