#pragma once

#include <memory>
#include <span>

#include "ui/framework/Dialog.h"

namespace sorvane {

class CMyListCtrl;
class LeftFileRows;

// Lists every file a run left behind: why it stayed, where it is, where it was to go. Rows can
// be selected and copied (Ctrl+C, or all of them with the copy button) as tab-separated lines,
// to look into them elsewhere. Opened from the progress window once the run has ended.
class CLeftFilesDlg : public Dialog {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 120;
    static constexpr int IDC_LIST = 1301;
    static constexpr int IDC_COPY_ALL = 1302;
    static constexpr int IDC_CLOSE = 1303;

    static constexpr const char* kTitle = "남은 파일";

    // The rows stay the caller's and must outlive the dialog.
    explicit CLeftFilesDlg(const LeftFileRows& rows, QWidget* parent = nullptr);
    ~CLeftFilesDlg() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static std::span<const EventEntry<CLeftFilesDlg>> EventMap();

    void OnInitDialog();
    void OnCopyAll();
    void OnClose();
    void CopySelected();
    CMyListCtrl& List() const;

    const LeftFileRows& rows_;
};

}  // namespace sorvane
