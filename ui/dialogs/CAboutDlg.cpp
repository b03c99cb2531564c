/*
 * Builds the About box from a fixed table of controls and connects its one event. Clicking the
 * manual link opens the installed manual and marks the link visited only when opening succeeds.
 * The credit picture is bound as a CPictureEx, so the constructor can make its white pixels
 * transparent.
 */
#include "ui/dialogs/CAboutDlg.h"

#include "ui/artwork/ResourceIds.h"
#include "ui/controls/CPictureEx.h"
#include "ui/dialogs/UserManual.h"
#include "ui/framework/LinkButton.h"

namespace sorvane {

namespace {
using enum ControlKind;

constexpr ControlSpec kControls[] = {
    {-1, Icon, nullptr, 14, 14, 20, 20, Style::None, IDR_MAINFRAME},
    {-1, Label, "Sorvane, 버전 " SORVANE_VERSION " ( Released on " SORVANE_RELEASE_DATE " )", 42,
     14, 169, 8},
    {-1, Label, CAboutDlg::kCreditLine, 42, 28, 118, 8, Style::Transparent},
    {IDOK, DefPushButton, "확인", 161, 102, 50, 14, Style::Group},
    {-1, Label, "문의사항이 있는 경우 여기에 문의하세요.", 13, 61, 129, 8},
    {-1, Label, "", 13, 47, 188, 11},
    {CAboutDlg::IDC_MANUAL_LINK, ControlKind::LinkButton, CAboutDlg::kManualLink, 12, 78, 168, 14},
    {CAboutDlg::IDC_CREDIT_PICTURE, Picture, nullptr, 160, 24, 49, 16, Style::Transparent,
     IDB_CREDIT},
};

constexpr DialogTemplate kTemplate{CAboutDlg::kTemplateId, "Sorvane 정보", 218, 123,
                                   Style::SystemMenu,      kControls};

constexpr ControlBinding kBindings[] = {Bind<CPictureEx>(CAboutDlg::IDC_CREDIT_PICTURE)};
}  // namespace

std::span<const EventEntry<CAboutDlg>> CAboutDlg::EventMap() {
    static constexpr EventEntry<CAboutDlg> kEntries[] = {
        {Event::Clicked, IDC_MANUAL_LINK, &CAboutDlg::OnManualLink},
    };
    return kEntries;
}

CAboutDlg::CAboutDlg(QWidget* parent) : Dialog(kTemplate, kBindings, parent) {
    Control<CPictureEx>(IDC_CREDIT_PICTURE)->SetTransparentColour(QColor(0xFF, 0xFF, 0xFF));
    ConnectEvents(this, EventMap());
}

void CAboutDlg::OnManualLink() {
    // When the manual did not open, the link is left unvisited so that it still looks unused.
    if (user_manual::Open(this)) {
        Control<sorvane::LinkButton>(IDC_MANUAL_LINK)->MarkVisited();
    }
}

}  // namespace sorvane
