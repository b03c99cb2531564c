#pragma once

#include <string>

#include "engine/FileState.h"
#include "engine/JobModes.h"

// The engine's Korean texts that the windows and the command line show, each written once here.
namespace sorvane::messages {

// A file's state in a preview's or a run's list: 예정, 복사됨/이동됨, 이미 있음, 이름 중복, or the
// reason it is left behind.
const char* StateWords(FileState state, TransferMode mode);

// How its date was found: 촬영 시각, 사이드카, 파일 이름, 수정 시각 ("" when not dated).
const char* DatedByWords(DatedBy datedBy);

// One reason of the left-behind line, with %d for the count ("이름 중복 %d개").
const char* LeftBehindReasonFormat(FileState state);

// The left-behind line, with %d for the total and %s for the reasons.
const char* LeftBehindLineFormat(TransferMode mode);

// A run's line for a target folder it could not make, with the system's reason:
// "폴더를 만들 수 없습니다: /out/2008 (Permission denied)".
std::string FolderNotMadeLine(const std::string& folder, int error);
// A run's line for a link where a target folder should be: "폴더 자리에 링크가 있어 따라가지
// 않습니다: /out/2008-05-30".
std::string FolderLinkLine(const std::string& link);

// A preview's sentence for the files whose target folder or name holds a link, with %d.
const char* LinksInTheWayFormat();

}  // namespace sorvane::messages
