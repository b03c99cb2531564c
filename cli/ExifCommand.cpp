// sorvane-cli exif FILE...: what the program reads from each photo or video, one tab-separated
// line per file, so a user can see which date and values a job will use.
#include <cstdio>
#include <cstring>
#include <ostream>
#include <string_view>

#include "cli/CommandLine.h"
#include "metadata/MediaReader.h"

namespace sorvane::cli {
namespace {

// A text as one column: a tab, a line break or another control byte inside it would break
// the line apart, so those are written escaped, and the backslash with them.
std::string Column(std::string_view text) {
    std::string column;
    column.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
            case '\\': column += "\\\\"; continue;
            case '\t': column += "\\t"; continue;
            case '\n': column += "\\n"; continue;
            case '\r': column += "\\r"; continue;
            default: break;
        }
        if (byte < 0x20 || byte == 0x7F) {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            column += escaped;
        } else {
            column += c;
        }
    }
    return column;
}

void PrintPhotoLine(std::ostream& out, const std::string& path, bool read,
                    const ExifReader& reader) {
    const std::string columns[] = {path,
                                   read ? "ok" : "failed",
                                   reader.DateTimeText(),
                                   reader.MakerWord(0),
                                   reader.ModelWord(0),
                                   reader.FNumberText(),
                                   reader.FocalLengthText(),
                                   reader.IsoText(),
                                   reader.LastError()};
    const char* separator = "";
    for (const std::string& column : columns) {
        out << separator << Column(column);
        separator = "\t";
    }
    out << '\n';
}

}  // namespace

int RunExifCommand(const Arguments& arguments, std::ostream& out, std::ostream& err) {
    if (arguments.empty()) {
        err << "sorvane-cli: exif needs at least one file\n";
        return kExitUsage;
    }
    int code = kExitOk;
    for (const std::string& path : arguments) {
        MediaReader reader;
        const MediaReader::Result result = reader.Read(path);
        if (result == MediaReader::Result::kCannotOpen ||
            result == MediaReader::Result::kNotRegularFile) {
            const char* reason = result == MediaReader::Result::kCannotOpen
                                     ? std::strerror(reader.OpenError())
                                     : "not a regular file";
            err << "sorvane-cli: cannot open " << Column(path) << ": " << reason << '\n';
            code = kExitFailure;
            continue;
        }
        PrintPhotoLine(out, path, result == MediaReader::Result::kRead, reader.Exif());
    }
    return code;
}

}  // namespace sorvane::cli
