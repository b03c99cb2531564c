#pragma once

#include <sys/stat.h>

#include <optional>
#include <string>

namespace sorvane {

// The path itself when something is there, else the nearest path above it that is (a job makes
// the folders that are missing), with its status; nothing, with errno set, when a path cannot be
// looked at for another reason (no rights to search a folder above it, a file in the way).
std::optional<std::string> NearestExisting(const std::string& path, struct stat& status);

// Why a job cannot read its input folder, as the system's error number, or 0 when it can: the
// folder must be there, be a folder and let its entries be listed.
int InputFolderError(const std::string& path);

// Why a job cannot write into its output folder, or 0 when it can. The folder, or the nearest
// folder above it that is there (the job makes the rest), must be a folder on a file system that
// is not read-only and not full, where the user may make entries.
int OutputFolderError(const std::string& path);

// The message of the first of a job's two folders that it cannot use, the input first; "" when
// it can use both. The main window, the preview, the progress window and the command line all
// tell it in these words.
std::string JobFoldersProblem(const std::string& inputFolder, const std::string& outputFolder);

}  // namespace sorvane
