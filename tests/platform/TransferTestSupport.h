#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "platform/FileTransfer.h"
#include "platform/TargetFolder.h"
#include "platform/TransferTestSeams.h"

namespace sorvane::testing {

enum class Operation { Copy, Move };

// The folder at path held open as a run holds its target folders, the path itself taken as
// given; nothing when it cannot be opened.
std::optional<TargetFolder> HeldFolder(const std::string& path);

// A source as the scan lists it: a link to a file where one stands now.
SourceFile Scanned(const std::string& path);

// CopyFileNoReplace or MoveFileNoReplace, as the operation says, of the source as scanned into
// the target's folder held open. Failed with the system's error when that folder cannot be
// opened.
TransferResult Transfer(Operation operation, const std::string& source, const std::string& target);

// What a run does in a target folder before it first writes there.
void RemoveStaleTransferFiles(const std::string& folder,
                              std::chrono::system_clock::time_point runStart);

// The names in a folder, without "." and "..".
std::vector<std::string> EntriesOf(const std::string& folder);

// True for the hidden name of a pending file or move mark.
bool IsPendingName(const std::string& name);

// Sets the placement methods of this process for the object's life.
class ScopedPlacementMethods {
public:
    explicit ScopedPlacementMethods(PlacementMethods methods) {
        SetPlacementMethodsForTests(methods);
    }
    ~ScopedPlacementMethods() { SetPlacementMethodsForTests(PlacementMethods::Any); }
    ScopedPlacementMethods(const ScopedPlacementMethods&) = delete;
    ScopedPlacementMethods& operator=(const ScopedPlacementMethods&) = delete;
};

}  // namespace sorvane::testing
