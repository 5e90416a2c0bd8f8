#include "framework/widgets/CPProgressDialog.h"

#include "framework/core/frameGlobal.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace {

constexpr int kDesignWidth = 200;

} // namespace

CPProgressDialog::CPProgressDialog(const QString& text, QWidget* parent)
    : QWidget(parent), m_text(new QLabel(text, this)), m_bar(new QProgressBar(this))
{
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_text);
    layout->addWidget(m_bar);
    setFixedWidth(static_cast<int>(frameGlobal::GetResizeX() * kDesignWidth));
    adjustSize();
}

CPProgressDialog::~CPProgressDialog() = default;

void CPProgressDialog::SetText(const QString& text)
{
    m_text->setText(text);
}

void CPProgressDialog::SetRange(int minimum, int maximum)
{
    m_bar->setRange(minimum, maximum);
}

void CPProgressDialog::SetValue(int value)
{
    m_bar->setValue(value);
}

int CPProgressDialog::Value() const
{
    return m_bar->value();
}
