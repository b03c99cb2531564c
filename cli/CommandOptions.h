#pragma once

#include <iosfwd>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "cli/CommandLine.h"

namespace sorvane::cli {

// The options of one command, read from its arguments: flags (--json) and options that take a
// value, given as "--name VALUE" or "--name=VALUE", anywhere among the arguments until "--",
// after which every word is an argument. Every other word that begins with "-" is an option too,
// so a mistyped one is never taken for a file.
class CommandOptions {
public:
    struct Option {
        const char* name;  // with its dashes: "--input"
        bool takesValue;
    };
    // An option as given: its name, and its value when it takes one.
    using Given = std::pair<std::string, std::string>;

    // False, with the wrong word named on err, for an option the command does not take or an
    // option without its value: a usage error.
    bool Read(const Arguments& words, std::span<const Option> options, std::ostream& err);

    bool Has(const std::string& name) const;
    // Every option given, in the order given.
    const std::vector<Given>& Options() const { return given_; }
    // The words that are not options: the command's own arguments.
    const Arguments& Rest() const { return rest_; }

private:
    std::vector<Given> given_;
    Arguments rest_;
};

}  // namespace sorvane::cli
