#pragma once

#include <span>

#include "ui/framework/Dialog.h"

namespace sorvane {

// The About box: the program's name and version, the credit line and picture, and a link to
// the manual installed with the program (it has no web page of its own). OK, Enter and Esc end
// it.
class CAboutDlg : public Dialog {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 100;
    static constexpr int IDC_MANUAL_LINK = 1021;
    static constexpr int IDC_CREDIT_PICTURE = 1034;
    static constexpr const char* kManualLink = "Sorvane 사용 설명서 열기";
    static constexpr const char* kCreditLine = "제작 : Sorvane 프로젝트";

    explicit CAboutDlg(QWidget* parent = nullptr);

private:
    static std::span<const EventEntry<CAboutDlg>> EventMap();

    void OnManualLink();
};

}  // namespace sorvane
