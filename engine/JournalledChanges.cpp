#include "engine/JournalledChanges.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "engine/EmptyFolders.h"
#include "engine/FileKey.h"
#include "engine/FileName.h"
#include "engine/RunJournal.h"
#include "platform/FileContent.h"

namespace sorvane {
namespace {

// What the journal could not record is not done: the file stays where it is.
constexpr int kJournalError = EIO;

// The file under name in the folder held open, as it stands now (a link is not followed).
std::optional<FileKey> KeyAt(const TargetFolder& folder, const std::string& name) {
    struct stat status;
    if (fstatat(folder.Fd(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) return std::nullopt;
    return FileKey::Of(status);
}

}  // namespace

bool JournalledChanges::RecordFolders(const std::vector<std::string>& folders) {
    return journal_.RecordFolders(ChangeKind::FolderCreated, folders);
}

TransferResult JournalledChanges::Transfer(const PlanEntry& entry, const TargetFolder& folder,
                                           int64_t unit, const SourceReadAhead* readAhead) {
    const SourceFile source(entry.sourcePath, entry.sourceLink);
    FileChange change;
    change.kind = ChangeKind::Placed;
    change.unit = unit;
    change.source = entry.sourcePath;
    change.target = entry.targetPath;
    errno = EINVAL;  // unless the look says why: no regular file there
    const std::optional<struct stat> status = source.Status();
    if (!status) return {TransferOutcome::SourceUnreadable, errno};
    // The file read ahead goes only as it was read: another file put at its path since, or a
    // write to it, leaves it where it is (the copy checks again just before it places it).
    if (readAhead && !(FileKey::Of(*status) == FileKey::Of(readAhead->Opened().status)))
        return {TransferOutcome::SourceChanged, EBUSY};
    change.sourceStatus = *status;
    const std::optional<int64_t> id = journal_.Record(change);
    if (!id) return {TransferOutcome::Failed, kJournalError};
    Step();

    const std::string name = FileNameOf(entry.targetPath);
    TransferResult result;
    if (readAhead)
        result = mode_ == TransferMode::Move ? MoveFileNoReplace(*readAhead, folder, name)
                                             : CopyFileNoReplace(*readAhead, folder, name);
    else
        result = mode_ == TransferMode::Move ? MoveFileNoReplace(source, folder, name)
                                             : CopyFileNoReplace(source, folder, name);
    ChangeSettled settled;
    settled.made = result.Done();
    if (result.outcome == TransferOutcome::AlreadyThere)
        settled.kind =
            mode_ == TransferMode::Move ? ChangeKind::SourceRemoved : ChangeKind::AlreadyThere;
    if (settled.made)
        settled.target = result.placed ? FileKey::Of(*result.placed) : KeyAt(folder, name);
    Step();
    journal_.Settle(*id, settled);
    return result;
}

TransferResult JournalledChanges::SettleKnown(const SourceFile& source, const KnownMatch& match,
                                              int64_t unit) {
    FileChange change;
    change.kind =
        mode_ == TransferMode::Move ? ChangeKind::SourceRemoved : ChangeKind::AlreadyThere;
    change.unit = unit;
    change.source = source.Path();
    change.target = match.path;
    change.hash = match.hash;
    change.match = match.key;
    OpenedFile opened = source.Open();
    if (!opened) return {TransferOutcome::SourceUnreadable, opened.error};
    change.sourceStatus = opened.status;
    const std::optional<int64_t> id = journal_.Record(change);
    if (!id) return {TransferOutcome::Failed, kJournalError};
    Step();
    ChangeSettled settled;
    settled.kind = change.kind;
    TransferResult result{TransferOutcome::AlreadyThere, 0};
    if (mode_ == TransferMode::Move) {
        // The source goes only while the match still holds its bytes, as compared now, opened
        // from the output folder without following a link.
        struct stat now;
        UniqueFd held = library_.OpenBelow(match.path, now);
        if (!held || !(FileKey::Of(now) == match.key) ||
            CompareOpenFiles(opened.fd.Get(), opened.status, held.Get(), now) != ContentMatch::Same)
            result = {TransferOutcome::TargetTaken, ESTALE};
        else if (int error = RemoveSource(source, opened.status))
            result = {TransferOutcome::Failed, error};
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
