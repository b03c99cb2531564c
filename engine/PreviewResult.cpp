/*
 * Picks the preview's closing line from the counts: any collision wins over the all-clear, which
 * needs at least one planned file.
 */
#include "engine/PreviewResult.h"

#include <cstdio>

namespace sorvane {

std::string PreviewResultLine(int collisionCount, size_t plannedCount) {
    // A single collision already gives the collision line.
    if (collisionCount >= 1) {
        char line[256];
        std::snprintf(
            line, sizeof line,
            "%d개의 파일이 이름 중복으로 인해 이동/복사되지 않습니다. 설정을 다시 조정하세요!",
            collisionCount);
        return line;
    }
    if (plannedCount > 0)
        return "모든 파일이 중복없이 설정한 규칙대로 재배치될 수 있습니다. "
               "'이동/복사'를 눌러 작업을 시작하세요. ";
    return "현재 설정 조건에서 검색된 파일이 하나도 없습니다";
}

}  // namespace sorvane
