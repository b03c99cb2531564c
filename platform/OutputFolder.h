#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/FlushBehind.h"
#include "platform/TargetFolder.h"
#include "platform/UniqueFd.h"

namespace sorvane {

// Whether opening a folder below the output folder makes what is missing.
enum class FolderCreation { OpenOnly, MakeMissing };

// Why a folder below the output folder was not opened.
enum class FolderProblem {
    None,
    Missing,       // it, or a folder above it, does not exist (only when not asked to make it)
    LinkInTheWay,  // a symbolic link stands at its name or at a folder's above it, below the
                   // output folder: it is neither followed nor replaced
    NotMade,       // it could not be made or opened: no rights, a read-only file system, a file
                   // in the way (error says which)
};

// The result of OutputFolder::Open: the folder held open, or why there is none.
struct FolderOpening {
    std::optional<TargetFolder> folder;
    FolderProblem problem = FolderProblem::None;
    int error = 0;      // the system's error number of NotMade
    std::string where;  // the link, or the folder that could not be made or opened

    explicit operator bool() const { return folder.has_value(); }
};

// The output folder of a run, opened once and held open for as long as the object lives, and
// the way to every folder below it. The output folder's own path is taken as the user gave it:
// a link as the output folder, or above it, is followed (the user chose that folder), and it is
// made with its missing parents when a file first needs it. Below it nothing is followed: each
// folder is opened relative to the one above it, held open, without following a link
// (openat2 with RESOLVE_NO_SYMLINKS where the kernel has it, else openat with O_NOFOLLOW one
// folder at a time), and made with mkdirat there. A link where a folder should be is neither
// followed nor replaced, so no other user who may write into a shared output folder can send a
// file anywhere else by planting one, or by swapping a folder for one while a run works.
class OutputFolder {
public:
    explicit OutputFolder(std::string path) : path_(std::move(path)) {}

    const std::string& Path() const { return path_; }

    // Opens the folder at folderPath: the output folder's path itself, or a path below it as the
    // folder rules make them ("<output>/2008/05-30"). With MakeMissing the folders that are
    // missing are made, the output folder included. A path not below the output folder is
    // refused (NotMade, EINVAL).
    FolderOpening Open(const std::string& folderPath, FolderCreation creation);

    // The folders that Open with MakeMissing would make for folderPath, parents first: the
    // output folder's own missing parents and itself when it is missing, then each missing folder
    // below it. Found without following a link below the output folder; nothing when the folder
    // is there, or when a link or anything else stands in the way (then nothing would be made).
    std::vector<std::string> MissingFolders(const std::string& folderPath);

    // Counts bytes a run has written below the output folder, and flushes them to disk on a
    // thread of its own as they come (FlushBehind), so that SyncFileSystem finds little left.
    void Written(uint64_t bytes);

    // Flushes the file system that holds the output folder to disk, as a copy job does once
    // before it reports completion; false (errno says why) when the folder was never opened,
    // the flush failed, or the folder has been removed since it was opened (ENOENT). Reports
    // a failure to write back anything since the folder was opened, whichever flush met it.
    bool SyncFileSystem();

private:
    // The output folder's descriptor, opened (and made, when asked) the first time it is there.
    FolderOpening OpenRoot(FolderCreation creation);
    // The output folder itself, opened again from root_ to be read or flushed.
    UniqueFd HeldRoot() const;

    std::string path_;
    UniqueFd root_;  // for finding folders below it only (O_PATH)
    // For the run's flush, opened with root_: the file system tells each open descriptor about
    // every write-back failure after its opening, so this one sees those the flushes behind
    // (through a descriptor of their own) met as well.
    UniqueFd flushing_;
    std::unique_ptr<FlushBehind> flushBehind_;  // from the first bytes written
};

}  // namespace sorvane
