#include "tests/support/ExfatVolume.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <thread>

#include "platform/UniqueFd.h"

namespace sorvane::testing {
namespace {

// Runs a shell command; its exit status, and what it printed when output is given.
int RunCommand(const std::string& command, std::string* output = nullptr) {
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return -1;
    std::string printed;
    char buffer[256];
    while (size_t got = fread(buffer, 1, sizeof buffer, pipe)) printed.append(buffer, got);
    int status = pclose(pipe);
    while (!printed.empty() && printed.back() == '\n') printed.pop_back();
    if (output) *output = printed;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

// The control folder of the FUSE connection that serves a mounted folder: named by the
// volume's device number as the kernel writes it (major in the bits above the twentieth).
std::string FuseConnectionOf(const std::string& folder) {
    struct stat status;
    if (stat(folder.c_str(), &status) != 0) return {};
    const unsigned long number =
        (static_cast<unsigned long>(major(status.st_dev)) << 20) | minor(status.st_dev);
    return "/sys/fs/fuse/connections/" + std::to_string(number);
}

// A daemon whose volume went while one of its own requests was still out waits in the kernel
// for an answer nobody will give, for good, and keeps its loop device. A connection still open
// a while after the unmount is aborted: its requests fail and the daemon ends.
void EndConnection(const std::string& connection) {
    for (int attempt = 0; attempt < 20; ++attempt) {
        if (access(connection.c_str(), F_OK) != 0) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    UniqueFd abort(open((connection + "/abort").c_str(), O_WRONLY | O_CLOEXEC));
    if (abort) (void)!write(abort.Get(), "1", 1);
}

}  // namespace

ExfatVolume::ExfatVolume(const std::string& folder, int megabytes)
    : folder_(folder), image_(folder + ".img") {
    mounted_ = Mount(megabytes);
}

bool ExfatVolume::Mount(int megabytes) {
    if (geteuid() != 0) {
        problem_ = "mounting an exFAT volume needs root";
        return false;
    }
    if (access("/dev/fuse", R_OK | W_OK) != 0) {
        problem_ = "no /dev/fuse on this machine";
        return false;
    }
    if (RunCommand("command -v mkfs.exfat && command -v mount.exfat-fuse && command -v losetup") !=
        0) {
        problem_ = "exfatprogs, exfat-fuse or losetup is not installed";
        return false;
    }
    UniqueFd image(open(image_.c_str(), O_CREAT | O_TRUNC | O_WRONLY | O_CLOEXEC, 0600));
    if (!image || ftruncate(image.Get(), off_t{megabytes} << 20) != 0) {
        problem_ = "cannot make the image file " + image_;
        return false;
    }
    image.Reset();
    std::string said;
    if (RunCommand("mkfs.exfat " + Quoted(image_), &said) != 0) {
        problem_ = "mkfs.exfat failed: " + said;
        return false;
    }
    // exfat-fuse mounts block devices only.
    if (RunCommand("losetup -f --show " + Quoted(image_), &loopDevice_) != 0 ||
        loopDevice_.rfind("/dev/", 0) != 0) {
        problem_ = "no loop device for the image: " + loopDevice_;
        loopDevice_.clear();
        return false;
    }
    mkdir(folder_.c_str(), 0755);
    if (RunCommand("mount.exfat-fuse " + Quoted(loopDevice_) + " " + Quoted(folder_), &said) != 0) {
        problem_ = "mount.exfat-fuse failed: " + said;
        return false;
    }
    return true;
}

ExfatVolume::~ExfatVolume() {
    if (mounted_) Unmount();
    if (!loopDevice_.empty()) RunCommand("losetup -d " + Quoted(loopDevice_));
    unlink(image_.c_str());
}

void ExfatVolume::Unmount() {
    const std::string connection = FuseConnectionOf(folder_);
    // The FUSE daemon may still hold the folder for a moment after the last file closed.
    bool unmounted = false;
    for (int attempt = 0; attempt < 50 && !unmounted; ++attempt) {
        unmounted = umount2(folder_.c_str(), 0) == 0;
        if (!unmounted) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (!unmounted) umount2(folder_.c_str(), MNT_DETACH);
    if (!connection.empty()) EndConnection(connection);
}

}  // namespace sorvane::testing
