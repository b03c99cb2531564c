#pragma once

#include <string>

namespace sorvane {

// How the contents of two files compare.
enum class ContentMatch {
    Same,        // the same bytes (or one file under two names)
    Different,   // another size or other bytes
    Unreadable,  // either file is missing, not a regular file, or cannot be read
};

// Compares two files by size first and then byte for byte. Links to files are followed.
ContentMatch CompareFileContent(const std::string& first, const std::string& second);

// Compares two open regular files byte for byte from their first bytes, whatever their
// offsets; the same file under two descriptors is the same bytes.
ContentMatch CompareOpenFileContent(int firstFd, int secondFd);

// True when both paths name the same file (the same device and inode), however they are spelt.
// FUSE file systems such as exFAT may number one file differently under two spellings of its
// name in another letter case; there the folder listings decide, and where even they leave a
// doubt the answer is true, so that a move never removes a source that might be its target.
bool IsSameFile(const std::string& first, const std::string& second);

// True when both paths carry the same device and inode numbers. Unlike IsSameFile it never
// writes to find out, and a doubt counts as two files: for a scan that passes over one folder,
// not for a move that must never remove its only copy.
bool HasSameFileNumbers(const std::string& first, const std::string& second);

}  // namespace sorvane
