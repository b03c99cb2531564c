#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/TextBlocks.h"
#include "platform/SourceFile.h"

namespace sorvane {

// A path's folder and name as views into the list that keeps it, valid while it lives; both
// empty for no path.
struct PathParts {
    std::string_view folder;
    std::string_view name;
};

// The full paths of the files of a list, in list order, kept compactly: each folder's path
// once, and each file's name in TextBlocks. A million files in some thousand folders cost little
// more than the bytes of their names and 12 bytes each, where a list of strings costs some 100
// bytes a path.
class PathList {
public:
    // Appends the path folder + "/" + name; link says whether the scan found a link to a file
    // there.
    void Append(std::string_view folder, std::string_view name, SourceLink link = SourceLink::None);
    // Appends a path, which holds a "/" (throws std::invalid_argument otherwise), or is empty:
    // no path, as for a file that has none to go to.
    void Append(std::string_view path);

    size_t size() const { return names_.size(); }
    bool empty() const { return names_.empty(); }
    // The full path of a file.
    std::string operator[](size_t index) const;
    // Whether the scan found a link to a file at that path, which counts as its file.
    SourceLink LinkAt(size_t index) const;
    // The file as the scan found it.
    SourceFile Source(size_t index) const { return SourceFile((*this)[index], LinkAt(index)); }
    // Its folder and name, without putting them together (to sort a million paths, say).
    PathParts Parts(size_t index) const;

    void reserve(size_t files);
    void clear();
    void shrink_to_fit();

private:
    static constexpr uint32_t kNoPath = UINT32_MAX;  // the folder of an empty path

    uint32_t FolderId(std::string_view folder);

    TextBlocks texts_;
    std::vector<TextBlocks::Handle> folders_;                   // each folder once
    std::unordered_map<std::string_view, uint32_t> folderIds_;  // views into texts_
    std::vector<uint32_t> folderOf_;         // for each file, its folder's place in folders_
    std::vector<TextBlocks::Handle> names_;  // for each file, its name
    std::vector<uint32_t> links_;            // the files found as links, few: their indexes, rising
};

}  // namespace sorvane
