#pragma once

#include <string>

class QWidget;

namespace sorvane {

// The manual installed with the program: an HTML page made from the README when the program is
// built, kept in the documentation folder beside the program's folder (share/doc/sorvane), both
// where it is installed and in the build tree.
namespace user_manual {

inline constexpr const char* kMissing = "설명서 파일을 찾을 수 없습니다:\n";
inline constexpr const char* kNoBrowser =
    "설명서를 열 수 있는 브라우저가 없습니다. 다음 파일을 브라우저로 열어 보세요:\n";

// The page's path, as the file system spells it.
std::string Path();

// Opens the page in the desktop's browser. When the page is missing or no browser can open it,
// a message owned by `owner` says so and names the page. Whether the page was opened.
bool Open(QWidget* owner);

// Takes `path` for the page instead of the installed one (tests); "" brings the installed one
// back.
void SetPathOverride(const std::string& path);

}  // namespace user_manual
}  // namespace sorvane
