/*
 * Helpers for the transfer tests: they open a folder the way a run holds its target folders,
 * describe a source the way the scan lists it, and call the platform's no-replace copy or move
 * into the held folder. Transfer opens the target's parent folder, takes the final name after the
 * last slash, and passes both to the platform call. When the folder cannot be opened, the result
 * is Failed with the errno that HeldFolder left behind.
 */
#include "tests/platform/TransferTestSupport.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>

#include "platform/OutputFolder.h"
#include "platform/PathText.h"

namespace sorvane::testing {

std::optional<TargetFolder> HeldFolder(const std::string& path) {
    OutputFolder output(path);
    // OpenOnly never creates anything, so a missing folder gives an empty result.
    FolderOpening opened = output.Open(path, FolderCreation::OpenOnly);
    // Callers read errno after an empty result, so the opening's own error is copied there.
    if (!opened) errno = opened.error;
    return std::move(opened.folder);
}

SourceFile Scanned(const std::string& path) {
    struct stat status;
    // lstat looks at the link itself rather than at what it points to; a failed lstat counts as no
    // link.
    const bool link = lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode);
    return SourceFile(path, link ? SourceLink::Followed : SourceLink::None);
}

TransferResult Transfer(Operation operation, const std::string& source, const std::string& target) {
    std::optional<TargetFolder> folder = HeldFolder(FolderOf(target));
    if (!folder) return {TransferOutcome::Failed, errno};
    // For "/t/a/b.jpg" this gives "b.jpg"; with no slash, rfind gives npos, npos + 1 wraps to 0,
    // and the whole text is the name.
    const std::string name = target.substr(target.rfind('/') + 1);
    return operation == Operation::Copy ? CopyFileNoReplace(Scanned(source), *folder, name)
                                        : MoveFileNoReplace(Scanned(source), *folder, name);
}

void RemoveStaleTransferFiles(const std::string& folder,
                              std::chrono::system_clock::time_point runStart) {
    // A folder that cannot be opened is left alone, with nothing reported.
    if (std::optional<TargetFolder> held = HeldFolder(folder))
        held->RemoveStaleTransferFiles(runStart);
}

std::vector<std::string> EntriesOf(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* dir = opendir(folder.c_str())) {
        while (struct dirent* entry = readdir(dir)) {
            std::string name = entry->d_name;
            if (name != "." && name != "..") names.push_back(name);
        }
        closedir(dir);
    }
    return names;
}

// rfind from position 0 can only match at the start, so this is a prefix test.
bool IsPendingName(const std::string& name) { return name.rfind(".sorvane-", 0) == 0; }

}  // namespace sorvane::testing
