#include "engine/PreviewPlan.h"

#include "engine/Formatted.h"
#include "engine/Messages.h"

namespace sorvane {

std::string PreviewPlan::ResultLine() const {
    std::string line;
    auto add = [&line](const std::string& sentence) {
        if (!line.empty() && line.back() != ' ') line += ' ';
        line += sentence;
    };
    // What cannot be read comes first; the rest of the line speaks of the other files.
    if (unreadableFolderCount >= 1 || unreadableCount >= 1) {
        std::string why;
        if (unreadableFolderCount >= 1)
            why = Formatted(messages::kUnreadableFoldersFormat, unreadableFolderCount);
        if (unreadableCount >= 1) {
            if (!why.empty()) why += ", ";
            why +=
                Formatted(messages::LeftBehindReasonFormat(FileState::Unreadable), unreadableCount);
        }
        add(Formatted(messages::kPreviewUnreadableFormat, why.c_str()));
    }
    if (collisionCount >= 1)
        add(Formatted(
            "%d개의 파일이 이름 중복으로 인해 이동/복사되지 않습니다. 설정을 다시 조정하세요!",
            collisionCount));
    else if (rows.size() > static_cast<size_t>(unreadableCount))
        add(std::string(line.empty() ? "모든 파일이" : "나머지 파일은") +
            " 중복없이 설정한 규칙대로 재배치될 수 있습니다. '이동/복사'를 눌러 작업을 "
            "시작하세요. ");
    else if (line.empty())
        return "현재 설정 조건에서 검색된 파일이 하나도 없습니다";
    if (alreadyThereCount >= 1)
        add(Formatted("%d개의 파일은 같은 내용으로 이미 출력 디렉토리에 있습니다.",
                      alreadyThereCount));
    return line;
}

}  // namespace sorvane
