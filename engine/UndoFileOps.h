#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <optional>
#include <string>

#include "platform/ContentHash.h"
#include "platform/FileContent.h"
#include "platform/FileTransfer.h"

namespace sorvane {

// Everything undo does to files and folders, in one place: how it looks at them, compares,
// places, removes and makes them. Undo places and removes by the same rules as a run; this is
// where those rules are taken from.
class UndoFileOps {
public:
    virtual ~UndoFileOps() = default;

    // The folders of the run being undone, before anything else is asked: where its files were
    // taken from, and the output folder below which it placed them.
    virtual void EnterRun(const std::string& inputFolder, const std::string& outputFolder) = 0;

    // What stands at path, a link not followed; false when nothing does.
    virtual bool Look(const std::string& path, struct stat& status) = 0;
    // Whether a source (a link of the user's to a file counts as that file) holds the same
    // bytes as a file in the output, never reached through a link.
    virtual ContentMatch Compare(const std::string& source, const std::string& placed) = 0;
    virtual std::optional<ContentHash> Hash(const std::string& path) = 0;
    // Gives the file at from the name to, never replacing anything; across file systems by a
    // durable copy that keeps its time and bits, after which from goes.
    virtual TransferResult MoveBack(const std::string& from, const std::string& to) = 0;
    // Places a durable copy of from at to, never replacing anything, with the last-write time
    // and permission bits given; from stays.
    virtual TransferResult CopyBack(const std::string& from, const std::string& to,
                                    int64_t lastWriteNs, uint32_t bits) = 0;
    virtual bool SetTimeAndBits(const std::string& path, int64_t lastWriteNs, uint32_t bits) = 0;
    // Removes the file at path only while it is the file expected (same device and inode).
    virtual bool RemoveFile(const std::string& path, const struct stat& expected) = 0;
    virtual bool RemoveEmptyFolder(const std::string& path) = 0;
    // Makes a folder with these bits, and its missing parents.
    virtual bool MakeFolder(const std::string& path, uint32_t bits) = 0;
};

}  // namespace sorvane
