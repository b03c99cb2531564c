#pragma once

#include <iosfwd>
#include <string>

namespace sorvane {

// The window program's command line: `sorvane [FOLDER]`, `sorvane --help | --version`. Qt's own
// options (-platform, -style, ...) are Qt's: the words are read once Qt has taken them out.
class WindowCommandLine {
public:
    enum class Request {
        kOpen,        // open the window, with Folder() as its input folder when one was given
        kHelp,        // print the usage
        kVersion,     // print the version
        kWrongUsage,  // print Problem() and the usage on standard error
    };

    // The words after the program's name, as bytes. A relative folder is taken from the
    // current folder.
    WindowCommandLine(int argc, const char* const* argv);

    // kHelp or kVersion when the words ask for the usage or the version, else kOpen: read
    // before Qt starts, so that they are answered without a display.
    static Request HelpOrVersion(int argc, const char* const* argv);

    Request GetRequest() const { return request_; }
    // The folder given, absolute; "" when none was.
    const std::string& Folder() const { return folder_; }
    const std::string& Problem() const { return problem_; }

    static void PrintUsage(std::ostream& stream);
    static void PrintVersion(std::ostream& stream);

private:
    void Read(const std::string& word, bool optionsEnded);

    Request request_ = Request::kOpen;
    std::string folder_;
    std::string problem_;
};

}  // namespace sorvane
