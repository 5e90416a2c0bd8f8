/*
 * Builds a page from one centred, word-wrapping label and keeps the title string, so that
 * GetTitleName returns the same text the label shows.
 */
#include "app/shell/CPPlaceholderPage.h"

#include <QLabel>
#include <QVBoxLayout>

CPPlaceholderPage::CPPlaceholderPage(const QString& title, QWidget* parent)
    : CPFormBase(parent), m_title(title), m_label(new QLabel(title, this))
{
    setObjectName(QStringLiteral("CPPlaceholderPage"));
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_label);
}

CPPlaceholderPage::~CPPlaceholderPage() = default;

QString CPPlaceholderPage::GetTitleName()
{
    return m_title;
}
