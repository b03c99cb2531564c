#include "engine/LeftBehindTally.h"

#include "engine/Formatted.h"

namespace sorvane {

void LeftBehindTally::Count(TransferOutcome outcome) {
    switch (outcome) {
        case TransferOutcome::Placed:
        case TransferOutcome::AlreadyThere: return;
        case TransferOutcome::TargetTaken: ++collisions_; return;
        case TransferOutcome::NoSpace: ++diskFull_; return;
        case TransferOutcome::SourceUnreadable: ++unreadableSources_; return;
        case TransferOutcome::TargetRefused: ++refusedFolders_; return;
        case TransferOutcome::Failed: ++otherFailures_; return;
    }
}

int LeftBehindTally::Total() const {
    return collisions_ + diskFull_ + unreadableSources_ + refusedFolders_ + otherFailures_;
}

std::string LeftBehindTally::Line(TransferMode mode) const {
    if (Total() == 0) return {};
    const struct {
        int count;
        const char* reason;
    } reasons[] = {
        {collisions_, "이름 중복 %d개"},
        {diskFull_, "디스크 공간 부족 %d개"},
        {unreadableSources_, "원본 파일 읽기 실패 %d개"},
        {refusedFolders_, "출력 디렉토리 쓰기 거부 %d개"},
        {otherFailures_, "기타 오류 %d개"},
    };
    std::string why;
    for (const auto& [count, reason] : reasons) {
        if (count == 0) continue;
        if (!why.empty()) why += ", ";
        why += Formatted(reason, count);
    }
    const char* format = mode == TransferMode::Move ? "%d개의 파일이 이동되지 않았습니다 (%s)."
                                                    : "%d개의 파일이 복사되지 않았습니다 (%s).";
    return Formatted(format, Total(), why.c_str());
}

}  // namespace sorvane
