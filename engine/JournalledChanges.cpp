#include "engine/JournalledChanges.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "engine/EmptyFolders.h"
#include "engine/RunJournal.h"
#include "platform/FileContent.h"
#include "platform/FolderOps.h"
#include "platform/PathText.h"

namespace sorvane {
namespace {

// What the journal could not record is not done: the file stays where it is.
constexpr int kJournalError = EIO;

// The folders of a path that do not exist yet, parents first.
std::vector<std::string> MissingFolders(const std::string& folder) {
    std::vector<std::string> missing;
    for (std::string path = folder; !path.empty() && path != "/" && path != ".";
         path = FolderOf(path)) {
        struct stat status;
        if (lstat(path.c_str(), &status) == 0) break;
        missing.insert(missing.begin(), path);
    }
    return missing;
}

std::optional<FileKey> KeyAt(const std::string& path) {
    struct stat status;
    if (lstat(path.c_str(), &status) != 0) return std::nullopt;
    return FileKey::Of(status);
}

}  // namespace

int JournalledChanges::CreateFolder(const std::string& folder) {
    const std::vector<std::string> missing = MissingFolders(folder);
    if (!missing.empty() && !journal_.RecordFolders(ChangeKind::FolderCreated, missing))
        return kErrorOther;
    return CreateFolderTree(folder);
}

TransferResult JournalledChanges::Transfer(const PlanEntry& entry, int64_t unit) {
    FileChange change;
    change.kind = ChangeKind::Placed;
    change.unit = unit;
    change.source = entry.sourcePath;
    change.target = entry.targetPath;
    if (stat(entry.sourcePath.c_str(), &change.sourceStatus) != 0)
        return {TransferOutcome::SourceUnreadable, errno};
    const std::optional<int64_t> id = journal_.Record(change);
    if (!id) return {TransferOutcome::Failed, kJournalError};
    Step();

    const TransferResult result = mode_ == TransferMode::Move
                                      ? MoveFileNoReplace(entry.sourcePath, entry.targetPath)
                                      : CopyFileNoReplace(entry.sourcePath, entry.targetPath);
    ChangeSettled settled;
    settled.made = result.Done();
    if (result.outcome == TransferOutcome::AlreadyThere)
        settled.kind = mode_ == TransferMode::Move ? ChangeKind::SourceRemoved
                                                   : ChangeKind::AlreadyThere;
    if (settled.made) settled.target = KeyAt(entry.targetPath);
    Step();
    journal_.Settle(*id, settled);
    return result;
}

TransferResult JournalledChanges::SettleKnown(const std::string& source, const KnownMatch& match,
                                              int64_t unit) {
    FileChange change;
    change.kind = mode_ == TransferMode::Move ? ChangeKind::SourceRemoved : ChangeKind::AlreadyThere;
    change.unit = unit;
    change.source = source;
    change.target = match.path;
    change.hash = match.hash;
    change.match = match.key;
    if (stat(source.c_str(), &change.sourceStatus) != 0)
        return {TransferOutcome::SourceUnreadable, errno};
    const std::optional<int64_t> id = journal_.Record(change);
    if (!id) return {TransferOutcome::Failed, kJournalError};
    Step();
    ChangeSettled settled;
    settled.kind = change.kind;
    TransferResult result{TransferOutcome::AlreadyThere, 0};
    if (mode_ == TransferMode::Move) {
        // The source goes only while the match still holds its bytes, as compared now.
        const std::optional<FileKey> now = KeyAt(match.path);
        if (!now || !(*now == match.key) ||
            CompareFileContent(source, match.path) != ContentMatch::Same)
            result = {TransferOutcome::TargetTaken, ESTALE};
        else if (unlink(source.c_str()) != 0)
            result = {TransferOutcome::Failed, errno};
    }
    settled.made = result.Done();
    Step();
    journal_.Settle(*id, settled);
    return result;
}

void JournalledChanges::RemoveEmptyFolders(const std::string& folder) {
    sorvane::RemoveEmptyFolders(folder, [this](const std::string& path) {
        return journal_.RecordFolders(ChangeKind::FolderRemoved, {path});
    });
}

}  // namespace sorvane
