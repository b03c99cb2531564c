// sorvane-cli exif [--json] FILE...: what the program reads from each photo or video, one line
// per file, so a user can see which date and values a job will use.
#include <cstring>
#include <ostream>

#include "cli/CommandLine.h"
#include "cli/CommandOptions.h"
#include "cli/JsonLine.h"
#include "cli/TerminalText.h"
#include "metadata/MediaReader.h"

namespace sorvane::cli {
namespace {

constexpr CommandOptions::Option kExifOptions[] = {{"--json", false}};

// The values of one file, by the names its JSON object gives them, in the order of the
// tab-separated line.
struct PhotoValues {
    std::string path;
    bool read;
    const ExifReader& reader;

    template <class Visit>
    void ForEach(Visit visit) const {
        visit("file", path);
        visit("date_time", reader.DateTimeText());
        visit("maker", reader.MakerWord(0));
        visit("model", reader.ModelWord(0));
        visit("f_number", reader.FNumberText());
        visit("focal_length", reader.FocalLengthText());
        visit("iso", reader.IsoText());
        visit("error", reader.LastError());
    }
};

// One line of tab-separated columns, each escaped so that a tab or a line break in a name or a
// camera's text cannot break the line apart.
void PrintLine(std::ostream& out, const PhotoValues& values) {
    const char* separator = "";
    values.ForEach([&](const char* name, const std::string& text) {
        out << separator << TerminalSafe(text);
        separator = "\t";
        if (std::strcmp(name, "file") == 0) out << separator << (values.read ? "ok" : "failed");
    });
    out << '\n';
}

void PrintJson(std::ostream& out, const PhotoValues& values) {
    JsonLine line;
    values.ForEach([&](const char* name, const std::string& text) {
        line.Text(name, text);
        if (std::strcmp(name, "file") == 0) line.Bool("read", values.read);
    });
    line.WriteTo(out);
}

}  // namespace

int RunExifCommand(const Arguments& arguments, std::ostream& out, std::ostream& err) {
    CommandOptions options;
    if (!options.Read(arguments, kExifOptions, err)) return kExitUsage;
    if (options.Rest().empty()) {
        err << "sorvane-cli: exif needs at least one file\n";
        return kExitUsage;
    }
    const bool json = options.Has("--json");
    int code = kExitOk;
    for (const std::string& path : options.Rest()) {
        MediaReader reader;
        const MediaReader::Result result = reader.Read(path);
        if (result == MediaReader::Result::kCannotOpen ||
            result == MediaReader::Result::kNotRegularFile) {
            const char* reason = result == MediaReader::Result::kCannotOpen
                                     ? std::strerror(reader.OpenError())
                                     : "not a regular file";
            err << "sorvane-cli: cannot open " << TerminalSafe(path) << ": " << reason << '\n';
            code = kExitFailure;
            continue;
        }
        const PhotoValues values{path, result == MediaReader::Result::kRead, reader.Exif()};
        if (json) {
            PrintJson(out, values);
        } else {
            PrintLine(out, values);
        }
    }
    return code;
}

}  // namespace sorvane::cli
