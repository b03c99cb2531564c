/*
 * Path-based wrappers over the transfer and clean-up calls that take a held folder. Most of them
 * open the target's folder as an OutputFolder with OpenOnly, so nothing is made, and pass the held
 * folder and a bare name to the descriptor-based call. A folder that is missing, or has a link in
 * its way, makes the call fail, return false or do nothing.
 */
#include "platform/PathTransfers.h"

#include <sys/stat.h>

#include <cerrno>

#include "platform/OutputFolder.h"
#include "platform/PathText.h"

namespace sorvane {
namespace {

SourceFile AsScanned(const std::string& path) {
    struct stat status;
    // The source counts as Followed only when its own name is a symbolic link. If lstat fails, the
    // source counts as no link.
    bool link = lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode);
    return SourceFile(path, link ? SourceLink::Followed : SourceLink::None);
}

template <typename Transfer>
TransferResult IntoFolderOf(const std::string& target, Transfer transfer) {
    OutputFolder output(FolderOf(target));
    FolderOpening folder = output.Open(output.Path(), FolderCreation::OpenOnly);
    if (!folder) return {TransferOutcome::Failed, folder.error};
    // The name after the last "/". For a target with no slash, rfind gives npos, and npos + 1
    // wraps to 0, so the whole text is the name and FolderOf gives ".".
    return transfer(*folder.folder, target.substr(target.rfind('/') + 1));
}

}  // namespace

TransferResult CopyFileNoReplace(const std::string& source, const std::string& target,
                                 Durability durability) {
    return IntoFolderOf(target, [&](const TargetFolder& folder, const std::string& name) {
        return CopyFileNoReplace(AsScanned(source), folder, name, durability);
    });
}

TransferResult MoveFileNoReplace(const std::string& source, const std::string& target) {
    return IntoFolderOf(target, [&](const TargetFolder& folder, const std::string& name) {
        return MoveFileNoReplace(AsScanned(source), folder, name);
    });
}

void RemoveStaleTransferFiles(const std::string& folder, PointInTime runStart) {
    OutputFolder output(folder);
    FolderOpening opened = output.Open(output.Path(), FolderCreation::OpenOnly);
    if (opened)
        opened.folder->RemoveStaleTransferFiles(std::chrono::system_clock::from_time_t(runStart));
}

bool SyncFileSystemOf(const std::string& path) {
    OutputFolder output(path);
    FolderOpening opened = output.Open(output.Path(), FolderCreation::OpenOnly);
    return opened && opened.folder->SyncFileSystem();
}

ContentMatch CompareFileContent(const std::string& first, const std::string& second) {
    return CompareSources(SourceFile(first, SourceLink::Followed),
                          SourceFile(second, SourceLink::Followed));
}

}  // namespace sorvane
