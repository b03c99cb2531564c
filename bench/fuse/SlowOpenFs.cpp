// slow-open-fs: a read-only pass-through file system that waits a fixed time in every open, as
// a network share or a sleeping external disk makes every open wait for the device.
//
//   slow-open-fs SOURCE MOUNTPOINT [--open-delay-ms MS] [--list-delay-ms MS]
//                [FUSE options, -f to stay in front]
//
// Shows the tree below SOURCE at MOUNTPOINT. Every open of a file waits MS milliseconds
// (default 2) before it opens the file below, and every listing of a folder waits its own MS
// (default 0: none); everything else (looking names up, reading) passes straight through. The kernel keeps no file data between opens, so
// every read also goes through, as on a share. Requests are served by many threads, so opens
// from several readers wait side by side, as a share's would. Unmount with fusermount3 -u.
#define FUSE_USE_VERSION 31

#include <dirent.h>
#include <fcntl.h>
#include <fuse.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

std::string sourceRoot;
std::chrono::milliseconds openDelay{2};
std::chrono::milliseconds listDelay{0};

std::string Below(const char* path) { return sourceRoot + path; }

int Failed() { return -errno; }

void* Init(fuse_conn_info*, fuse_config* config) {
    // Names and attributes stay valid for the length of a benchmark; only opens wait.
    config->entry_timeout = 600;
    config->attr_timeout = 600;
    config->negative_timeout = 600;
    config->kernel_cache = 0;
    return nullptr;
}

int GetAttr(const char* path, struct stat* status, fuse_file_info*) {
    return lstat(Below(path).c_str(), status) == 0 ? 0 : Failed();
}

int ReadLink(const char* path, char* buffer, size_t size) {
    ssize_t length = readlink(Below(path).c_str(), buffer, size - 1);
    if (length < 0) return Failed();
    buffer[length] = '\0';
    return 0;
}

// A listing waits once, when the folder is opened for it; the entries then come at once.
int OpenDir(const char* path, fuse_file_info*) {
    std::this_thread::sleep_for(listDelay);
    struct stat status;
    if (lstat(Below(path).c_str(), &status) != 0) return Failed();
    return S_ISDIR(status.st_mode) ? 0 : -ENOTDIR;
}

int ReadDir(const char* path, void* buffer, fuse_fill_dir_t fill, off_t, fuse_file_info*,
            fuse_readdir_flags) {
    DIR* folder = opendir(Below(path).c_str());
    if (!folder) return Failed();
    while (dirent* entry = readdir(folder)) {
        struct stat status {};
        status.st_ino = entry->d_ino;
        status.st_mode = static_cast<mode_t>(DTTOIF(entry->d_type));
        if (fill(buffer, entry->d_name, &status, 0, static_cast<fuse_fill_dir_flags>(0))) break;
    }
    closedir(folder);
    return 0;
}

int Open(const char* path, fuse_file_info* file) {
    if ((file->flags & O_ACCMODE) != O_RDONLY) return -EROFS;
    std::this_thread::sleep_for(openDelay);
    int fd = open(Below(path).c_str(), file->flags);
    if (fd < 0) return Failed();
    file->fh = static_cast<uint64_t>(fd);
    return 0;
}

int Read(const char*, char* buffer, size_t size, off_t offset, fuse_file_info* file) {
    ssize_t read = pread(static_cast<int>(file->fh), buffer, size, offset);
    return read < 0 ? Failed() : static_cast<int>(read);
}

int Release(const char*, fuse_file_info* file) {
    close(static_cast<int>(file->fh));
    return 0;
}

int StatFs(const char* path, struct statvfs* status) {
    return statvfs(Below(path).c_str(), status) == 0 ? 0 : Failed();
}

fuse_operations Operations() {
    fuse_operations operations{};
    operations.init = Init;
    operations.getattr = GetAttr;
    operations.readlink = ReadLink;
    operations.opendir = OpenDir;
    operations.readdir = ReadDir;
    operations.open = Open;
    operations.read = Read;
    operations.release = Release;
    operations.statfs = StatFs;
    return operations;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr,
                     "usage: slow-open-fs SOURCE MOUNTPOINT [--open-delay-ms MS] "
                     "[--list-delay-ms MS] [FUSE options]\n");
        return 2;
    }
    char* source = realpath(argv[1], nullptr);
    if (!source) {
        std::perror(argv[1]);
        return 1;
    }
    sourceRoot = source;
    std::free(source);
    // FUSE gets the program's name, the mount point and the FUSE options.
    std::vector<char*> fuseArguments = {argv[0], argv[2]};
    for (int i = 3; i < argc; ++i) {
        if (std::strcmp(argv[i], "--open-delay-ms") == 0 && i + 1 < argc)
            openDelay = std::chrono::milliseconds(std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--list-delay-ms") == 0 && i + 1 < argc)
            listDelay = std::chrono::milliseconds(std::atoi(argv[++i]));
        else
            fuseArguments.push_back(argv[i]);
    }
    const fuse_operations operations = Operations();
    return fuse_main(static_cast<int>(fuseArguments.size()), fuseArguments.data(), &operations,
                     nullptr);
}
