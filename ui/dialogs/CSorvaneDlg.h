#pragma once

#include <span>
#include <string>

#include "ui/dialogs/CProgressDlg.h"
#include "ui/framework/Dialog.h"

namespace sorvane {

// The program's only top-level window. It shows every job setting, stores each change the
// moment it happens, and starts the preview, the move and the copy; the job windows read the
// store, never this dialog's controls. It also opens the input filter dialog, the rename rule
// editor, the extra options (companions, name dates, numbering, clock shift), the About box and
// the manual.
class CSorvaneDlg : public Dialog {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 102;
    static constexpr int IDC_OPEN_INPUT = 1075;
    static constexpr int IDC_INPUT_FILTER = 1085;
    static constexpr int IDC_DELETE_EMPTY = 1107;
    static constexpr int IDC_OPEN_OUTPUT = 1076;
    static constexpr int IDC_FOLDER_RULE = 1097;
    static constexpr int IDC_ADD_WEEKDAY = 1022;
    static constexpr int IDC_ADD_SHOOT_TIME = 1031;
    static constexpr int IDC_ADD_F_NUMBER = 1006;
    static constexpr int IDC_ADD_FOCAL_LENGTH = 1007;
    static constexpr int IDC_APPLY_ADVANCED = 1047;
    static constexpr int IDC_ADVANCED = 1035;
    static constexpr int IDC_EXTRA_OPTIONS = 1036;
    static constexpr int IDC_HISTORY = 1037;
    static constexpr int IDC_PREVIEW = 1033;
    static constexpr int IDC_MOVE = 1078;
    static constexpr int IDC_COPY = 1008;
    static constexpr int IDC_INPUT_FOLDER = 1000;
    static constexpr int IDC_HEADING_INPUT = 1024;
    static constexpr int IDC_HEADING_FOLDER_RULE = 1026;
    static constexpr int IDC_HEADING_NAMES = 1027;
    static constexpr int IDC_HEADING_OUTPUT = 1025;
    static constexpr int IDC_OUTPUT_FOLDER = 1009;
    static constexpr int IDC_CREDIT_PICTURE = 1028;
    static constexpr int IDC_CREDIT_CAPTION = 1079;
    static constexpr int IDC_BANNER = 1073;

    static constexpr const char* kTitle =
        "Sorvane - Lumetra !  ( Ver " SORVANE_VERSION " - " SORVANE_RELEASE_DATE_DOTTED " )";
    static constexpr const char* kCreditCaption = "프로그램 제작 :";
    static constexpr const char* kCurrentVersion = "1.1";
    static constexpr const char* kFirstRunCaption = "Sorvane by Tarnel";
    static constexpr const char* kFirstRunMessage =
        "반갑습니다. Sorvane를 처음 실행하셨습니다.\r\n"
        "다음과 같은 순서로 사용하시면 됩니다.\r\n"
        "\r\n"
        "1. 사진이 들어있는 입력 폴더와, 사진 파일을 이동/복사할 출력 폴더를 선택\r\n"
        "2. 옵션 조정 ( 이동/복사될 파일이 생성되는 규칙을 설정 )\r\n"
        "3. 미리보기 ( 설정한 규칙이 어떻게 적용되는지를 미리 확인합니다 )\r\n"
        "4. 이동/복사 ( 버튼을 누르는 즉시 이동/복사 작업이 시작됩니다 )\r\n";
    static constexpr const char* kInputTitle = "입력 디렉토리 선택";
    static constexpr const char* kOutputTitle = "출력 디렉토리 선택";
    static constexpr const char* kSameFolder =
        "출력 디렉토리와 입력 디렉토리는 다르게 설정해 주세요";
    static constexpr const char* kRootRefused = "최상위 디렉토리는 선택하실 수 없습니다!";

    // Where the folder chooser opens: the stored folder of the field being chosen, or else the
    // last folder either chooser was given. One for the whole process, like the chooser.
    static std::string browseStartFolder;

    explicit CSorvaneDlg(QWidget* parent = nullptr);
    ~CSorvaneDlg() override;

    // A folder given from outside (the program's command line, or a second start of it) taken
    // as the input folder: checked and stored exactly as if chosen with the input's open button.
    void TakeInputFolder(const std::string& folder);

private:
    struct FolderRole;

    static std::span<const EventEntry<CSorvaneDlg>> EventMap();

    void OnInitDialog();
    void SetUpHeadings();
    void SetUpFolderFields();
    void SetUpFolderRules();
    void ShowFirstRunMessage();

    void OnOpenInput();
    void OnOpenOutput();
    void ChooseFolderFor(const FolderRole& role);
    std::string ChooseFolder(const FolderRole& role);
    bool RefusesFolder(const FolderRole& role, const std::string& folder);
    bool StoreFolder(const FolderRole& role, const std::string& folder);

    void OnPreview();
    void OnCopy();
    void OnMove();
    void RunJob(TransferMode mode);
    void OnAdvanced();

    void UpdateSimpleNameOptions();
    void UpdateWeekdayOption();
    void OnFolderTextChanged();
    void OnInputFilter();
    void OnExtraOptions();
    void OnHistory();
    void OnBanner();
    void OnAbout();
    void OnEnterOrEsc();
    void OnCloseBox();

    void EnableJobButtons();
    void DisableJobButtons();
};

}  // namespace sorvane
