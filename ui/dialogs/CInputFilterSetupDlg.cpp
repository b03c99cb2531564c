#include "ui/dialogs/CInputFilterSetupDlg.h"

#include "settings/SettingNames.h"
#include "settings/SettingsStore.h"

namespace sorvane {

namespace {
using enum ControlKind;
using D = CInputFilterSetupDlg;

constexpr ControlSpec kControls[] = {
    {D::IDC_ALL_TYPES, RadioButton, " 모든 확장자 ( *.* )를 입력 파일로 선택", 13, 27, 138, 10,
     Style::Group},
    {D::IDC_JPG_ONLY, RadioButton, " JPG ( .jpg ) 파일만 입력 파일로 선택", 13, 75, 134, 10},
    {D::IDC_ALL_BUT_JPG, RadioButton, " JPG를 제외한 나머지 모든 확장자를 입력 파일로 선택", 13,
     209, 185, 10},
    {D::IDC_RETOUCHED_ONLY, CheckBox, " 보정된 파일만 선택", 25, 94, 78, 10, Style::Group},
    {D::IDC_RETOUCH_PROGRAM, Edit, nullptr, 106, 108, 114, 14},
    {D::IDC_FILTER_EXIF, CheckBox, " EXIF정보가 ", 25, 167, 48, 10},
    {D::IDC_EXIF_TOGGLE, DropDownList, nullptr, 76, 165, 37, 57, Style::Sorted},
    {D::IDC_IGNORE_DIRECTORY, Edit, nullptr, 90, 258, 184, 14},
    {D::IDC_DONE, FlatButton, "완료", 121, 328, 50, 18},
    {-1, GroupBox, "파일 유형 선택", 6, 9, 278, 220},
    {-1, Label, " JPG는 EXIF정보, 나머지 파일은  마지막 수정날짜로 정렬을 수행합니다.", 22, 45,
     kAutoSize, kAutoSize},
    {-1, Label, "EXIF정보가 없는 JPG파일의 경우에도 마지막 수정날짜를 이용합니다.", 24, 56,
     kAutoSize, kAutoSize},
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

constexpr DialogTemplate kTemplate{
    D::kTemplateId, "입력 파일 필터링 설정", 290, 352, Style::SystemMenu, kControls};

// SEARCH_ALL_TYPE values.
constexpr uint32_t kJpgOnly = 0;
constexpr uint32_t kAllTypes = 1;
constexpr uint32_t kAllButJpg = 2;

void Store(const char* name, uint32_t number) { SettingsStore().WriteDword(name, number); }
void Store(const char* name, const std::string& text) { SettingsStore().WriteString(name, text); }
}  // namespace

std::span<const EventEntry<CInputFilterSetupDlg>> CInputFilterSetupDlg::EventMap() {
    static constexpr EventEntry<D> kEntries[] = {
        {Event::Init, 0, &D::OnInitDialog},
        {Event::Clicked, IDC_ALL_TYPES, &D::OnAllTypes},
        {Event::Clicked, IDC_JPG_ONLY, &D::OnJpgOnly},
        {Event::Clicked, IDC_ALL_BUT_JPG, &D::OnAllButJpg},
        {Event::Clicked, IDC_RETOUCHED_ONLY, &D::OnRetouchedOnly},
        {Event::Clicked, IDC_FILTER_EXIF, &D::OnFilterExif},
        {Event::SelectionChanged, IDC_EXIF_TOGGLE, &D::OnExifToggleChanged},
        {Event::TextChanged, IDC_RETOUCH_PROGRAM, &D::OnRetouchProgramChanged},
        {Event::TextChanged, IDC_IGNORE_DIRECTORY, &D::OnIgnoreDirectoryChanged},
        {Event::Clicked, IDC_DONE, &D::OnDone},
    };
    return kEntries;
}

CInputFilterSetupDlg::CInputFilterSetupDlg(QWidget* parent) : Dialog(kTemplate, {}, parent) {
    ConnectEvents(this, EventMap());
}

void CInputFilterSetupDlg::OnInitDialog() {
    // Added to a sorted list, the two items stand as 없는 (0), 있는 (1).
    AddString(IDC_EXIF_TOGGLE, "있는");
    AddString(IDC_EXIF_TOGGLE, "없는");
    SetCurSel(IDC_EXIF_TOGGLE, 0);

    ShowSearchType();
    SettingsStore store;
    SetCheck(IDC_RETOUCHED_ONLY, store.ReadDword(setting::kCheckPsRetouched, 0) == 1);
    SetCheck(IDC_FILTER_EXIF, store.ReadDword(setting::kCheckExifExistence, 0) == 1);
    SetCurSel(IDC_EXIF_TOGGLE,
              static_cast<int>(store.ReadDword(setting::kComboExifExistToggle, 0)));

    // Setting a field's text reports a change, which stores the text as shown: from the first
    // opening on, both values are present in the store.
    SetText(IDC_IGNORE_DIRECTORY, store.ReadString(setting::kIgnoreDirectory, ""));
    SetText(IDC_RETOUCH_PROGRAM, store.ReadString(setting::kRetouchProgram, "Photoshop"));
}

void CInputFilterSetupDlg::ShowSearchType() {
    switch (SettingsStore().ReadDword(setting::kSearchAllType, kJpgOnly)) {
        case kJpgOnly: SetCheck(IDC_JPG_ONLY, true); break;
        case kAllTypes: SetCheck(IDC_ALL_TYPES, true); break;
        case kAllButJpg: SetCheck(IDC_ALL_BUT_JPG, true); break;
        default:
            SetCheck(IDC_JPG_ONLY, true);
            Store(setting::kSearchAllType, kJpgOnly);
            break;
    }
}

void CInputFilterSetupDlg::OnAllTypes() { Store(setting::kSearchAllType, kAllTypes); }

void CInputFilterSetupDlg::OnJpgOnly() { Store(setting::kSearchAllType, kJpgOnly); }

void CInputFilterSetupDlg::OnAllButJpg() { Store(setting::kSearchAllType, kAllButJpg); }

void CInputFilterSetupDlg::OnRetouchedOnly() {
    Store(setting::kCheckPsRetouched, IsChecked(IDC_RETOUCHED_ONLY) ? 1u : 0u);
}

void CInputFilterSetupDlg::OnFilterExif() {
    Store(setting::kCheckExifExistence, IsChecked(IDC_FILTER_EXIF) ? 1u : 0u);
}

void CInputFilterSetupDlg::OnExifToggleChanged() {
    Store(setting::kComboExifExistToggle, static_cast<uint32_t>(CurSel(IDC_EXIF_TOGGLE)));
}

void CInputFilterSetupDlg::OnRetouchProgramChanged() {
    Store(setting::kRetouchProgram, Text(IDC_RETOUCH_PROGRAM));
}

void CInputFilterSetupDlg::OnIgnoreDirectoryChanged() {
    Store(setting::kIgnoreDirectory, Text(IDC_IGNORE_DIRECTORY));
}

void CInputFilterSetupDlg::OnDone() { EndDialog(IDOK); }

}  // namespace sorvane
