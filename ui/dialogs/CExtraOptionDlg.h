#pragma once

#include <span>

#include "ui/framework/Dialog.h"

namespace sorvane {

// The options of what real photo libraries need beyond the folder and name rules: companions
// (pairs and sidecars) that travel with their photo, dates read from file names, collisions
// resolved by numbering, the shift of a camera clock that was set wrong, and files already in the
// library that are not copied again. Every change is
// stored at once; however the dialog ends, what was stored stays.
class CExtraOptionDlg : public Dialog {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 112;
    static constexpr int IDC_KEEP_COMPANIONS = 1201;
    static constexpr int IDC_DATE_FROM_NAME = 1202;
    static constexpr int IDC_NUMBER_COLLISIONS = 1203;
    static constexpr int IDC_CLOCK_SHIFT_MINUTES = 1204;
    static constexpr int IDC_CLOCK_SHIFT_MODEL = 1205;
    static constexpr int IDC_DONE = 1206;
    static constexpr int IDC_SKIP_KNOWN_FILES = 1207;

    static constexpr const char* kTitle = "추가 옵션";

    explicit CExtraOptionDlg(QWidget* parent = nullptr);

private:
    static std::span<const EventEntry<CExtraOptionDlg>> EventMap();

    void OnInitDialog();
    void OnDone();
};

}  // namespace sorvane
