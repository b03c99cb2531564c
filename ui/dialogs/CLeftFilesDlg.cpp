/*
 * Shows the files a run left behind in a resizable three-column list. The list reads straight from
 * a LeftFileRows owned by the caller and held by reference. OnInitDialog sets the columns, wraps
 * the rows in a ListRows view and installs an event filter on the list. Ctrl+C, caught by that
 * filter, copies the selected rows. The copy-all button copies every row. Both put the text from
 * LeftFileRows::AsText on the clipboard.
 */
#include "ui/dialogs/CLeftFilesDlg.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>

#include <numeric>
#include <vector>

#include "ui/controls/CMyListCtrl.h"
#include "ui/dialogs/LeftFileRows.h"

namespace sorvane {

namespace {
using enum ControlKind;
using D = CLeftFilesDlg;

// The buttons sit at y 197 and are 17 high, ending at 214 inside the 219-unit dialog.
constexpr ControlSpec kControls[] = {
    {D::IDC_LIST, ReportList, nullptr, 1, 0, 414, 191, Style::Border},
    {D::IDC_COPY_ALL, FlatButton, "모두 복사", 300, 197, 54, 17},
    {D::IDC_CLOSE, FlatButton, "닫기", 358, 197, 50, 17},
};

// The list takes all the room the window gains; the buttons stay at the bottom right.
constexpr ControlLayout kLayout[] = {
    {D::IDC_LIST, 0, 0, 100, 100},
    {D::IDC_COPY_ALL, 100, 100, 0, 0},
    {D::IDC_CLOSE, 100, 100, 0, 0},
};

constexpr DialogTemplate kTemplate{
    D::kTemplateId, D::kTitle, 416, 219, Style::SystemMenu | Style::Resizable, kControls, kLayout};

// The list is created as a CMyListCtrl so List() can cast it.
constexpr ControlBinding kBindings[] = {Bind<CMyListCtrl>(D::IDC_LIST)};

struct ListColumn {
    const char* heading;
    int width;
};
// Three headings match the three columns LeftFileRows supplies through Text.
constexpr ListColumn kColumns[] = {{"이유", 130}, {"원본 파일", 300}, {"대상 파일", 300}};

void ToClipboard(const std::string& text) {
    // fromUtf8 with an explicit length reads the whole string as UTF-8, embedded null bytes
    // included, instead of stopping at the first one.
    QGuiApplication::clipboard()->setText(
        QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}
}  // namespace

// The span points into a static constexpr array, so it stays valid.
std::span<const EventEntry<CLeftFilesDlg>> CLeftFilesDlg::EventMap() {
    static constexpr EventEntry<D> kEntries[] = {
        {Event::Init, 0, &D::OnInitDialog},
        {Event::Clicked, IDC_COPY_ALL, &D::OnCopyAll},
        {Event::Clicked, IDC_CLOSE, &D::OnClose},
    };
    return kEntries;
}

CLeftFilesDlg::CLeftFilesDlg(const LeftFileRows& rows, QWidget* parent)
    : Dialog(kTemplate, kBindings, parent), rows_(rows) {
    ConnectEvents(this, EventMap());
}

CLeftFilesDlg::~CLeftFilesDlg() = default;

CMyListCtrl& CLeftFilesDlg::List() const { return *Control<CMyListCtrl>(IDC_LIST); }

// The list shows the rows where they are; a view of its own, so the caller keeps them.
void CLeftFilesDlg::OnInitDialog() {
    for (const ListColumn& column : kColumns) List().AddColumn(column.heading, column.width);
    // The starting widths above add up to 730; sharing then fits the columns to the list's width
    // in those proportions.
    List().ShareWidthAmongColumns();
    List().SetLongTexts(LongTexts::ElidedAtTheFront);

    struct View : ListRows {
        explicit View(const LeftFileRows& rows) : rows(rows) {}
        size_t RowCount() const override { return rows.RowCount(); }
        std::string_view Text(size_t row, size_t column) const override {
            return rows.Text(row, column);
        }
        const LeftFileRows& rows;
    };
    // The view forwards RowCount and Text to rows_ without copying, so a list of any length
    // appears at once.
    List().ShowRows(std::make_unique<View>(rows_));
    // The filter lets the dialog see key presses meant for the list before the list handles them.
    List().installEventFilter(this);
}

bool CLeftFilesDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &List() && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
        CopySelected();
        // Returning true keeps the list from also handling the copy keys itself.
        return true;
    }
    // Every other event goes on to the base dialog's filter.
    return Dialog::eventFilter(watched, event);
}

void CLeftFilesDlg::CopySelected() {
    std::vector<size_t> rows;
    for (int row : List().SelectedRows()) rows.push_back(static_cast<size_t>(row));
    // An empty selection leaves the clipboard as it was.
    if (!rows.empty()) ToClipboard(rows_.AsText(rows));
}

void CLeftFilesDlg::OnCopyAll() {
    std::vector<size_t> rows(rows_.RowCount());
    // This fills 0 to n-1 in order; 3 rows give {0, 1, 2}. With no rows, the clipboard is still
    // overwritten with whatever AsText returns for the empty list.
    std::iota(rows.begin(), rows.end(), size_t{0});
    ToClipboard(rows_.AsText(rows));
}

// IDCANCEL is the only result this dialog ends with; nothing in it is chosen.
void CLeftFilesDlg::OnClose() { EndDialog(IDCANCEL); }

}  // namespace sorvane
