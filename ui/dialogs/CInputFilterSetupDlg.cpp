/*
 * Builds the input-filter window from a control table and binds each editable control to a
 * setting. The four file-type radio buttons share one setting, each carrying its own choice code.
 * The constructor binds the controls and connects the events. OnInitDialog fills the EXIF
 * drop-down before showing the stored values, so a stored list index finds its items. The done
 * button only ends the dialog.
 */
#include "ui/dialogs/CInputFilterSetupDlg.h"

#include "settings/SettingNames.h"
#include "ui/framework/StoredControls.h"

namespace sorvane {

namespace {
using enum ControlKind;
using D = CInputFilterSetupDlg;

// The table order is not the on-screen order. The JPG-only radio sits at y 75 with its two filters
// below it (94 to 184), while the photos-and-videos and all-but-JPG radios sit lower, at y 196 and
// 209. The second Group style, on the retouched-only box, starts a new group after the four
// radios.
constexpr ControlSpec kControls[] = {
    {D::IDC_ALL_TYPES, RadioButton, " 모든 확장자 ( *.* )를 입력 파일로 선택", 13, 27, 138, 10,
     Style::Group},
    {D::IDC_JPG_ONLY, RadioButton, " JPG ( .jpg .jpeg ) 파일만 입력 파일로 선택", 13, 75, 150, 10},
    {D::IDC_ALL_BUT_JPG, RadioButton, " JPG를 제외한 나머지 모든 확장자를 입력 파일로 선택", 13,
     209, 185, 10},
    {D::IDC_PHOTOS_AND_VIDEOS, RadioButton, "사진·동영상 파일 (JPG, HEIC, RAW, MP4, MOV 등)", 13,
     196, 185, 10},
    {D::IDC_RETOUCHED_ONLY, CheckBox, " 보정된 파일만 선택", 25, 94, 78, 10, Style::Group},
    {D::IDC_RETOUCH_PROGRAM, Edit, nullptr, 106, 108, 114, 14},
    {D::IDC_FILTER_EXIF, CheckBox, " EXIF정보가 ", 25, 167, 48, 10},
    {D::IDC_EXIF_TOGGLE, DropDownList, nullptr, 76, 165, 37, 57, Style::Sorted},
    {D::IDC_IGNORE_DIRECTORY, Edit, nullptr, 90, 258, 184, 14},
    {D::IDC_DONE, FlatButton, "완료", 121, 328, 50, 18},
    {-1, GroupBox, "파일 유형 선택", 6, 9, 278, 220},
    {-1, Label, " 사진·동영상의 촬영 시각, 사이드카(.json .xmp), 파일 이름의 날짜 순으로,", 22, 45,
     kAutoSize, kAutoSize},
    {-1, Label, "그 어느 것도 없는 파일은 마지막 수정날짜로 정렬을 수행합니다.", 24, 56, kAutoSize,
     kAutoSize},
    {-1, Label, "보정 프로그램 이름 : ", 36, 111, kAutoSize, kAutoSize},
    {-1, Label, "포토샵 등으로 리터칭한 파일만 따로 골라내고 싶은 경우 사용합니다.", 35, 129,
     kAutoSize, kAutoSize},
    {-1, Label, "프로그램 이름은 EXIF정보의 '소프트웨어'를  확인하시면 됩니다.", 35, 142, kAutoSize,
     kAutoSize},
    {-1, Label, "파일만 선택", 116, 168, kAutoSize, kAutoSize},
    {-1, Label, "EXIF정보의 존재 유무를 필터링 조건으로 사용하고 싶을 때 선택합니다.", 36, 184,
     kAutoSize, kAutoSize},
    {-1, GroupBox, "하위 폴더 탐색 옵션", 6, 242, 277, 75},
    {-1, Label, "무시할 하위 폴더 이름 : ", 12, 261, kAutoSize, kAutoSize},
    {-1, Label, "입력 폴더 내에 무시하고 싶은 하위 폴더가 있으면 넣어주세요.", 22, 278, kAutoSize,
     kAutoSize},
    {-1, Label, "정규표현식을 지원하므로, 복수개의 폴더도 지정이 가능합니다.", 22, 293, kAutoSize,
     kAutoSize},
};

// The dialog is 290 by 352 units, enough for the done button, which ends at 328 + 18 = 346.
constexpr DialogTemplate kTemplate{
    D::kTemplateId, "입력 파일 필터링 설정", 290, 352, Style::SystemMenu, kControls};

// Every control of the dialog shows a setting and stores it the moment it changes; a value
// outside the file-type choices shows as JPG only, the default, which is stored at once.
constexpr StoredControl kStoredControls[] = {
    {D::IDC_ALL_TYPES, setting::kSearchAllType, StoredAs::Choice,
     StoredCode(FileTypeChoice::AllFiles)},
    {D::IDC_JPG_ONLY, setting::kSearchAllType, StoredAs::Choice,
     StoredCode(FileTypeChoice::JpgOnly)},
    {D::IDC_ALL_BUT_JPG, setting::kSearchAllType, StoredAs::Choice,
     StoredCode(FileTypeChoice::AllButJpg)},
    {D::IDC_PHOTOS_AND_VIDEOS, setting::kSearchAllType, StoredAs::Choice,
     StoredCode(FileTypeChoice::PhotosAndVideos)},
    {D::IDC_RETOUCHED_ONLY, setting::kCheckPsRetouched, StoredAs::CheckState},
    {D::IDC_FILTER_EXIF, setting::kCheckExifExistence, StoredAs::CheckState},
    {D::IDC_EXIF_TOGGLE, setting::kComboExifExistToggle, StoredAs::ListIndex},
    // Showing a text stores it again: from the first opening on, both are in the store.
    {D::IDC_IGNORE_DIRECTORY, setting::kIgnoreDirectory, StoredAs::Text},
    {D::IDC_RETOUCH_PROGRAM, setting::kRetouchProgram, StoredAs::Text},
};
}  // namespace

// This is a static constexpr table, so the span stays valid; it holds only the init and done
// entries.
std::span<const EventEntry<CInputFilterSetupDlg>> CInputFilterSetupDlg::EventMap() {
    static constexpr EventEntry<D> kEntries[] = {
        {Event::Init, 0, &D::OnInitDialog},
        {Event::Clicked, IDC_DONE, &D::OnDone},
    };
    return kEntries;
}

// No control bindings are passed; the drop-down and the edits are used as the plain kinds their
// specs name.
CInputFilterSetupDlg::CInputFilterSetupDlg(QWidget* parent) : Dialog(kTemplate, {}, parent) {
    // Binding comes before init, because OnInitDialog's ShowStoredControls depends on it.
    BindStoredControls(kStoredControls);
    ConnectEvents(this, EventMap());
}

// The drop-down has to hold its items before stored values are shown; a stored ListIndex can only
// select an item that already exists.
void CInputFilterSetupDlg::OnInitDialog() {
    // Added to a sorted list, the two items stand as 없는 (0), 있는 (1).
    AddString(IDC_EXIF_TOGGLE, "있는");
    AddString(IDC_EXIF_TOGGLE, "없는");
    // Index 0 is a starting selection, which ShowStoredControls may then replace with the stored
    // index.
    SetCurSel(IDC_EXIF_TOGGLE, 0);
    // This must follow the AddString calls, or the stored EXIF toggle would have no item to
    // select.
    ShowStoredControls();
}

// Only the result code is set here; the settings were already written as they changed.
void CInputFilterSetupDlg::OnDone() { EndDialog(IDOK); }

}  // namespace sorvane
