#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "platform/UniqueFd.h"

namespace sorvane {

// What a pending file stands for. A crash leaves each behind with another meaning.
enum class PendingPurpose {
    CopyData,  // the bytes of a copy, until they get the target name
    MoveMark,  // empty: marks a move that claims its target name with an empty file first
};

// Whether a pending file may be a nameless file, which a crash cannot leave behind.
enum class Nameless { Allowed, Refused };

// A file in a target folder that has not got its target name yet. Nameless where the file
// system allows; otherwise under a hidden name only Sorvane makes, ".sorvane-copying-" or
// ".sorvane-moving-" with a hash of the target's name and a random part, locked from the moment
// it exists for as long as it is in use, so that no other run takes it for the leftover of a
// crash. The hidden name is removed when the object goes, unless a rename gave the file another
// one. The folder is the one held open by a descriptor, never looked up by path again.
class PendingFile {
public:
    // A new pending file in the folder held by folderFd, for a file to be named targetName
    // there; nothing, with errno set, when the folder refuses it.
    static std::optional<PendingFile> Create(int folderFd, const std::string& targetName,
                                             PendingPurpose purpose, Nameless nameless);
    // A new nameless pending file on the file system of the folder held by folderFd, which any
    // folder of that file system may give a name; nothing, with errno set, where the file
    // system or the platform has none: never a file with a name.
    static std::optional<PendingFile> CreateNameless(int folderFd);

    PendingFile(PendingFile&& other) noexcept;
    PendingFile& operator=(PendingFile&&) = delete;
    ~PendingFile();

    int Fd() const { return fd_.Get(); }
    bool IsNameless() const { return name_.empty(); }
    // The hidden name in its folder; empty for a nameless file.
    const std::string& Name() const { return name_; }
    // The file was renamed onto its target: the hidden name is gone and must not be removed.
    void ForgetName() { name_.clear(); }

private:
    PendingFile(UniqueFd fd, UniqueFd folder, std::string name)
        : fd_(std::move(fd)), folder_(std::move(folder)), name_(std::move(name)) {}

    UniqueFd fd_;
    UniqueFd folder_;  // a descriptor of the folder of its own, to remove the hidden name by
                       // (none for a nameless file)
    std::string name_;
};

// True for the hidden names of pending files, Sorvane's own temporary files: nothing of the
// user's, and nothing to look at in a library of arranged files.
bool IsPendingFileName(std::string_view name);

// Removes from the folder held by folderFd what crashed copies and moves of earlier runs left
// there: hidden pending files of Sorvane's own that no running transfer holds, and the empty
// files with which such a transfer had claimed its target name before it died. Where the file
// system keeps locks a pending file whose lock is free is a leftover whatever its age; where it
// keeps none, and for the claims and the unlocked files of earlier versions, only what last
// changed before runStart (to the nanosecond the file system keeps) is.
void RemoveStalePendingFiles(int folderFd, std::chrono::system_clock::time_point runStart);

}  // namespace sorvane
