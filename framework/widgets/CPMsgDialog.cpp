#include "framework/widgets/CPMsgDialog.h"

#include "framework/core/frameGlobal.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kDesignWidth = 200;
constexpr int kDesignButtonHeight = 24;

} // namespace

CPMsgDialog::CPMsgDialog(const QString& text, QWidget* parent)
    : QDialog(parent), m_text(new QLabel(text, this)), m_buttonRow(new QHBoxLayout)
{
    setObjectName(QStringLiteral("CPMsgDialog"));
    setAutoFillBackground(true);
    setStyleSheet(QStringLiteral("#CPMsgDialog { background-color: #f0f0f0; border: 1px solid "
                                 "#000080; }"));
    m_text->setWordWrap(true);
    m_text->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_text);
    layout->addLayout(m_buttonRow);
    setFixedWidth(static_cast<int>(frameGlobal::GetResizeX() * kDesignWidth));
}

CPMsgDialog::~CPMsgDialog() = default;

void CPMsgDialog::SetText(const QString& text)
{
    m_text->setText(text);
}

QString CPMsgDialog::Text() const
{
    return m_text->text();
}

void CPMsgDialog::AddButton(const QString& text)
{
    auto* button = new QPushButton(text, this);
    button->setMinimumHeight(static_cast<int>(frameGlobal::GetResizeY() * kDesignButtonHeight));
    const int index = static_cast<int>(m_buttons.size());
    connect(button, &QPushButton::clicked, this, [this, index] { OnButton(index); });
    m_buttons.append(button);
    m_buttonRow->addWidget(button);
}

int CPMsgDialog::exec()
{
    if (m_buttons.isEmpty())
        AddButton(tr("Close"));
    m_result = -1;
    adjustSize();
    return QDialog::exec();
}

void CPMsgDialog::OnButton(int index)
{
    m_result = index;
    accept();
}
