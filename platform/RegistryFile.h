#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/RegistryDocument.h"

namespace sorvane {

// Why the registry file was not written, or why it must not be replaced.
enum class RegistryFileProblem {
    None,
    Unreadable,        // it exists but could not be read whole (systemError tells why)
    NotAFile,          // something other than a regular file stands at its path
    TooLarge,          // far larger than any settings file: something else is stored there
    NotRegistryText,   // it does not begin as a registry export, or most of it is not registry
                       // text (another format, or badly damaged)
    FolderNotCreated,  // its folder could not be made (systemError)
    NotLocked,         // the lock that serialises writers could not be taken (systemError)
    LockIsLink,        // a symbolic link stands at the lock file's name (path): it is not followed
    NotReplaced,       // the new file could not be written, flushed or renamed (systemError)
};

struct RegistryFileFailure {
    RegistryFileProblem problem = RegistryFileProblem::None;
    int systemError = 0;  // errno, where the system gave one
    std::string path;     // the file, or the folder that could not be made

    explicit operator bool() const { return problem != RegistryFileProblem::None; }
};

// The file as read: its document, and why it must not be replaced when that is so. A file that
// cannot be read whole reads as empty; one too large, mostly unreadable or not beginning as a
// registry export gives what could be read. Replacing any of these would lose what the file
// holds (a few lines of notes are no settings file, however short), so writes are refused
// instead.
struct LoadedRegistry {
    RegistryDocument document;
    RegistryFileFailure refusal;
};

// The per-user registry: one file under $XDG_CONFIG_HOME (default ~/.config). Readers load the
// whole file afresh each time; every write replaces the file atomically (a temporary file in the
// same folder, flushed, renamed over it) under an advisory lock that serialises writers across
// processes, so a crash or a second process never loses or half-writes a value.
class RegistryFile {
public:
    // $XDG_CONFIG_HOME/sorvane/registry.reg, as the environment says now.
    static std::string DefaultPath();

    // homeKey: the key that values before any readable key line belong to (see
    // RegistryDocument::Parse); the file's own key comes first in it.
    explicit RegistryFile(std::string path = DefaultPath(),
                          std::optional<std::string> homeKey = std::nullopt);

    const std::string& Path() const { return path_; }

    LoadedRegistry Load() const;

    // Locks, loads, lets change edit the document and, when it answers true, replaces the file
    // with the result. True only when the file was replaced. A false answer of change writes
    // nothing and is no failure; anything else that stops the write is told by LastFailure().
    bool Update(const std::function<bool(RegistryDocument&)>& change);
    // Why the last Update did not write, or None.
    const RegistryFileFailure& LastFailure() const { return failure_; }

private:
    bool Fail(RegistryFileProblem problem, int systemError, const std::string& path);
    bool WriteAtomically(const std::string& text);
    void RemoveStaleTemporaryFiles() const;

    std::string path_;
    std::optional<std::string> homeKey_;
    RegistryFileFailure failure_;
};

}  // namespace sorvane
