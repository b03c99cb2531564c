#include "platform/SourceFile.h"

#include <fcntl.h>

namespace sorvane {

OpenedFile SourceFile::Open() const {
    return OpenedFile::Regular(AT_FDCWD, path_.c_str(), link_ == SourceLink::None ? O_NOFOLLOW : 0);
}

}  // namespace sorvane
