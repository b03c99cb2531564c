#pragma once

#include <QDateTime>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "UiTestSupport.h"
#include "settings/SettingNames.h"
#include "settings/SettingsStore.h"

namespace sorvane::testing {

// An input and an output folder in a fresh temporary folder, and a settings store of its own
// that points a job at them: every file type, one folder per day, nothing renamed.
class JobFolders {
public:
    JobFolders() {
        std::filesystem::create_directories(In());
        SettingsStore store;
        store.WriteString(setting::kInputDirectory, In());
        store.WriteString(setting::kOutputDirectory, Out());
        store.WriteDword(setting::kSearchAllType, 1);
    }

    std::string Root() const { return root_.path().toStdString(); }
    std::string In(const std::string& relative = "") const { return Below("in", relative); }
    std::string Out(const std::string& relative = "") const { return Below("out", relative); }

    // A file below the input folder, last written at noon of 2017-06-25 (local time).
    void AddFile(const std::string& relative, const std::string& content) {
        const std::string path = In(relative);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << content;
        SetDay(path);
    }

    // A file of `bytes` bytes with no data written: a hole that reads as zeros.
    void AddSparseFile(const std::string& relative, std::uintmax_t bytes) {
        const std::string path = In(relative);
        std::ofstream(path, std::ios::binary).close();
        std::filesystem::resize_file(path, bytes);
        SetDay(path);
    }

    // Every file below a folder: relative path -> content.
    static std::map<std::string, std::string> Tree(const std::string& folder) {
        std::map<std::string, std::string> tree;
        if (!std::filesystem::exists(folder)) return tree;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
            if (!entry.is_regular_file()) continue;
            std::ifstream file(entry.path(), std::ios::binary);
            std::ostringstream content;
            content << file.rdbuf();
            tree[entry.path().lexically_relative(folder).string()] = content.str();
        }
        return tree;
    }

    // Size of every file below a folder, hidden ones included: relative path -> bytes.
    static std::map<std::string, std::uintmax_t> Sizes(const std::string& folder) {
        std::map<std::string, std::uintmax_t> sizes;
        if (!std::filesystem::exists(folder)) return sizes;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
            if (entry.is_regular_file())
                sizes[entry.path().lexically_relative(folder).string()] = entry.file_size();
        }
        return sizes;
    }

private:
    std::string Below(const std::string& top, const std::string& relative) const {
        return Root() + "/" + top + (relative.empty() ? "" : "/" + relative);
    }

    static void SetDay(const std::string& path) {
        const qint64 noon = QDateTime(QDate(2017, 6, 25), QTime(12, 0)).toSecsSinceEpoch();
        const timespec times[2] = {{static_cast<time_t>(noon), 0}, {static_cast<time_t>(noon), 0}};
        utimensat(AT_FDCWD, path.c_str(), times, 0);
    }

    ScopedSettingsHome settingsHome_;
    QTemporaryDir root_;
};

// Empty files in folders of a hundred, in a temporary folder of their own: a tree that takes a
// while to scan and plan, so a window can be closed while it is at it.
class LargeTree {
public:
    static constexpr int kFolders = 200;
    static constexpr int kFiles = kFolders * 100;

    LargeTree() {
        for (int file = 0; file < kFiles; ++file) {
            const std::string folder = Path() + "/f" + std::to_string(file / 100);
            if (file % 100 == 0) std::filesystem::create_directory(folder);
            close(open((folder + "/" + std::to_string(file) + ".txt").c_str(),
                       O_CREAT | O_WRONLY | O_CLOEXEC, 0644));
        }
    }

    std::string Path() const { return root_.path().toStdString(); }

private:
    QTemporaryDir root_;
};

}  // namespace sorvane::testing
