/*
 * Builds the extra-options window from a fixed table of controls and ties each of its six editable
 * controls to a named setting. The constructor binds those controls and connects the event map
 * before the window is initialised. The init event fills the controls from the store, and from
 * then on the bindings write each change. The done button therefore only has to end the dialog.
 */
#include "ui/dialogs/CExtraOptionDlg.h"

#include "settings/SettingNames.h"
#include "ui/framework/StoredControls.h"

namespace sorvane {

namespace {
using enum ControlKind;
using D = CExtraOptionDlg;

// Each group's first row stands 17 units below the group's top, clear of its caption and frame;
// rows of text follow 12 units apart.
constexpr ControlSpec kControls[] = {
    {D::IDC_KEEP_COMPANIONS, CheckBox, " 짝 파일과 사이드카 파일을 사진과 함께 옮기기", 13, 23, 150,
     10},
    {D::IDC_DATE_FROM_NAME, CheckBox, " 파일 이름에 적힌 날짜 사용", 13, 89, 100, 10},
    {D::IDC_NUMBER_COLLISIONS, CheckBox, " 이름이 겹치면 번호 붙이기 ( ex, DSC_0001_2.JPG )", 13,
     153, 200, 10},
    {D::IDC_CLOCK_SHIFT_MINUTES, Edit, nullptr, 90, 205, 50, 14},
    {D::IDC_CLOCK_SHIFT_MODEL, Edit, nullptr, 90, 223, 130, 14},
    {D::IDC_SKIP_KNOWN_FILES, CheckBox, " 이미 정리된 파일 건너뛰기", 13, 293, 150, 10},
    {D::IDC_DONE, FlatButton, "완료", 121, 342, 50, 18},
    {-1, GroupBox, "사진과 함께 다니는 파일", 6, 6, 278, 62},
    {-1, Label, "같은 폴더에서 이름이 같은 RAW·JPG·동영상 짝과 .xmp .aae .thm .json 파일을", 24, 37,
     kAutoSize, kAutoSize},
    {-1, Label, "한 묶음으로 같은 날짜, 같은 폴더, 같은 새 이름으로 옮깁니다.", 24, 49, kAutoSize,
     kAutoSize},
    {-1, GroupBox, "파일 이름의 날짜", 6, 72, 278, 60},
    {-1, Label, "촬영 시각이 없는 파일은 IMG_20230412_153012처럼 파일 이름에 적힌", 24, 103,
     kAutoSize, kAutoSize},
    {-1, Label, "날짜로 정리합니다.", 24, 115, kAutoSize, kAutoSize},
    {-1, GroupBox, "이름 중복", 6, 136, 278, 48},
    {-1, Label, "같은 이름의 다른 파일이 있으면 남겨 두지 않고 _2, _3 … 번호를 붙여 옮깁니다.", 24,
     167, kAutoSize, kAutoSize},
    {-1, GroupBox, "카메라 시계 보정", 6, 188, 278, 84},
    {-1, Label, "옮길 시간 (분) : ", 13, 208, kAutoSize, kAutoSize},
    {-1, Label, "카메라 모델 : ", 13, 226, kAutoSize, kAutoSize},
    {-1, Label, "시계가 틀린 카메라의 촬영 시각을 입력한 분만큼 (앞당기려면 -) 옮기며,", 24, 243,
     kAutoSize, kAutoSize},
    {-1, Label, "모델을 적으면 그 모델로 찍은 파일에만 적용합니다.", 24, 255, kAutoSize, kAutoSize},
    {-1, Label, "앞뒤로 10년(5256000분)까지", 145, 208, kAutoSize, kAutoSize},
    {-1, GroupBox, "이미 정리된 파일", 6, 276, 278, 60},
    {-1, Label, "출력 디렉토리 어디에든 내용이 같은 파일이 있으면 복사하지 않고,", 24, 307,
     kAutoSize, kAutoSize},
    {-1, Label, "이동할 때는 바이트를 모두 비교한 뒤 원본만 지웁니다.", 24, 319, kAutoSize,
     kAutoSize},
};

// The dialog is 290 by 366 units: wide enough for the 278-unit group boxes that start at x 6 (6 +
// 278 = 284), and tall enough for the done button, which ends at 342 + 18 = 360.
constexpr DialogTemplate kTemplate{D::kTemplateId,    D::kTitle, 290, 366,
                                   Style::SystemMenu, kControls};

// Every control shows a setting and stores it the moment it changes.
constexpr StoredControl kStoredControls[] = {
    {D::IDC_KEEP_COMPANIONS, setting::kKeepCompanions, StoredAs::CheckState},
    {D::IDC_DATE_FROM_NAME, setting::kDateFromName, StoredAs::CheckState},
    {D::IDC_NUMBER_COLLISIONS, setting::kNumberCollisions, StoredAs::CheckState},
    {D::IDC_CLOCK_SHIFT_MINUTES, setting::kClockShiftMinutes, StoredAs::SignedNumber},
    {D::IDC_CLOCK_SHIFT_MODEL, setting::kClockShiftModel, StoredAs::Text},
    {D::IDC_SKIP_KNOWN_FILES, setting::kSkipKnownFiles, StoredAs::CheckState},
};
}  // namespace

// The table is a function-local static constexpr array, so the returned span stays valid for the
// program's life and each call returns the same two entries.
std::span<const EventEntry<CExtraOptionDlg>> CExtraOptionDlg::EventMap() {
    static constexpr EventEntry<D> kEntries[] = {
        {Event::Init, 0, &D::OnInitDialog},
        {Event::Clicked, IDC_DONE, &D::OnDone},
    };
    return kEntries;
}

// No control bindings are passed, so every control here is created as the plain kind its spec
// names.
CExtraOptionDlg::CExtraOptionDlg(QWidget* parent) : Dialog(kTemplate, {}, parent) {
    // Binding happens before the events are connected and before init runs, so ShowStoredControls
    // in OnInitDialog finds every binding in place.
    BindStoredControls(kStoredControls);
    ConnectEvents(this, EventMap());
}

// The controls are filled only on the init event, once they exist; reading the store earlier would
// have nothing to show the values in.
void CExtraOptionDlg::OnInitDialog() { ShowStoredControls(); }

// Nothing is gathered or written here; the result code is the only thing this button adds.
void CExtraOptionDlg::OnDone() { EndDialog(IDOK); }

}  // namespace sorvane
