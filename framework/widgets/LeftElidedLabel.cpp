/*
 * Keeps the full lead and tail and rebuilds the shown text from them on each resize, so a widened
 * label regains what was cut.
 */
#include "framework/widgets/LeftElidedLabel.h"

#include <algorithm>

LeftElidedLabel::LeftElidedLabel(QWidget* parent) : QLabel(parent)
{
    // The text follows the width, never the other way round.
    setSizePolicy(QSizePolicy::Ignored, sizePolicy().verticalPolicy());
}

void LeftElidedLabel::setElidedText(const QString& lead, const QString& tail)
{
    m_lead = lead;
    m_tail = tail;
    showFitting();
}

void LeftElidedLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    showFitting();
}

void LeftElidedLabel::showFitting()
{
    const QFontMetrics metrics = fontMetrics();
    // With 200 pixels inside, no margin and a lead of 50, the tail gets 150. A lead wider than the
    // label leaves it 0.
    const int room =
        std::max(0, contentsRect().width() - 2 * margin() - metrics.horizontalAdvance(m_lead));
    setText(m_lead + metrics.elidedText(m_tail, Qt::ElideLeft, room));
}
