#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/LocalTime.h"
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
// ".sorvane-moving-" with a hash of the target's name and a random part, locked for as long as
// it is in use so that no other run takes it for the leftover of a crash. The hidden name is
// removed when the object goes, unless a rename gave the file another one.
class PendingFile {
public:
    // A new pending file in the folder of target; nothing, with errno set, when the folder
    // refuses it.
    static std::optional<PendingFile> Create(const std::string& target, PendingPurpose purpose,
                                             Nameless nameless);

    PendingFile(PendingFile&& other) noexcept;
    PendingFile& operator=(PendingFile&&) = delete;
    ~PendingFile();

    int Fd() const { return fd_.Get(); }
    bool IsNameless() const { return path_.empty(); }
    // The hidden name; empty for a nameless file.
    const std::string& Path() const { return path_; }
    // The file was renamed onto its target: the hidden name is gone and must not be removed.
    void ForgetName() { path_.clear(); }

private:
    PendingFile(UniqueFd fd, std::string path) : fd_(std::move(fd)), path_(std::move(path)) {}

    UniqueFd fd_;
    std::string path_;
};

// True for the hidden names of pending files, Sorvane's own temporary files: nothing of the
// user's, and nothing to look at in a library of arranged files.
bool IsPendingFileName(std::string_view name);

// Removes from folder what crashed copies and moves of earlier runs left there: hidden pending
// files of Sorvane's own that last changed before runStart and that no running copy holds, and
// the empty files with which such a transfer had claimed its target name before it died.
void RemoveStalePendingFiles(const std::string& folder, PointInTime runStart);

}  // namespace sorvane
