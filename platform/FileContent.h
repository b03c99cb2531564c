#pragma once

#include <sys/stat.h>

#include <string>

#include "platform/SourceFile.h"

namespace sorvane {

// How the contents of two files compare.
enum class ContentMatch {
    Same,        // the same bytes (or one file under two names)
    Different,   // another size or other bytes
    Unreadable,  // either file is missing, not a regular file, or cannot be read
};

// Compares two open regular files, given with their status, by size first and then byte for
// byte from their starts; the descriptors' positions are neither used nor moved. The comparison
// is of what was opened: a name that is given to another file meanwhile does not change it.
ContentMatch CompareOpenFiles(int first, const struct stat& firstStatus, int second,
                              const struct stat& secondStatus);

// The same for two open files whose status is not at hand.
ContentMatch CompareOpenFileContent(int first, int second);

// Compares two input files, each opened as the scan found it (SourceFile::Open).
ContentMatch CompareSources(const SourceFile& first, const SourceFile& second);

// True when an open source (its path and status) and the regular file open under name in the
// folder held by folderFd (its status) are one file, however they are spelt. FUSE file systems
// such as exFAT may number one file differently under two spellings of its name in another letter
// case; there the folder listings decide, and where even they leave a doubt the answer is true,
// so that a move never removes a source that might be its target. It may write and remove a
// hidden probe file in the target folder to find out.
bool IsSameFile(const std::string& sourcePath, const struct stat& source, int folderFd,
                const std::string& name, const struct stat& target);

}  // namespace sorvane
