#include "engine/PreviewPlan.h"

#include "engine/Formatted.h"
#include "engine/Messages.h"

namespace sorvane {

std::string PreviewPlan::ResultLine() const {
    std::string line;
    if (collisionCount >= 1)
        line = Formatted(
            "%d개의 파일이 이름 중복으로 인해 이동/복사되지 않습니다. 설정을 다시 조정하세요!",
            collisionCount);
    else if (linkCount >= 1)
        line = Formatted(messages::LinksInTheWayFormat(), linkCount);
    else if (!rows.empty())
        line =
            "모든 파일이 중복없이 설정한 규칙대로 재배치될 수 있습니다. '이동/복사'를 눌러 작업을 "
            "시작하세요. ";
    else
        return "현재 설정 조건에서 검색된 파일이 하나도 없습니다";
    if (collisionCount >= 1 && linkCount >= 1)
        line += " " + Formatted(messages::LinksInTheWayFormat(), linkCount);
    if (alreadyThereCount >= 1) {
        if (line.back() != ' ') line += ' ';
        line += Formatted("%d개의 파일은 같은 내용으로 이미 출력 디렉토리에 있습니다.",
                          alreadyThereCount);
    }
    return line;
}

}  // namespace sorvane
