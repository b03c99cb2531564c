/*
 * Builds a compact list of file paths. Each folder's text is stored once and found again by
 * FolderId, while each file keeps a folder index and a name handle. Full paths are joined only
 * when asked for. Empty paths take the kNoPath folder. Files found as followed links are recorded
 * by index in links_, which LinkAt searches by binary search.
 */
#include "engine/PathList.h"

#include <algorithm>
#include <stdexcept>

namespace sorvane {

void PathList::Append(std::string_view folder, std::string_view name, SourceLink link) {
    // The index is the size before this file's name is pushed, so links_ only rises while files
    // are appended and LinkAt's binary search holds.
    if (link == SourceLink::Followed) links_.push_back(static_cast<uint32_t>(names_.size()));
    folderOf_.push_back(FolderId(folder));
    names_.push_back(texts_.Add(name));
}

void PathList::Append(std::string_view path) {
    if (path.empty()) {
        folderOf_.push_back(kNoPath);
        // An empty name still takes a slot in names_, so size() counts the no-path file and each
        // index stays aligned with folderOf_.
        names_.push_back(texts_.Add(path));
        return;
    }
    const size_t slash = path.rfind('/');
    if (slash == std::string_view::npos) throw std::invalid_argument("a path without a folder");
    // The split is at the last slash: "a/b/c.jpg" gives folder "a/b" and name "c.jpg", and "/x"
    // gives folder "" and name "x".
    Append(path.substr(0, slash), path.substr(slash + 1));
}

// Files come folder by folder, so the folder of the file before is looked at first.
uint32_t PathList::FolderId(std::string_view folder) {
    if (!folderOf_.empty() && folderOf_.back() != kNoPath &&
        texts_.View(folders_[folderOf_.back()]) == folder)
        return folderOf_.back();
    if (auto known = folderIds_.find(folder); known != folderIds_.end()) return known->second;
    const auto id = static_cast<uint32_t>(folders_.size());
    folders_.push_back(texts_.Add(folder));
    folderIds_.emplace(texts_.View(folders_.back()), id);  // the kept copy, not the caller's text
    return id;
}

std::string PathList::operator[](size_t index) const {
    // A no-path file joins to an empty string, not to "/".
    if (folderOf_[index] == kNoPath) return {};
    const std::string_view folder = texts_.View(folders_[folderOf_[index]]);
    const std::string_view name = texts_.View(names_[index]);
    std::string path;
    path.reserve(folder.size() + 1 + name.size());
    return path.append(folder).append(1, '/').append(name);
}

SourceLink PathList::LinkAt(size_t index) const {
    return std::binary_search(links_.begin(), links_.end(), static_cast<uint32_t>(index))
               ? SourceLink::Followed
               : SourceLink::None;
}

PathParts PathList::Parts(size_t index) const {
    if (folderOf_[index] == kNoPath) return {};
    return {texts_.View(folders_[folderOf_[index]]), texts_.View(names_[index])};
}

void PathList::reserve(size_t files) {
    folderOf_.reserve(files);
    names_.reserve(files);
}

void PathList::clear() {
    // Clearing texts_ ends the views that folderIds_ is keyed by, so the map is cleared with it.
    texts_.Clear();
    folders_.clear();
    folderIds_.clear();
    folderOf_.clear();
    names_.clear();
    links_.clear();
}

void PathList::shrink_to_fit() {
    folders_.shrink_to_fit();
    folderOf_.shrink_to_fit();
    names_.shrink_to_fit();
    links_.shrink_to_fit();
}

}  // namespace sorvane
