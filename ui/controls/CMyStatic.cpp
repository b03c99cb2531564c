/*
 * Shows the hand cursor on a label while its clicks-reporting property is set, through
 * UpdateHandCursor.
 */
#include "ui/controls/CMyStatic.h"

#include "ui/controls/HandCursorUpdate.h"

namespace sorvane {

CMyStatic::CMyStatic(QWidget* parent) : QLabel(parent) {}

bool CMyStatic::event(QEvent* event) {
    UpdateHandCursor(this, event);
    return QLabel::event(event);
}

}  // namespace sorvane
