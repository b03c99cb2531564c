#include "engine/CopyAhead.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>

#include "platform/PathText.h"
#include "platform/TransferTestSeams.h"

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

bool CopyAhead::NamelessCopies::Copy(SourceReadAhead& read, size_t maxBytes) {
    int folder = -1;
    {
        std::lock_guard lock(mutex_);
        if (refused_ || CurrentPlacementMethods() != PlacementMethods::Any) return false;
        if (!folder_) folder_ = UniqueFd(open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        folder = folder_.Get();
    }
    if (folder < 0) return false;  // not made yet
    if (read.CopyIntoNameless(folder, maxBytes)) return true;
    // A file system without nameless files says so for every file.
    if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) {
        std::lock_guard lock(mutex_);
        refused_ = true;
    }
    return false;
}

CopyAhead::CopyAhead(const PathList& files, TransferMode mode, const std::string& outputFolder,
                     CopyAheadShape shape)
    : namelessCopies_(outputFolder),
      reads_(
          files.size(),
          [this, &files, mode, outputDevice = OutputDevice(outputFolder), shape](size_t index) {
              const SourceFile source = files.Source(index);
              if (mode == TransferMode::Move && !MoveCopies(source, outputDevice))
                  return SourceReadAhead::Unopened(source);
              const size_t maxBytes = shape.bytes / (shape.files + 1);
              SourceReadAhead read = SourceReadAhead::Open(source);
              if (read.OpenTook() >= shape.slowOpen)
                  read.Read(maxBytes);
              else if (mode == TransferMode::Copy && copiesPay_.load(std::memory_order_relaxed))
                  namelessCopies_.Copy(read, maxBytes);
              return read;
          },
          ReadAheadShape{std::max(shape.files, 1u), std::max<size_t>(shape.files, 1)},
          neverStopped_) {}

void CopyAhead::LearnFrom(const SourceReadAhead& read) {
    if (read.NamelessCopyUnused())
        copiesPay_.store(false, std::memory_order_relaxed);
    else if (read.CopiedInItsTurn())
        copiesPay_.store(true, std::memory_order_relaxed);
}

const SourceReadAhead* CopyAhead::At(size_t index) {
    if (!current_ || currentIndex_ != index) {
        if (current_) LearnFrom(*current_);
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
