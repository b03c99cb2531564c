#pragma once

#include <cstddef>
#include <vector>

namespace sorvane {

// Files of a job's list that are planned and run as one: the members of a pair (listed photos
// and videos of one folder with one stem), or a photo alone, followed by the sidecars that
// travel with them. They stand together in the list, the members first (in name order), then
// the sidecars (in name order).
struct FileUnit {
    size_t first = 0;  // index of the first member in the job's list
    size_t memberCount = 1;
    size_t sidecarCount = 0;

    size_t FileCount() const { return memberCount + sidecarCount; }
};

// The units of a job's list. Only units of more than one file are kept, so a list of a million
// photos without companions costs nothing here; every other file is a unit of its own.
class FileUnits {
public:
    // Units are added in list order.
    void Add(const FileUnit& unit);
    // The unit that begins at this index of the list: a kept one, or the file there alone.
    FileUnit UnitAt(size_t index) const;
    size_t KeptCount() const { return units_.size(); }

private:
    std::vector<FileUnit> units_;  // by their first index
};

}  // namespace sorvane
