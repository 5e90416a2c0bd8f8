#include "app/shell/SettingsForm.h"

#include "framework/widgets/CPMyLineEdit.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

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
    combo->setLineEdit(edit);
    return edit;
}

int editNumber(const QComboBox* combo)
{
    bool ok = false;
    const int value = combo->currentText().toInt(&ok, 10);
    return ok ? value : 0;
}

} // namespace SettingsForm
