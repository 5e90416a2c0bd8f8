#include "framework/widgets/CPInputDialog.h"

#include <QLineEdit>
#include <QVBoxLayout>

CPInputDialog::CPInputDialog(QWidget* parent) : CPFormBase(parent), m_edit(new QLineEdit(this))
{
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(0xd8, 0xd8, 0xd8));
    setPalette(colours);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_edit);
    layout->addStretch();
}

CPInputDialog::~CPInputDialog() = default;

QString CPInputDialog::GetTitleName()
{
    return tr("Input");
}

QString CPInputDialog::Text() const
{
    return m_edit->text();
}

void CPInputDialog::SetText(const QString& text)
{
    m_edit->setText(text);
}
