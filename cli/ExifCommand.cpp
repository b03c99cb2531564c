// sorvane-cli exif FILE...: what the program reads from each photo, one tab-separated line per
// file, so a user can see which date and values a job will use.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ostream>

#include "cli/CommandLine.h"
#include "metadata/ExifReader.h"

namespace sorvane::cli {
namespace {

// A folder opens for reading on Linux but yields no bytes; refuse it like a missing file.
std::FILE* OpenPhoto(const std::string& path, std::string& reason) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        reason = std::strerror(errno);
        return nullptr;
    }
    struct stat status;
    if (fstat(fileno(file), &status) == 0 && S_ISDIR(status.st_mode)) {
        std::fclose(file);
        reason = std::strerror(EISDIR);
        return nullptr;
    }
    return file;
}

void PrintPhotoLine(std::ostream& out, const std::string& path, bool read,
                    const ExifReader& reader) {
    out << path << '\t' << (read ? "ok" : "failed") << '\t' << reader.DateTimeText() << '\t'
        << reader.MakerWord(0) << '\t' << reader.ModelWord(0) << '\t' << reader.FNumberText()
        << '\t' << reader.FocalLengthText() << '\t' << reader.IsoText() << '\t'
        << reader.LastError() << '\n';
}

}  // namespace

int RunExifCommand(const Arguments& arguments, std::ostream& out, std::ostream& err) {
    if (arguments.empty()) {
        err << "sorvane-cli: exif needs at least one file\n";
        return kExitUsage;
    }
    int code = kExitOk;
    for (const std::string& path : arguments) {
        std::string reason;
        std::FILE* file = OpenPhoto(path, reason);
        if (file == nullptr) {
            err << "sorvane-cli: cannot open " << path << ": " << reason << '\n';
            code = kExitFailure;
            continue;
        }
        ExifReader reader;
        const bool read = reader.ReadJpegSections(file);
        std::fclose(file);
        PrintPhotoLine(out, path, read, reader);
    }
    return code;
}

}  // namespace sorvane::cli
