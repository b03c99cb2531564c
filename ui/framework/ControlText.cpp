/*
 * Puts text into controls from raw bytes and reads it back. The bytes are shown decoded as UTF-8
 * and are also kept in a widget property. While the shown text still matches them, ControlText
 * returns the exact bytes; once the user has changed the text, it returns the shown text
 * re-encoded.
 */
#include "ui/framework/ControlText.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVariant>

namespace sorvane {

namespace {
constexpr const char* kBytesProperty = "sorvaneTextBytes";

QString DisplayText(const std::string& bytes) {
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// Signals are blocked while the text is set, and one textChanged is sent afterwards, so listeners
// hear exactly one change whether or not the text differed.
void SetEditText(QLineEdit* edit, const QString& text) {
    {
        const QSignalBlocker blocker(edit);
        edit->setText(text);
    }
    emit edit->textChanged(edit->text());
}

void SetEditText(QPlainTextEdit* edit, const QString& text) {
    {
        const QSignalBlocker blocker(edit);
        edit->setPlainText(text);
    }
    emit edit->textChanged();
}

QString ShownText(const QWidget* control) {
    if (auto* edit = qobject_cast<const QLineEdit*>(control)) return edit->text();
    if (auto* edit = qobject_cast<const QPlainTextEdit*>(control)) return edit->toPlainText();
    if (auto* button = qobject_cast<const QAbstractButton*>(control)) return button->text();
    if (auto* label = qobject_cast<const QLabel*>(control)) return label->text();
    if (auto* group = qobject_cast<const QGroupBox*>(control)) return group->title();
    if (auto* combo = qobject_cast<const QComboBox*>(control)) return combo->currentText();
    // Controls of no listed kind keep their text as the window title, which SetControlText also
    // writes.
    return control->windowTitle();
}
}  // namespace

void SetControlText(QWidget* control, const std::string& bytes) {
    const QString text = DisplayText(bytes);
    control->setProperty(kBytesProperty,
                         QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        SetEditText(edit, text);
    } else if (auto* edit = qobject_cast<QPlainTextEdit*>(control)) {
        SetEditText(edit, text);
    } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        button->setText(text);
    } else if (auto* label = qobject_cast<QLabel*>(control)) {
        label->setText(text);
    } else if (auto* group = qobject_cast<QGroupBox*>(control)) {
        group->setTitle(text);
    } else {
        control->setWindowTitle(text);
    }
}

std::string ControlText(const QWidget* control) {
    const QString shown = ShownText(control);
    const QByteArray stored = control->property(kBytesProperty).toByteArray();
    // A null property means SetControlText was never called. A mismatch means the text has changed
    // since, so its bytes are no longer the stored ones.
    if (!stored.isNull() && QString::fromUtf8(stored) == shown) {
        return stored.toStdString();
    }
    return shown.toUtf8().toStdString();
}

}  // namespace sorvane
