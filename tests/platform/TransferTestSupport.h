#pragma once

#include <string>
#include <vector>

#include "platform/FileTransfer.h"
#include "platform/TransferTestSeams.h"

namespace sorvane::testing {

enum class Operation { Copy, Move };

// CopyFileNoReplace or MoveFileNoReplace, as the operation says.
TransferResult Transfer(Operation operation, const std::string& source, const std::string& target);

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
