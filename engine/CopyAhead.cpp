#include "engine/CopyAhead.h"

#include <sys/stat.h>

#include <algorithm>

#include "platform/PathText.h"

namespace sorvane {
namespace {

// The device of the output folder, or of the folder nearest above it that exists (the run makes
// the output folder with its first file); nothing when neither can be looked at.
std::optional<dev_t> OutputDevice(std::string folder) {
    struct stat status;
    while (!folder.empty()) {
        if (stat(folder.c_str(), &status) == 0) return status.st_dev;
        const std::string parent = FolderOf(folder);
        if (parent == folder) break;
        folder = parent;
    }
    return std::nullopt;
}

// Whether a move of source copies its bytes: a link the scan found moves as its file, by a copy,
// and so does a file on another file system than the output's. Every other move is a rename.
bool MoveCopies(const SourceFile& source, std::optional<dev_t> outputDevice) {
    if (source.Link() == SourceLink::Followed || !outputDevice) return true;
    struct stat status;
    return lstat(source.Path().c_str(), &status) == 0 && status.st_dev != *outputDevice;
}

}  // namespace

CopyAhead::CopyAhead(const PathList& files, TransferMode mode, const std::string& outputFolder,
                     CopyAheadShape shape)
    : reads_(
          files.size(),
          [&files, mode, outputDevice = OutputDevice(outputFolder), shape](size_t index) {
              const SourceFile source = files.Source(index);
              if (mode == TransferMode::Move && !MoveCopies(source, outputDevice))
                  return SourceReadAhead::Unopened(source);
              const auto start = std::chrono::steady_clock::now();
              SourceReadAhead read = SourceReadAhead::Open(source);
              if (std::chrono::steady_clock::now() - start >= shape.slowOpen)
                  read.Read(shape.bytes / (shape.files + 1));
              return read;
          },
          ReadAheadShape{std::max(shape.files, 1u), std::max<size_t>(shape.files, 1)},
          neverStopped_) {}

const SourceReadAhead* CopyAhead::At(size_t index) {
    if (!current_ || currentIndex_ != index) {
        current_.reset();  // its memory goes before another file's is taken
        while (nextIndex_ <= index) {
            std::optional<SourceReadAhead> read = reads_.Take();
            if (!read) return nullptr;  // past the end of the list
            if (nextIndex_++ == index) current_ = std::move(read);
        }
        currentIndex_ = index;
    }
    return current_ && current_->Usable() ? &*current_ : nullptr;
}

}  // namespace sorvane
