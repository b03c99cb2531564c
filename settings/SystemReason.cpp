/*
 * Turns an errno number into words: the generic category's English message, or a Korean sentence
 * for a few common numbers with the English message as the fallback.
 */
#include "settings/SystemReason.h"

#include <cerrno>
#include <system_error>

namespace sorvane {

std::string SystemReason(int systemError) {
    return std::error_code(systemError, std::generic_category()).message();
}

std::string KoreanSystemReason(int systemError) {
    switch (systemError) {
        case EACCES:
        case EPERM: return "권한이 없습니다";
        case EROFS: return "읽기 전용 파일 시스템입니다";
        case ENOSPC: return "디스크 공간이 부족합니다";
        case EDQUOT: return "디스크 사용 한도를 넘었습니다";
        case EIO: return "입출력 오류가 났습니다";
        case EISDIR: return "파일이 아니라 폴더입니다";
        case ENOTDIR:
        // EEXIST shares the ENOTDIR wording: a part of the path exists but is not a folder.
        case EEXIST: return "경로의 일부가 폴더가 아닙니다";
        case ENAMETOOLONG: return "경로가 너무 깁니다";
        default: return SystemReason(systemError);
    }
}

}  // namespace sorvane
