#include "ui/dialogs/CSorvaneDlg.h"

#include "engine/FolderCheck.h"
#include "engine/FolderRules.h"
#include "engine/Messages.h"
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
#include "ui/dialogs/CExtraOptionDlg.h"
#include "ui/dialogs/CHistoryDlg.h"
#include "ui/dialogs/CInputFilterSetupDlg.h"
#include "ui/dialogs/CPreviewDlg.h"
#include "ui/dialogs/CProgressDlg.h"
#include "ui/dialogs/UserManual.h"
#include "ui/framework/FolderChooser.h"
#include "ui/framework/MessageBox.h"
#include "ui/framework/StoredControls.h"
#include "ui/framework/UnstoredSetting.h"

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
    // In the free row under the advanced options, clear of every other control.
    {D::IDC_EXTRA_OPTIONS, FlatButton, "추가 옵션(&E)", 239, 306, 64, 17},
    {D::IDC_HISTORY, FlatButton, "작업 기록(&H)", 80, 338, 62, 18},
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

// The options stored the moment they change; their loading and storing is all in this table.
constexpr StoredControl kStoredControls[] = {
    {D::IDC_FOLDER_RULE, setting::kFolderCreateOption, StoredAs::ListIndex},
    {D::IDC_ADD_FOCAL_LENGTH, setting::kAddFocalLengthToName, StoredAs::CheckState},
    {D::IDC_ADD_F_NUMBER, setting::kAddApertureToName, StoredAs::CheckState},
    {D::IDC_ADD_WEEKDAY, setting::kAddWeekday, StoredAs::CheckState},
    {D::IDC_ADD_SHOOT_TIME, setting::kAddShootTime, StoredAs::CheckState},
    {D::IDC_DELETE_EMPTY, setting::kDeleteEmptyDirectory, StoredAs::CheckState},
    {D::IDC_APPLY_ADVANCED, setting::kApplyAdvancedOption, StoredAs::CheckState},
};

constexpr int kJobButtons[] = {D::IDC_COPY, D::IDC_MOVE, D::IDC_PREVIEW};
constexpr int kSimpleNameOptions[] = {D::IDC_ADD_FOCAL_LENGTH, D::IDC_ADD_F_NUMBER,
                                      D::IDC_ADD_SHOOT_TIME};

constexpr int kFolderRuleColumnWidth = 150;
constexpr char kFolderRuleSeparator = '(';
constexpr int kFolderRuleListRows = static_cast<int>(kFolderRuleCount);

// The folder's root is the whole file system: arranging it into itself cannot be meant.
constexpr const char* kRootFolder = "/";
}  // namespace

std::string CSorvaneDlg::browseStartFolder;

// The two folder choosers differ only in which field and value they fill and which they keep
// apart from.
struct CSorvaneDlg::FolderRole {
    const char* settingName;
    const char* title;
    int ownField;
    int otherField;

    static const FolderRole kInput;
    static const FolderRole kOutput;
};

const CSorvaneDlg::FolderRole CSorvaneDlg::FolderRole::kInput{
    setting::kInputDirectory, kInputTitle, IDC_INPUT_FOLDER, IDC_OUTPUT_FOLDER};
const CSorvaneDlg::FolderRole CSorvaneDlg::FolderRole::kOutput{
    setting::kOutputDirectory, kOutputTitle, IDC_OUTPUT_FOLDER, IDC_INPUT_FOLDER};

std::span<const EventEntry<CSorvaneDlg>> CSorvaneDlg::EventMap() {
    static constexpr EventEntry<D> kEntries[] = {
        {Event::Init, 0, &D::OnInitDialog},
        {Event::Clicked, IDC_OPEN_INPUT, &D::OnOpenInput},
        {Event::Clicked, IDC_OPEN_OUTPUT, &D::OnOpenOutput},
        {Event::Clicked, IDC_PREVIEW, &D::OnPreview},
        {Event::Clicked, IDC_COPY, &D::OnCopy},
        {Event::Clicked, IDC_MOVE, &D::OnMove},
        {Event::Clicked, IDC_ADVANCED, &D::OnAdvanced},
        {Event::Clicked, IDC_APPLY_ADVANCED, &D::UpdateSimpleNameOptions},
        {Event::SelectionChanged, IDC_FOLDER_RULE, &D::UpdateWeekdayOption},
        {Event::TextChanged, IDC_INPUT_FOLDER, &D::OnFolderTextChanged},
        {Event::TextChanged, IDC_OUTPUT_FOLDER, &D::OnFolderTextChanged},
        {Event::Clicked, IDC_INPUT_FILTER, &D::OnInputFilter},
        {Event::Clicked, IDC_EXTRA_OPTIONS, &D::OnExtraOptions},
        {Event::Clicked, IDC_HISTORY, &D::OnHistory},
        {Event::Clicked, IDC_BANNER, &D::OnBanner},
        {Event::Clicked, IDC_CREDIT_PICTURE, &D::OnAbout},
        {Event::Clicked, IDC_CREDIT_CAPTION, &D::OnAbout},
        // The program ends only by the window's close box (or Alt+F4): Enter on a check box
        // or Esc while working through the options must not end it.
        {Event::Clicked, IDOK, &D::OnEnterOrEsc},
        {Event::Clicked, IDCANCEL, &D::OnEnterOrEsc},
        {Event::Close, 0, &D::OnCloseBox},
    };
    return kEntries;
}

CSorvaneDlg::CSorvaneDlg(QWidget* parent) : Dialog(kTemplate, kBindings, parent) {
    // Drawn for the screen's pixels; statics and check boxes let it show through them.
    SetBackgroundImage(LoadBitmap(IDB_BACKGROUND, devicePixelRatioF()));
    Control<CPictureEx>(IDC_CREDIT_PICTURE)->SetTransparentColour(QColor(0xFF, 0xFF, 0xFF));
    for (int id : {IDC_OPEN_INPUT, IDC_OPEN_OUTPUT}) {
        ControlWidget(id)->setCursor(LoadHandCursor());
    }
    setWindowIcon(LoadIcon(IDR_MAINFRAME));
    BindStoredControls(kStoredControls);
    ConnectEvents(this, EventMap());
}

CSorvaneDlg::~CSorvaneDlg() = default;

void CSorvaneDlg::OnInitDialog() {
    SetUpHeadings();
    SetUpFolderFields();
    SetUpFolderRules();
    ShowStoredControls();
    UpdateWeekdayOption();
    UpdateSimpleNameOptions();

    SettingsStore store;
    const std::string input = ReadSettingText(store, setting::kInputDirectory);
    const std::string output = ReadSettingText(store, setting::kOutputDirectory);
    SetText(IDC_INPUT_FOLDER, input);
    SetText(IDC_OUTPUT_FOLDER, output);
    if (input.empty() || output.empty()) {
        DisableJobButtons();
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

// The rule stored is selected with the other stored controls; one outside the list selects
// nothing and stays stored until the user picks a rule.
void CSorvaneDlg::SetUpFolderRules() {
    auto& rules = *Control<CMyComboBox>(IDC_FOLDER_RULE);
    rules.columnWidth = kFolderRuleColumnWidth;
    rules.columnSeparator = kFolderRuleSeparator;
    rules.setMaxVisibleItems(kFolderRuleListRows);
    for (const char* text : messages::kFolderRuleTexts) {
        AddString(IDC_FOLDER_RULE, text);
    }
}

// Shown once per user, and again whenever the stored version is another one.
void CSorvaneDlg::ShowFirstRunMessage() {
    if (ReadSettingText(SettingsStore(), setting::kVersion) == kCurrentVersion) {
        return;
    }
    MessageBox(this, kFirstRunMessage, kFirstRunCaption);
    SettingsStore().WriteString(setting::kVersion, kCurrentVersion);
}

void CSorvaneDlg::OnOpenInput() { ChooseFolderFor(FolderRole::kInput); }

void CSorvaneDlg::OnOpenOutput() { ChooseFolderFor(FolderRole::kOutput); }

void CSorvaneDlg::TakeInputFolder(const std::string& folder) {
    if (!RefusesFolder(FolderRole::kInput, folder)) StoreFolder(FolderRole::kInput, folder);
}

// Input and output must differ, byte for byte; the user is asked again until they do or the
// chooser is cancelled.
void CSorvaneDlg::ChooseFolderFor(const FolderRole& role) {
    for (;;) {
        const std::string stored = ReadSettingText(SettingsStore(), role.settingName);
        if (!stored.empty()) {
            browseStartFolder = stored;
        }
        const std::string chosen = ChooseFolder(role);
        if (chosen.empty() || StoreFolder(role, chosen)) {
            return;
        }
    }
}

// The chosen folder, or "" when the chooser was cancelled or the folder is refused.
std::string CSorvaneDlg::ChooseFolder(const FolderRole& role) {
    const std::string chosen = sorvane::ChooseFolder(this, role.title, browseStartFolder);
    return RefusesFolder(role, chosen) ? std::string() : chosen;
}

// Whether a folder is refused for the field, saying why.
bool CSorvaneDlg::RefusesFolder(const FolderRole& role, const std::string& folder) {
    if (folder == kRootFolder) {
        MessageBox(this, kRootRefused);
        return true;
    }
    // The jobs read the store: a folder it could not keep would show a folder no job uses.
    const size_t limit = MaxTextBytes(role.settingName);
    if (folder.size() > limit) {
        MessageBox(this, CMyEdit::PathTooLongMessage(limit));
        return true;
    }
    return false;
}

// Stores the folder and shows it in its field, unless it is the other field's folder.
bool CSorvaneDlg::StoreFolder(const FolderRole& role, const std::string& folder) {
    if (folder == Text(role.otherField)) {
        MessageBox(this, kSameFolder);
        return false;
    }
    SettingsStore store;
    if (!store.WriteString(role.settingName, folder)) TellUnstoredSetting(this, store);
    SetText(role.ownField, folder);
    return true;
}

// The preview's own copy and move buttons run the job it showed, as this window's buttons do.
void CSorvaneDlg::OnPreview() {
    CPreviewDlg preview(this);
    switch (preview.DoModal()) {
        case CPreviewDlg::kCopyResult: OnCopy(); break;
        case CPreviewDlg::kMoveResult: OnMove(); break;
        default: break;
    }
}

void CSorvaneDlg::OnCopy() { RunJob(TransferMode::Copy); }

void CSorvaneDlg::OnMove() { RunJob(TransferMode::Move); }

// A job needs an input folder it can read and an output folder it can write into; where either
// fails, the job is refused with the folder and the reason, in the words the job itself uses.
void CSorvaneDlg::RunJob(TransferMode mode) {
    const std::string problem = JobFoldersProblem(Text(IDC_INPUT_FOLDER), Text(IDC_OUTPUT_FOLDER));
    if (!problem.empty()) {
        MessageBox(this, problem);
        return;
    }
    CProgressDlg progress(mode, this);
    progress.DoModal();
}

// Rules made in the editor are switched on for the user, once, when the editor ends with OK:
// exactly as if the user had clicked their check box.
void CSorvaneDlg::OnAdvanced() {
    CAdvancedOptionDlg advanced(this);
    if (advanced.DoModal() != IDOK || IsChecked(IDC_APPLY_ADVANCED)) {
        return;
    }
    if (!rule_list::Read().empty()) {
        SetCheck(IDC_APPLY_ADVANCED, CheckState::Checked);
        OnCommand(IDC_APPLY_ADVANCED);
    }
}

// The simple options are ignored while the rules apply; they keep their marks and values.
void CSorvaneDlg::UpdateSimpleNameOptions() {
    for (int id : kSimpleNameOptions) {
        SetEnabled(id, !IsChecked(IDC_APPLY_ADVANCED));
    }
}

// Without date folders no folder name could carry the weekday; the option keeps its mark.
void CSorvaneDlg::UpdateWeekdayOption() {
    SetEnabled(IDC_ADD_WEEKDAY,
               CurSel(IDC_FOLDER_RULE) != static_cast<int>(FolderRule::WithoutDateFolders));
}

// The job buttons come on once both folders are there and are never switched off again.
void CSorvaneDlg::OnFolderTextChanged() {
    if (!Text(IDC_INPUT_FOLDER).empty() && !Text(IDC_OUTPUT_FOLDER).empty()) {
        EnableJobButtons();
    }
}

void CSorvaneDlg::OnInputFilter() {
    CInputFilterSetupDlg filters(this);
    filters.DoModal();
}

void CSorvaneDlg::OnExtraOptions() {
    CExtraOptionDlg options(this);
    options.DoModal();
}

void CSorvaneDlg::OnHistory() {
    CHistoryDlg history(this);
    history.DoModal();
}

// The program has no web page of its own: the banner leads to its manual.
void CSorvaneDlg::OnBanner() { user_manual::Open(this); }

void CSorvaneDlg::OnAbout() {
    CAboutDlg about(this);
    about.DoModal();
}

void CSorvaneDlg::OnEnterOrEsc() {}

void CSorvaneDlg::OnCloseBox() { EndDialog(IDCANCEL); }

void CSorvaneDlg::EnableJobButtons() {
    for (int id : kJobButtons) {
        Enable(id);
    }
}

void CSorvaneDlg::DisableJobButtons() {
    for (int id : kJobButtons) {
        Disable(id);
    }
}

}  // namespace sorvane
