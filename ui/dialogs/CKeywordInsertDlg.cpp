#include "ui/dialogs/CKeywordInsertDlg.h"

#include "ui/controls/CMyListCtrl.h"
#include "ui/framework/MessageBox.h"

namespace sorvane {

namespace {
using enum ControlKind;

constexpr ControlSpec kControls[] = {
    {CKeywordInsertDlg::IDC_LIST, ReportList, nullptr, 0, 0, 283, 233},
    {CKeywordInsertDlg::IDC_CHOOSE, FlatButton, "", 57, 238, 101, 17},
    {CKeywordInsertDlg::IDC_CLOSE, FlatButton, "닫기", 161, 238, 50, 17},
};

constexpr DialogTemplate kTemplate{
    CKeywordInsertDlg::kTemplateId, "키워드 선택", 284, 260, Style::SystemMenu, kControls};

constexpr ControlBinding kBindings[] = {Bind<CMyListCtrl>(CKeywordInsertDlg::IDC_LIST)};

constexpr TextPair kKeywords[] = {
    {"{ID}", "디렉토리내의 파일 생성 순서에 따른 일련번호 ex, 0001"},
    {"{date}", "'2017-06-25' 형태로 날짜를 삽입"},
    {"{DATE}", "'20170625' 형태로 날짜를 삽입"},
    {"{time}", "'1620' 형태로 시간을 삽입"},
    {"{TIME}", "'16시20분' 형태로 시간을 삽입"},
    {"{timedetail}", "'162022' 형태로 시간을 삽입"},
    {"{TIMEDETAIL}", "'16시20분22초' 형태로 시간을 삽입"},
    {"{year}", "'2017' 형태로 년도를 삽입"},
    {"{month}", "'05' 형태로 월을 삽입"},
    {"{day}", "'25' 형태로 일을 삽입"},
    {"{weekday}", "요일을 '월','화'와 같은 형태로 삽입"},
    {"{maker}", "[JPG ONLY] EXIF정보의 Camera Maker 전체를 삽입"},
    {"{maker1}", "[JPG ONLY] EXIF정보의 Camera Maker 첫번째 단어를 삽입"},
    {"{maker2}", "[JPG ONLY] EXIF정보의 Camera Maker 두번째 단어를 삽입"},
    {"{model}", "[JPG ONLY] EXIF정보의 Camera Model 전체를 삽입"},
    {"{model1}", "[JPG ONLY] EXIF정보의 Camera Model 첫번째 단어를 삽입"},
    {"{model2}", "[JPG ONLY] EXIF정보의 Camera Model 두번째 단어를 삽입"},
    {"{Fnum}", "[JPG ONLY] EXIF정보의 조리개값을 F2.8 과 같은 형태로 삽입"},
    {"{FLen}", "[JPG ONLY] EXIF정보의 초점거리를 200mm와 같은 형태로 삽입"},
    {"{ISO}", "[JPG ONLY] EXIF정보의 ISO감도를 'ISO200'과 같은 형태로 삽입"},
};

constexpr TextPair kPatterns[] = {
    {".*", "파일이름 전부"},
    {"^", "파일이름 앞에 문자열을 삽입하고 싶은 경우"},
    {"$", "파일이름 뒤에 문자열을 삽입하고 싶은 경우"},
    {"[a-z]+", "연속된 소문자들"},
    {"[A-Z]+", "연속된 대문자들"},
    {"[a-zA-Z]+", "연속된 알파벳들"},
    {"[0-9]+", "연속된 숫자들"},
    {"[^0-9]+", "연속된 숫자 아닌 문자들"},
    {"[0-9]{4}", "연속된 숫자 네자리. {}안의 숫자를 바꾸면 자릿수 변경 가능"},
};

struct ModeTexts {
    const char* title;
    const char* chooseCaption;
    const char* firstColumn;
    const char* nothingSelected;
    std::span<const TextPair> rows;
};

constexpr int kFirstColumnWidth = 100;
constexpr int kDescriptionWidth = 390;

ModeTexts TextsFor(int mode) {
    if (mode == CKeywordInsertDlg::kPatternMode) {
        return {"정규표현식 선택", "선택한 정규표현식 삽입", "정규표현식",
                "삽입할 정규표현식을 먼저 선택하세요!", kPatterns};
    }
    return {"키워드 선택", "선택한 키워드 삽입", "키워드", "삽입할 키워드를 먼저 선택하세요!",
            kKeywords};
}
}  // namespace

std::span<const EventEntry<CKeywordInsertDlg>> CKeywordInsertDlg::EventMap() {
    static constexpr EventEntry<CKeywordInsertDlg> kEntries[] = {
        {Event::Init, 0, &CKeywordInsertDlg::OnInitDialog},
        {Event::Clicked, IDC_CHOOSE, &CKeywordInsertDlg::OnChoose},
        {Event::DoubleClicked, IDC_LIST, &CKeywordInsertDlg::OnListDoubleClick},
        {Event::Clicked, IDC_CLOSE, &CKeywordInsertDlg::OnClose},
        // Enter outside the buttons chooses, as the choose button does.
        {Event::Clicked, IDOK, &CKeywordInsertDlg::OnChoose},
    };
    return kEntries;
}

CKeywordInsertDlg::CKeywordInsertDlg(QWidget* parent) : Dialog(kTemplate, kBindings, parent) {
    ConnectEvents(this, EventMap());
}

CMyListCtrl& CKeywordInsertDlg::List() const { return *Control<CMyListCtrl>(IDC_LIST); }

void CKeywordInsertDlg::OnInitDialog() {
    const ModeTexts texts = TextsFor(pickerMode);
    SetTitle(texts.title);
    SetText(IDC_CHOOSE, texts.chooseCaption);
    List().AddColumn(texts.firstColumn, kFirstColumnWidth);
    List().AddColumn("설명", kDescriptionWidth);
    List().FillPairs(texts.rows);
}

bool CKeywordInsertDlg::TakeSelectedRow() {
    const int row = List().FirstSelectedRow();
    if (row < 0) {
        return false;
    }
    chosenText = List().ItemText(row, 0);
    EndDialog(IDOK);
    return true;
}

void CKeywordInsertDlg::OnChoose() {
    if (!TakeSelectedRow()) {
        MessageBox(this, TextsFor(pickerMode).nothingSelected);
    }
}

void CKeywordInsertDlg::OnListDoubleClick() { TakeSelectedRow(); }

void CKeywordInsertDlg::OnClose() { EndDialog(IDCANCEL); }

}  // namespace sorvane
