/*
 * Turns the window program's words into one request, with a folder or a problem to go with it. The
 * constructor hands each word to Read and stops at the first word that moves the request off
 * kOpen, so only the first problem is kept. HelpOrVersion is a separate scan that needs no object,
 * and the two Print functions write fixed texts to any stream.
 */
#include "ui/framework/WindowCommandLine.h"

#include <ostream>

#include "platform/PathText.h"

namespace sorvane {
namespace {

bool IsHelp(const std::string& word) { return word == "--help" || word == "-h"; }

}  // namespace

WindowCommandLine::WindowCommandLine(int argc, const char* const* argv) {
    bool optionsEnded = false;
    // For "a b", the second word gives kWrongUsage with "one folder at most", and no later word is
    // read.
    for (int i = 1; i < argc && request_ == Request::kOpen; ++i) {
        const std::string word = argv[i];
        // Only the first "--" ends the options; a second one is read as a folder name.
        if (!optionsEnded && word == "--") {
            optionsEnded = true;
            continue;
        }
        Read(word, optionsEnded);
    }
}

void WindowCommandLine::Read(const std::string& word, bool optionsEnded) {
    if (!optionsEnded && IsHelp(word)) {
        request_ = Request::kHelp;
    } else if (!optionsEnded && word == "--version") {
        request_ = Request::kVersion;
    } else if (!optionsEnded && word.starts_with('-') && word != "-") {
        request_ = Request::kWrongUsage;
        problem_ = "unknown option '" + word + "'";
    } else if (word.empty()) {
        request_ = Request::kWrongUsage;
        problem_ = "an empty folder name";
    } else if (!folder_.empty()) {
        request_ = Request::kWrongUsage;
        problem_ = "one folder at most";
    } else {
        folder_ = AbsolutePath(word);
    }
}

WindowCommandLine::Request WindowCommandLine::HelpOrVersion(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        // After "--", "--help" names a folder, so it does not ask for the usage.
        if (word == "--") break;
        if (IsHelp(word)) return Request::kHelp;
        if (word == "--version") return Request::kVersion;
    }
    return Request::kOpen;
}

void WindowCommandLine::PrintUsage(std::ostream& stream) {
    stream << "usage: sorvane [FOLDER]\n"
              "       sorvane --help | --version\n\n"
              "Opens Sorvane's window, with FOLDER as the input folder when one is given; a\n"
              "window that already runs takes the folder and comes to the front.\n\n"
              "The manual pages sorvane(1) and sorvane-cli(1) describe the window, the command\n"
              "line, every setting and the files the program keeps: man sorvane\n";
}

void WindowCommandLine::PrintVersion(std::ostream& stream) {
    stream << "sorvane " << SORVANE_VERSION << "\n";
}

}  // namespace sorvane
