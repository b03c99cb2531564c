#include "ui/dialogs/CSorvaneDlg.h"

#include <QDesktopServices>
#include <QPainter>
#include <QUrl>

#include "engine/FolderRules.h"
#include "platform/FolderOps.h"
#include "settings/RuleList.h"
#include "settings/SettingNames.h"
#include "settings/SettingsStore.h"
#include "ui/artwork/Artwork.h"
#include "ui/artwork/ResourceIds.h"
#include "ui/controls/CMyComboBox.h"
#include "ui/controls/CMyEdit.h"
#include "ui/controls/CMyStatic.h"
#include "ui/controls/CPictureEx.h"
#include "ui/dialogs/CAboutDlg.h"
#include "ui/dialogs/CAdvancedOptionDlg.h"
#include "ui/dialogs/CInputFilterSetupDlg.h"
#include "ui/dialogs/CPreviewDlg.h"
#include "ui/dialogs/CProgressDlg.h"
#include "ui/framework/FolderChooser.h"
#include "ui/framework/MessageBox.h"

namespace sorvane {

namespace {
using enum ControlKind;
using D = CSorvaneDlg;

constexpr unsigned kFolderField = Style::ReadOnly | Style::AcceptFiles;
constexpr unsigned kHeading = Style::Transparent;

constexpr ControlSpec kControls[] = {
    {D::IDC_OPEN_INPUT, ImageButton, "열기(&I)", 256, 75, 48, 15, Style::None, IDI_ICON_OPEN},
    {D::IDC_INPUT_FILTER, FlatButton, "입력 파일 필터링 옵션(&F)", 16, 91, 91, 15},
    {D::IDC_DELETE_EMPTY, CheckBox, "작업 완료 후 빈(empty) 하위 폴더 삭제", 113, 94, 138, 10},
    {D::IDC_OPEN_OUTPUT, ImageButton, "열기(&O)", 256, 132, 48, 15, Style::None, IDI_ICON_OPEN},
    {D::IDC_FOLDER_RULE, DropDownList, nullptr, 15, 175, 288, 216},
    {D::IDC_ADD_WEEKDAY, CheckBox, "날짜에 요일 삽입 ( ex, 2017-06-25(일) )", 15, 194, 141, 10},
    {D::IDC_ADD_SHOOT_TIME, CheckBox, "촬영 시각을 파일명에 추가 ( ex, DSC_0001(16시08분).JPG )",
     15, 238, 203, 10},
    {D::IDC_ADD_F_NUMBER, CheckBox, "조리개 값을 파일명에 추가 ( ex, DSC_0001(F2.8).JPG )", 15, 253,
     189, 10},
    {D::IDC_ADD_FOCAL_LENGTH, CheckBox, "초점거리를 파일명에 추가 ( ex, DSC_0001(200mm).JPG )", 15,
     268, 197, 10},
    {D::IDC_APPLY_ADVANCED, CheckBox, "고급 변환 옵션 적용 - 위 3가지 간단 옵션은 무시됨", 15, 287,
     174, 10},
    {D::IDC_ADVANCED, FlatButton, "고급 변환 옵션(&A)", 239, 284, 64, 17},
    {D::IDC_PREVIEW, ImageButton, "미리보기(&V)", 13, 335, 63, 24, Style::None, IDI_ICON_PREVIEW},
    {D::IDC_MOVE, ImageButton, "이동(&M)", 206, 335, 47, 24, Style::None, IDI_ICON_PASTE},
    {D::IDC_COPY, ImageButton, "복사(&P)", 257, 335, 47, 24, Style::None, IDI_ICON_COPY},
    {D::IDC_INPUT_FOLDER, Edit, nullptr, 16, 76, 237, 14, kFolderField},
    {D::IDC_HEADING_INPUT, Label, "1. 입력 폴더 선택 ( 하위 폴더 전체 탐색 )", 10, 62, 152, 8,
     kHeading},
    {D::IDC_HEADING_FOLDER_RULE, Label,
     "3. 하위 폴더 생성 규칙 ( 파일의 정보를 기반으로 자동으로 복사/이동 폴더 생성 )", 8, 162, 295,
     8, kHeading},
    {D::IDC_HEADING_NAMES, Label, "4. 파일이름 변환 설정", 8, 222, 95, 8, kHeading},
    {D::IDC_HEADING_OUTPUT, Label, "2. 출력 폴더 선택", 9, 118, 97, 8, kHeading},
    {D::IDC_OUTPUT_FOLDER, Edit, nullptr, 16, 133, 237, 14, kFolderField},
    {D::IDC_CREDIT_PICTURE, Picture, nullptr, 160, 370, 49, 16, Style::Notify | Style::Transparent,
     IDB_CREDIT},
    {D::IDC_CREDIT_CAPTION, Label, D::kCreditCaption, 106, 375, 55, 8,
     Style::Notify | Style::Transparent | Style::RightAlign},
    {D::IDC_BANNER, Picture, nullptr, 0, 0, 320, 47, Style::Notify, IDB_BANNER},
};

constexpr DialogTemplate kTemplate{D::kTemplateId,    D::kTitle, 319, 387,
                                   Style::SystemMenu, kControls};

constexpr ControlBinding kBindings[] = {
    Bind<CMyEdit>(D::IDC_INPUT_FOLDER),     Bind<CMyEdit>(D::IDC_OUTPUT_FOLDER),
    Bind<CMyComboBox>(D::IDC_FOLDER_RULE),  Bind<CPictureEx>(D::IDC_CREDIT_PICTURE),
    Bind<CMyStatic>(D::IDC_CREDIT_CAPTION), Bind<CMyStatic>(D::IDC_BANNER),
};

constexpr int kFolderRuleColumnWidth = 150;
constexpr char kFolderRuleSeparator = '(';
constexpr int kFolderRuleListRows = static_cast<int>(kFolderRuleCount);

// The folder's root is the whole file system: arranging it into itself cannot be meant.
constexpr const char* kRootFolder = "/";

bool StoredCheck(uint32_t stored) { return stored == 1; }
uint32_t CheckValue(bool checked) { return checked ? 1u : 0u; }
}  // namespace

std::string CSorvaneDlg::browseStartFolder;

// The two folder choosers differ only in which field and value they fill and which they keep
// apart from.
struct CSorvaneDlg::FolderRole {
    const char* settingName;
    const char* title;
    int ownField;
    int otherField;
};

std::span<const EventEntry<CSorvaneDlg>> CSorvaneDlg::EventMap() {
    static constexpr EventEntry<D> kEntries[] = {
        {Event::Init, 0, &D::OnInitDialog},
        {Event::Clicked, IDC_OPEN_INPUT, &D::OnOpenInput},
        {Event::Clicked, IDC_OPEN_OUTPUT, &D::OnOpenOutput},
        {Event::Clicked, IDC_PREVIEW, &D::OnPreview},
        {Event::Clicked, IDC_COPY, &D::OnCopy},
        {Event::Clicked, IDC_MOVE, &D::OnMove},
        {Event::Clicked, IDC_ADVANCED, &D::OnAdvanced},
        {Event::Clicked, IDC_ADD_F_NUMBER, &D::OnAddFNumber},
        {Event::Clicked, IDC_ADD_FOCAL_LENGTH, &D::OnAddFocalLength},
        {Event::Clicked, IDC_ADD_WEEKDAY, &D::OnAddWeekday},
        {Event::Clicked, IDC_ADD_SHOOT_TIME, &D::OnAddShootTime},
        {Event::Clicked, IDC_DELETE_EMPTY, &D::OnDeleteEmpty},
        {Event::Clicked, IDC_APPLY_ADVANCED, &D::OnApplyAdvanced},
        {Event::SelectionChanged, IDC_FOLDER_RULE, &D::OnFolderRuleChanged},
        {Event::TextChanged, IDC_INPUT_FOLDER, &D::OnFolderTextChanged},
        {Event::TextChanged, IDC_OUTPUT_FOLDER, &D::OnFolderTextChanged},
        {Event::Clicked, IDC_INPUT_FILTER, &D::OnInputFilter},
        {Event::Clicked, IDC_BANNER, &D::OnBanner},
        {Event::Clicked, IDC_CREDIT_PICTURE, &D::OnAbout},
        {Event::Clicked, IDC_CREDIT_CAPTION, &D::OnAbout},
    };
    return kEntries;
}

CSorvaneDlg::CSorvaneDlg(QWidget* parent)
    : Dialog(kTemplate, kBindings, parent), background_(LoadBitmap(IDB_BACKGROUND)) {
    Control<CPictureEx>(IDC_CREDIT_PICTURE)->SetTransparentColour(QColor(0xFF, 0xFF, 0xFF));
    for (int id : {IDC_OPEN_INPUT, IDC_OPEN_OUTPUT}) {
        ControlWidget(id)->setCursor(LoadHandCursor());
    }
    setWindowIcon(LoadIcon(IDR_MAINFRAME));
    ConnectEvents(this, EventMap());
}

CSorvaneDlg::~CSorvaneDlg() = default;

// The background bitmap is tiled under every control; statics and check boxes draw no
// background of their own, so it shows through them.
void CSorvaneDlg::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawTiledPixmap(rect(), background_);
}

void CSorvaneDlg::OnInitDialog() {
    SetUpHeadings();
    SetUpFolderFields();
    SetUpFolderRules();

    SettingsStore store;
    const std::string input = store.ReadString(setting::kInputDirectory, "");
    const std::string output = store.ReadString(setting::kOutputDirectory, "");
    SetText(IDC_INPUT_FOLDER, input);
    SetText(IDC_OUTPUT_FOLDER, output);
    ShowStoredChecks();
    if (input.empty() || output.empty()) {
        EnableJobButtons(false);
    }
    ShowFirstRunMessage();
}

void CSorvaneDlg::SetUpHeadings() {
    QFont headingFont = ControlWidget(IDC_HEADING_NAMES)->font();
    headingFont.setBold(true);
    for (int id :
         {IDC_HEADING_INPUT, IDC_HEADING_OUTPUT, IDC_HEADING_FOLDER_RULE, IDC_HEADING_NAMES}) {
        ControlWidget(id)->setFont(headingFont);
    }
}

void CSorvaneDlg::SetUpFolderFields() {
    auto& input = *Control<CMyEdit>(IDC_INPUT_FOLDER);
    input.acceptKind = CMyEdit::kAcceptFolder;
    input.settingName = setting::kInputDirectory;
    auto& output = *Control<CMyEdit>(IDC_OUTPUT_FOLDER);
    output.acceptKind = CMyEdit::kAcceptFolder;
    output.settingName = setting::kOutputDirectory;
}

void CSorvaneDlg::SetUpFolderRules() {
    auto& rules = *Control<CMyComboBox>(IDC_FOLDER_RULE);
    rules.columnWidth = kFolderRuleColumnWidth;
    rules.columnSeparator = kFolderRuleSeparator;
    rules.setMaxVisibleItems(kFolderRuleListRows);
    for (const char* text : folderRuleTexts) {
        AddString(IDC_FOLDER_RULE, text);
    }
    const uint32_t rule = SettingsStore().ReadDword(setting::kFolderCreateOption, 0);
    // A stored rule outside the list selects nothing; it stays stored until the user picks one.
    SetCurSel(IDC_FOLDER_RULE, rule < kFolderRuleCount ? static_cast<int>(rule) : -1);
    Enable(IDC_ADD_WEEKDAY, rule != kFolderRuleWithoutDateFolders);
}

void CSorvaneDlg::ShowStoredChecks() {
    SettingsStore store;
    SetCheck(IDC_ADD_FOCAL_LENGTH, StoredCheck(store.ReadDword(setting::kAddFocalLengthToName, 0)));
    SetCheck(IDC_ADD_F_NUMBER, StoredCheck(store.ReadDword(setting::kAddApertureToName, 0)));
    SetCheck(IDC_ADD_WEEKDAY, StoredCheck(store.ReadDword(setting::kAddWeekday, 0)));
    SetCheck(IDC_ADD_SHOOT_TIME, StoredCheck(store.ReadDword(setting::kAddShootTime, 0)));
    SetCheck(IDC_DELETE_EMPTY, StoredCheck(store.ReadDword(setting::kDeleteEmptyDirectory, 0)));
    const bool advanced = StoredCheck(store.ReadDword(setting::kApplyAdvancedOption, 0));
    SetCheck(IDC_APPLY_ADVANCED, advanced);
    if (advanced) {
        EnableSimpleNameOptions(false);
    }
}

// Shown once per user, and again whenever the stored version is another one.
void CSorvaneDlg::ShowFirstRunMessage() {
    if (SettingsStore().ReadString(setting::kVersion, "") == kCurrentVersion) {
        return;
    }
    MessageBox(this, kFirstRunMessage, kFirstRunCaption);
    SettingsStore().WriteString(setting::kVersion, kCurrentVersion);
}

void CSorvaneDlg::OnOpenInput() {
    ChooseFolderFor({setting::kInputDirectory, kInputTitle, IDC_INPUT_FOLDER, IDC_OUTPUT_FOLDER});
}

void CSorvaneDlg::OnOpenOutput() {
    ChooseFolderFor({setting::kOutputDirectory, kOutputTitle, IDC_OUTPUT_FOLDER, IDC_INPUT_FOLDER});
}

// Input and output must differ, byte for byte; the user is asked again until they do or the
// chooser is cancelled.
void CSorvaneDlg::ChooseFolderFor(const FolderRole& role) {
    for (;;) {
        const std::string stored = SettingsStore().ReadString(role.settingName, "");
        if (!stored.empty()) {
            browseStartFolder = stored.substr(0, kBrowseStartFolderBytes);
        }
        const std::string chosen = ChooseFolder(role.title);
        if (chosen.empty()) {
            return;
        }
        if (chosen == Text(role.otherField)) {
            MessageBox(this, kSameFolder);
            continue;
        }
        SettingsStore().WriteString(role.settingName, chosen);
        SetText(role.ownField, chosen);
        return;
    }
}

// The chosen folder, or "" when the chooser was cancelled or the folder is refused.
std::string CSorvaneDlg::ChooseFolder(const char* title) {
    const std::string chosen = sorvane::ChooseFolder(this, title, browseStartFolder);
    if (chosen == kRootFolder) {
        MessageBox(this, kRootRefused);
        return {};
    }
    // The store could not keep a longer path, and the jobs read the store: showing it would
    // show a folder that no job uses.
    if (chosen.size() > kMaxTextBytes) {
        MessageBox(this, CMyEdit::kPathTooLong);
        return {};
    }
    return chosen;
}

void CSorvaneDlg::OnPreview() {
    CPreviewDlg preview(this);
    preview.DoModal();
}

void CSorvaneDlg::OnCopy() {
    if (!IsFolder(Text(IDC_INPUT_FOLDER))) {
        MessageBox(this, kCopyInputMissing);
        return;
    }
    CProgressDlg progress(TransferMode::Copy, this);
    progress.DoModal();
}

void CSorvaneDlg::OnMove() {
    if (!IsFolder(Text(IDC_INPUT_FOLDER))) {
        MessageBox(this, kMoveInputMissing);
        return;
    }
    CProgressDlg progress(TransferMode::Move, this);
    progress.DoModal();
}

// Rules made in the editor are switched on for the user, once, when the editor ends with OK.
void CSorvaneDlg::OnAdvanced() {
    CAdvancedOptionDlg advanced(this);
    if (advanced.DoModal() != IDOK || IsChecked(IDC_APPLY_ADVANCED)) {
        return;
    }
    if (!rule_list::Read(false).empty()) {
        SetCheck(IDC_APPLY_ADVANCED, true);
        OnApplyAdvanced();
    }
}

void CSorvaneDlg::StoreCheck(int id, const char* settingName) {
    SettingsStore().WriteDword(settingName, CheckValue(IsChecked(id)));
}

void CSorvaneDlg::OnDeleteEmpty() { StoreCheck(IDC_DELETE_EMPTY, setting::kDeleteEmptyDirectory); }

void CSorvaneDlg::OnAddWeekday() { StoreCheck(IDC_ADD_WEEKDAY, setting::kAddWeekday); }

void CSorvaneDlg::OnAddShootTime() { StoreCheck(IDC_ADD_SHOOT_TIME, setting::kAddShootTime); }

void CSorvaneDlg::OnAddFNumber() { StoreCheck(IDC_ADD_F_NUMBER, setting::kAddApertureToName); }

void CSorvaneDlg::OnAddFocalLength() { StoreCheck(IDC_ADD_FOCAL_LENGTH, setting::kAddFocalLengthToName); }

// The simple options are ignored while the rules apply; they keep their marks and values.
void CSorvaneDlg::OnApplyAdvanced() {
    StoreCheck(IDC_APPLY_ADVANCED, setting::kApplyAdvancedOption);
    EnableSimpleNameOptions(!IsChecked(IDC_APPLY_ADVANCED));
}

// Without date folders no folder name could carry the weekday; the option keeps its mark.
void CSorvaneDlg::OnFolderRuleChanged() {
    const int rule = CurSel(IDC_FOLDER_RULE);
    SettingsStore().WriteDword(setting::kFolderCreateOption, static_cast<uint32_t>(rule));
    Enable(IDC_ADD_WEEKDAY, rule != static_cast<int>(kFolderRuleWithoutDateFolders));
}

// The job buttons come on once both folders are there and are never switched off again.
void CSorvaneDlg::OnFolderTextChanged() {
    if (!Text(IDC_INPUT_FOLDER).empty() && !Text(IDC_OUTPUT_FOLDER).empty()) {
        EnableJobButtons(true);
    }
}

void CSorvaneDlg::OnInputFilter() {
    CInputFilterSetupDlg filters(this);
    filters.DoModal();
}

void CSorvaneDlg::OnBanner() {
    QDesktopServices::openUrl(QUrl(QString::fromUtf8(CAboutDlg::kWebPage)));
}

void CSorvaneDlg::OnAbout() {
    CAboutDlg about(this);
    about.DoModal();
}

void CSorvaneDlg::EnableSimpleNameOptions(bool enabled) {
    for (int id : {IDC_ADD_FOCAL_LENGTH, IDC_ADD_F_NUMBER, IDC_ADD_SHOOT_TIME}) {
        Enable(id, enabled);
    }
}

void CSorvaneDlg::EnableJobButtons(bool enabled) {
    for (int id : {IDC_COPY, IDC_MOVE, IDC_PREVIEW}) {
        Enable(id, enabled);
    }
}

}  // namespace sorvane
