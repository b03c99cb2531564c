#pragma once

// Transitional: the path-based calls the engine made before it held its output folder open.
// They go once the engine places through OutputFolder.

#include <string>

#include "platform/FileContent.h"
#include "platform/FileTransfer.h"
#include "platform/LocalTime.h"

namespace sorvane {

TransferResult CopyFileNoReplace(const std::string& source, const std::string& target,
                                 Durability durability = Durability::Deferred);
TransferResult MoveFileNoReplace(const std::string& source, const std::string& target);
void RemoveStaleTransferFiles(const std::string& folder, PointInTime runStart);
bool SyncFileSystemOf(const std::string& path);
ContentMatch CompareFileContent(const std::string& first, const std::string& second);

}  // namespace sorvane
