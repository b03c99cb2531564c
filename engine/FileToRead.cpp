/*
 * Reaches a file's bytes in one of two ways: through its SourceFile, or by opening its output
 * subfolder without making it and then the name inside it. Size and Hash both go through this
 * choice.
 */
#include "engine/FileToRead.h"

#include "engine/HashCache.h"
#include "platform/ContentHash.h"

namespace sorvane {

OpenedFile FileToRead::Open() const {
    if (source_) return source_->Open();
    FolderOpening folder = output_->Open(folder_, FolderCreation::OpenOnly);
    // The folder's error becomes the error of the opened file, which has no descriptor.
    if (!folder) return OpenedFile{UniqueFd(), {}, folder.error};
    return folder.folder->OpenFile(name_);
}

std::optional<uint64_t> FileToRead::Size() const {
    if (source_) {
        const std::optional<struct stat> status = source_->Status();
        if (!status) return std::nullopt;
        return static_cast<uint64_t>(status->st_size);
    }
    // A file below the output folder has no separate status call, so it is opened to learn its
    // size.
    const OpenedFile file = Open();
    if (!file) return std::nullopt;
    return static_cast<uint64_t>(file.status.st_size);
}

std::optional<uint64_t> FileToRead::Hash(HashCache* cache) const {
    const OpenedFile file = Open();
    if (!file) return std::nullopt;
    const std::optional<ContentHash> hash =
        cache ? cache->HashOf(file.fd.Get(), file.status) : HashFileContent(file.fd.Get());
    if (!hash) return std::nullopt;
    return hash->low;
}

}  // namespace sorvane
