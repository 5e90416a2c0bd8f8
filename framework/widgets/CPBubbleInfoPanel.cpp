#include "framework/widgets/CPBubbleInfoPanel.h"

#include <QLabel>
#include <QVBoxLayout>

CPBubbleInfoPanel::CPBubbleInfoPanel(QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags), m_label(new QLabel(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(m_label);
}

void CPBubbleInfoPanel::SetInfoList(const QList<CPMapUserLayer::FindResult>& results)
{
    m_label->setText(results.isEmpty() ? QString() : results.first().name);
}

QString CPBubbleInfoPanel::ShownText() const
{
    return m_label->text();
}

void CPBubbleInfoPanel::SetPointPos(int x, int y)
{
    move(x - width() / 2, y - height());
}
