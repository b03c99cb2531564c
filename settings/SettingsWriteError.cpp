/*
 * Builds a write error through four factories, each setting cause_ and only the fields that cause
 * needs, and words it for the user. Text and KoreanText switch on the cause and hand file failures
 * to FileText and KoreanFileText, which switch on the file problem. Those two add the system's
 * reason only to problems that come from a failing system call. The returns after each switch are
 * reached only for a value outside the named enumerators.
 */
#include "settings/SettingsWriteError.h"

#include "settings/SystemReason.h"

namespace sorvane {
namespace {

using Problem = RegistryFileProblem;

}  // namespace

// limit_ is the byte count the value holds, not counting the terminating zero, as TextLimit gives
// it.
SettingsWriteError SettingsWriteError::TextTooLong(const std::string& valueName, size_t limit) {
    SettingsWriteError error;
    error.cause_ = Cause::TextTooLong;
    error.subject_ = valueName;
    error.limit_ = limit;
    return error;
}

SettingsWriteError SettingsWriteError::KeyMissing(const std::string& keyPath) {
    SettingsWriteError error;
    error.cause_ = Cause::KeyMissing;
    error.subject_ = keyPath;
    return error;
}

SettingsWriteError SettingsWriteError::ValueMissing(const std::string& valueName) {
    SettingsWriteError error;
    error.cause_ = Cause::ValueMissing;
    error.subject_ = valueName;
    return error;
}

// A failure that tests false yields Cause::None, so the resulting error tests false as well.
SettingsWriteError SettingsWriteError::File(const RegistryFileFailure& failure) {
    SettingsWriteError error;
    error.cause_ = failure ? Cause::File : Cause::None;
    error.file_ = failure;
    return error;
}

std::string SettingsWriteError::Text() const {
    switch (cause_) {
        case Cause::None: return "";
        case Cause::TextTooLong:
            // For example "INPUT_DIRECTORY holds at most 4095 bytes".
            return subject_ + " holds at most " + std::to_string(limit_) + " bytes";
        case Cause::KeyMissing: return "the key " + subject_ + " does not exist";
        case Cause::ValueMissing: return "there is no value " + subject_;
        case Cause::File: return FileText();
    }
    return "";
}

std::string SettingsWriteError::FileText() const {
    const std::string& path = file_.path;
    // The reason is built for every problem, but only the messages for failed calls append it.
    const std::string reason = " (" + SystemReason(file_.systemError) + ")";
    // Appended only where an existing file was found and deliberately not overwritten: unreadable,
    // not a regular file, too large, or mostly not settings text.
    const std::string leftAlone = "; it is left as it is so that what it holds is not lost";
    switch (file_.problem) {
        case Problem::None: return "";
        case Problem::Unreadable: return path + " could not be read" + reason + leftAlone;
        case Problem::NotAFile: return path + " is not a regular file" + leftAlone;
        case Problem::TooLarge: return path + " is far larger than a settings file" + leftAlone;
        case Problem::NotRegistryText:
            return path + " is mostly not settings text (another format, or badly damaged)" +
                   leftAlone;
        // For this problem the path names the folder, not the file.
        case Problem::FolderNotCreated: return "the folder " + path + " could not be made" + reason;
        case Problem::NotLocked: return path + " could not be locked for writing" + reason;
        case Problem::LockIsLink:
            // No reason is appended, since refusing the link is the program's own choice and not a
            // failed call.
            return "the lock file " + path + " is a symbolic link, which is not followed";
        case Problem::NotReplaced: return path + " could not be written" + reason;
    }
    return "";
}

// Mirrors Text case by case; the key and value messages put the subject on its own line after a
// newline.
std::string SettingsWriteError::KoreanText() const {
    switch (cause_) {
        case Cause::None: return "";
        case Cause::TextTooLong:
            return subject_ + " 값이 너무 깁니다. " + std::to_string(limit_) +
                   "바이트 이내로 입력해 주세요!";
        case Cause::KeyMissing: return "설정 키가 없습니다.\n" + subject_;
        case Cause::ValueMissing: return "지울 설정값이 없습니다.\n" + subject_;
        case Cause::File: return KoreanFileText();
    }
    return "";
}

std::string SettingsWriteError::KoreanFileText() const {
    // The Korean wording puts the path on its own line. Where a call failed, the reason follows on
    // the next line in parentheses.
    const std::string where = "\n" + file_.path;
    const std::string reason = where + "\n(" + KoreanSystemReason(file_.systemError) + ")";
    switch (file_.problem) {
        case Problem::None: return "";
        case Problem::Unreadable:
            return "설정 파일을 읽을 수 없어서, 그 안의 설정을 잃지 않도록 저장하지 않았습니다." +
                   reason;
        case Problem::NotAFile:
            return "설정 파일 자리에 일반 파일이 아닌 것이 있어서 저장하지 않았습니다." + where;
        case Problem::TooLarge:
            return "설정 파일이라기에는 너무 큰 파일이어서, 그 내용을 잃지 않도록 덮어쓰지 "
                   "않았습니다." +
                   where;
        case Problem::NotRegistryText:
            return "설정 파일의 내용 대부분을 읽을 수 없어서, 그 내용을 잃지 않도록 덮어쓰지 "
                   "않았습니다." +
                   where;
        case Problem::FolderNotCreated:
            return "설정 폴더를 만들 수 없어서 설정을 저장하지 못했습니다." + reason;
        case Problem::NotLocked:
            return "설정 파일을 잠글 수 없어서 설정을 저장하지 못했습니다." + reason;
        case Problem::LockIsLink:
            return "설정 잠금 파일 자리에 심볼릭 링크가 있어서 설정을 저장하지 않았습니다." + where;
        case Problem::NotReplaced:
            return "설정 파일에 쓸 수 없어서 설정을 저장하지 못했습니다." + reason;
    }
    return "";
}

}  // namespace sorvane
