#pragma once

#include "ui/framework/Dialog.h"

namespace sorvane {

// The About box: the program's name and version, the credit line and picture, and a link to
// the maker's web page. OK, Enter and Esc end it; it has no handlers of its own.
class CAboutDlg : public Dialog {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 100;
    static constexpr int IDC_WEB_LINK = 1021;
    static constexpr int IDC_CREDIT_PICTURE = 1034;
    static constexpr const char* kWebPage = "https://sorvane.example.org";
    static constexpr const char* kCreditLine = "제작 : Sorvane 프로젝트";

    explicit CAboutDlg(QWidget* parent = nullptr);
};

}  // namespace sorvane
