/*
 * Splits a command's words into the options it knows and its remaining arguments in one pass,
 * failing at the first unknown or malformed option. Has then looks names up among the options kept
 * by the last Read.
 */
#include "cli/CommandOptions.h"

#include <algorithm>
#include <ostream>

namespace sorvane::cli {

bool CommandOptions::Read(const Arguments& words, std::span<const Option> options,
                          std::ostream& err) {
    // Read may be called again on the same object, so the results of an earlier call are dropped
    // first.
    given_.clear();
    rest_.clear();
    bool optionsEnded = false;
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        // A lone "-" stays an argument, as does every word after "--".
        if (optionsEnded || word.size() < 2 || word[0] != '-') {
            rest_.push_back(word);
            continue;
        }
        if (word == "--") {
            optionsEnded = true;
            continue;
        }
        // Without '=', npos makes substr take the whole word as the name; "--input=a=b" gives the
        // name "--input" and the value "a=b".
        const size_t equals = word.find('=');
        const std::string name = word.substr(0, equals);
        const auto option = std::find_if(options.begin(), options.end(),
                                         [&](const Option& known) { return name == known.name; });
        if (option == options.end()) {
            err << "sorvane-cli: unknown option '" << name << "'\n";
            return false;
        }
        if (!option->takesValue) {
            if (equals != std::string::npos) {
                err << "sorvane-cli: " << name << " takes no value\n";
                return false;
            }
            given_.emplace_back(name, "");
        } else if (equals != std::string::npos) {
            given_.emplace_back(name, word.substr(equals + 1));
        } else if (i + 1 < words.size()) {
            // The next word becomes the value even if it starts with "-": "--input --json" sets
            // the input to "--json".
            given_.emplace_back(name, words[++i]);
        } else {
            err << "sorvane-cli: " << name << " needs a value\n";
            return false;
        }
    }
    return true;
}

// Has tells only whether the name was given at least once; repeats all stay in Options.
bool CommandOptions::Has(const std::string& name) const {
    return std::any_of(given_.begin(), given_.end(),
                       [&](const Given& given) { return given.first == name; });
}

}  // namespace sorvane::cli
