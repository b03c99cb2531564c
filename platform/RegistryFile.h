#pragma once

#include <functional>
#include <string>

#include "platform/RegistryDocument.h"

namespace sorvane {

// The per-user registry: one file under $XDG_CONFIG_HOME (default ~/.config). Readers load the
// whole file afresh each time; every write replaces the file atomically (a temporary file in the
// same folder renamed over it) under an advisory lock that serialises writers across processes,
// so a crash or a second process never loses or half-writes a value.
class RegistryFile {
public:
    // $XDG_CONFIG_HOME/sorvane/registry.reg, as the environment says now.
    static std::string DefaultPath();

    explicit RegistryFile(std::string path = DefaultPath());

    const std::string& Path() const { return path_; }

    // The document as stored; a missing, unreadable or damaged file reads as (partly) empty.
    RegistryDocument Load() const;

    // Locks, loads, lets change edit the document and, when it answers true, writes the result.
    // True only when change answered true and the document was written.
    bool Update(const std::function<bool(RegistryDocument&)>& change);

private:
    bool WriteAtomically(const std::string& text) const;

    std::string path_;
};

}  // namespace sorvane
