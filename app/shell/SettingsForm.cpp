/*
 * Makes small widgets for settings pages and handles the whole numbers typed into their combo
 * boxes. A combo goes through numberEdit first; then showNumber fills it, typedNumbersAccepted
 * checks what was typed, and editNumber reads it.
 */
#include "app/shell/SettingsForm.h"

#include "framework/widgets/CPMyLineEdit.h"

#include <QComboBox>
#include <QIntValidator>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace SettingsForm {
namespace {

void setPointSize(QWidget* widget, int pointSize)
{
    QFont font = widget->font();
    font.setPointSize(pointSize);
    widget->setFont(font);
}

} // namespace

QLabel* label(QWidget* parent, const QString& name, int pointSize)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    setPointSize(label, pointSize);
    return label;
}

QComboBox* combo(QWidget* parent, const QString& name, int pointSize)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    setPointSize(combo, pointSize);
    return combo;
}

QPushButton* backButton(QWidget* parent, const QString& name, float resizeX, float resizeY)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    button->setFlat(true);
    // The cast drops the fraction: a factor of 1.5 gives 61.5, hence 61 pixels.
    const QSize size(static_cast<int>(41 * resizeX), static_cast<int>(41 * resizeY));
    button->setMinimumSize(size);
    button->setMaximumSize(size);
    return button;
}

CPMyLineEdit* numberEdit(QComboBox* combo, int bottom, int top)
{
    auto* edit = new CPMyLineEdit(combo);
    edit->SetInputType(CPMyLineEdit::kNumberOnly);
    edit->SetIntForEdit(bottom, top);
    combo->setEditable(true);
    // Replaces the plain line edit that setEditable made; the combo now owns this one.
    combo->setLineEdit(edit);
    return edit;
}

int editNumber(const QComboBox* combo)
{
    bool ok = false;
    const int value = combo->currentText().toInt(&ok, 10);
    return ok ? value : 0;
}

void showNumber(QComboBox* combo, qint64 stored)
{
    qint64 shown = stored;
    // With limits 1 to 60, a stored 75 is shown as 60 and a 0 as 1. Without an integer validator
    // the number is shown unchanged.
    if (const auto* limits = qobject_cast<const QIntValidator*>(combo->validator()))
        shown = std::clamp<qint64>(stored, limits->bottom(), limits->top());
    combo->setEditText(QString::number(shown));
}

bool typedNumbersAccepted(std::initializer_list<QComboBox*> combos)
{
    for (QComboBox* combo : combos) {
        auto* edit = qobject_cast<CPMyLineEdit*>(combo->lineEdit());
        // A combo without a CPMyLineEdit counts as accepted.
        if (edit && !edit->AcceptTypedNumber())
            return false;
    }
    return true;
}

} // namespace SettingsForm
