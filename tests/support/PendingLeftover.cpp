/*
 * Makes a pending file beside the target through PendingFile and writes the content into it, then
 * has the object forget its name, so that the file stays under its hidden name as a killed
 * transfer would leave it.
 */
#include "tests/support/PendingLeftover.h"

#include <fcntl.h>
#include <unistd.h>

#include <optional>
#include <stdexcept>

#include "platform/PathText.h"
#include "platform/UniqueFd.h"

namespace sorvane::testing {

std::string LeavePendingFile(const std::string& target, PendingPurpose purpose,
                             const std::string& content) {
    const std::string folder = FolderOf(target);
    UniqueFd folderFd(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    std::optional<PendingFile> pending = PendingFile::Create(
        folderFd.Get(), target.substr(folder.size() + 1), purpose, Nameless::Refused);
    if (!pending) throw std::runtime_error("cannot make a pending file for " + target);
    if (write(pending->Fd(), content.data(), content.size()) !=
        static_cast<ssize_t>(content.size()))
        throw std::runtime_error("cannot write a pending file");
    std::string path = folder + "/" + pending->Name();
    pending->ForgetName();
    return path;
}

}  // namespace sorvane::testing
