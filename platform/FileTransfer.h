#pragma once

#include <string>

namespace sorvane {

// Copies a file to a target that must not exist yet. The copy is written under a temporary name
// (or none at all) in the target's folder and linked into place only if the target name is still
// free, so no partial file ever stands under the target name and no existing file is replaced.
// The copy keeps the source's last-write time and permission bits. With durable set the data
// and the folder entry are flushed to disk before the call returns.
bool CopyFileNoReplace(const std::string& source, const std::string& target, bool durable = false);

// Moves a file to a target that must not exist yet: a rename on the same file system; across
// file systems a durable copy as above, after which the source is deleted.
bool MoveFileNoReplace(const std::string& source, const std::string& target);

// Flushes the file system that holds path to disk.
bool SyncFileSystemOf(const std::string& path);

}  // namespace sorvane
