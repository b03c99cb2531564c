#include "tests/platform/TransferTestSupport.h"

#include <dirent.h>

namespace sorvane::testing {

TransferResult Transfer(Operation operation, const std::string& source, const std::string& target) {
    return operation == Operation::Copy ? CopyFileNoReplace(source, target)
                                        : MoveFileNoReplace(source, target);
}

std::vector<std::string> EntriesOf(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* dir = opendir(folder.c_str())) {
        while (struct dirent* entry = readdir(dir)) {
            std::string name = entry->d_name;
            if (name != "." && name != "..") names.push_back(name);
        }
        closedir(dir);
    }
    return names;
}

bool IsPendingName(const std::string& name) { return name.rfind(".sorvane-", 0) == 0; }

}  // namespace sorvane::testing
