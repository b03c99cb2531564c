#pragma once

#include <span>

#include "ui/framework/Dialog.h"

namespace sorvane {

// Edits the input filters of a job: the file type choice (JPG only, every file, every file but
// JPG, or the photos and videos of every format whose capture time is read), the retouched-only
// filter with the retouching program's name, the EXIF-existence filter and the pattern of
// sub-folders to skip. The two JPG filters stand under the JPG-only choice, the only one they
// act with; they stay usable with the others, as stored values for a later JPG-only job.
// Every change is stored at once; however the dialog ends, what was stored stays.
class CInputFilterSetupDlg : public Dialog {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 111;
    static constexpr int IDC_ALL_TYPES = 1090;
    static constexpr int IDC_JPG_ONLY = 1091;
    static constexpr int IDC_ALL_BUT_JPG = 1095;
    static constexpr int IDC_PHOTOS_AND_VIDEOS = 1099;
    static constexpr int IDC_RETOUCHED_ONLY = 1092;
    static constexpr int IDC_RETOUCH_PROGRAM = 1098;
    static constexpr int IDC_FILTER_EXIF = 1093;
    static constexpr int IDC_EXIF_TOGGLE = 1094;
    static constexpr int IDC_IGNORE_DIRECTORY = 1069;
    static constexpr int IDC_DONE = 1096;

    explicit CInputFilterSetupDlg(QWidget* parent = nullptr);

private:
    static std::span<const EventEntry<CInputFilterSetupDlg>> EventMap();

    void OnInitDialog();
    void OnDone();
};

}  // namespace sorvane
