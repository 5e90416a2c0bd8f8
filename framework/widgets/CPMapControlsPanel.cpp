#include "framework/widgets/CPMapControlsPanel.h"

#include <QPushButton>

CPMapControlsPanel::CPMapControlsPanel(QWidget* parent)
    : QWidget(parent), m_zoomIn(new QPushButton(QStringLiteral("+"), this)),
      m_zoomOut(new QPushButton(QStringLiteral("-"), this))
{
    resize(40, 80);
    m_zoomIn->setGeometry(1, 1, 38, 38);
    m_zoomOut->setGeometry(1, 41, 38, 38);
}
