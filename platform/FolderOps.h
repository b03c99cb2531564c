#pragma once

#include <string>
#include <vector>

namespace sorvane {

bool IsFolder(const std::string& path);
// True when the folder holds no entry at all, hidden ones included.
bool IsFolderEmpty(const std::string& path);
bool RemoveFolder(const std::string& path);
// Flushes a folder's listing to the disk, so that a name just made or replaced in it survives a
// power cut. False where it cannot be opened or flushed.
bool SyncFolder(const std::string& path);

// What a folder entry is, as the scan sees it. A symbolic link counts as what it points to,
// except that a link to a folder is never entered (a loop of links could not end).
enum class EntryKind { File, Folder, LinkToFolder, Other };

struct FolderEntry {
    std::string name;
    EntryKind kind = EntryKind::Other;
    bool hidden = false;  // the name begins with "."
    bool link = false;    // a symbolic link: a File entry then is a link to a file
};

// Appends the entries of a folder in the order the file system gives them, without "." and
// "..". False when the folder cannot be opened or its listing fails part-way, with the
// system's error in *error: then nothing is appended, as a part of a listing is no listing.
bool ListFolder(const std::string& path, std::vector<FolderEntry>& entries, int* error = nullptr);

// For tests only: every listing of more entries than afterEntries fails with this error there,
// until it is set back to an error of 0. The program never sets it.
void SetListingFaultForTests(size_t afterEntries, int error);

}  // namespace sorvane
