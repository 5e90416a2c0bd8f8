/*
 * Builds a transparent panel with two picture buttons at fixed places and hands the buttons out,
 * leaving their clicks to be connected by whoever fetches them.
 */
#include "framework/widgets/CPMapControlsPanel.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPushButton>

CPMapControlsPanel::CPMapControlsPanel(QWidget* parent) : QWidget(parent)
{
    setupUi();
}

CPMapControlsPanel::~CPMapControlsPanel() = default;

void CPMapControlsPanel::setupUi()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("CPMapControlsPanel"));
    resize(80, 105);
    setStyleSheet(QStringLiteral("background-color: rgba(255, 255, 255, 0);\n"));
    m_zoomIn = addButton("zoomInButton", 10, QStringLiteral("zoomIn"));
    m_zoomOut = addButton("zoomOutButton", 60, QStringLiteral("zoomOut"));
    // Sets texts on both buttons, so they have to exist by now.
    retranslateUi();
}

QPushButton* CPMapControlsPanel::addButton(const char* name, int y, const QString& picture)
{
    auto* button = new QPushButton(this);
    button->setObjectName(QLatin1String(name));
    // With y at 10 and 60, the 38 pixel buttons leave a gap of 12 and end at 98, inside the
    // panel's 105.
    button->setGeometry(10, y, 38, 38);
    QFont font;
    font.setPointSize(18);
    font.setBold(true);
    font.setWeight(QFont::Bold);
    button->setFont(font);
    // The one argument fills both %1 places: zoomIn gives zoomIn.png at rest and zoomIn_active.png
    // while pressed.
    button->setStyleSheet(
        QStringLiteral("QPushButton{background-color: rgba(255, 255, 255, 0);"
                       "background-image: url(:/images/map/%1.png);"
                       "border-width:0px;border-style:none;}"
                       "QPushButton:pressed{background-image: url(:/images/map/%1_active.png);}")
            .arg(picture));
    return button;
}

void CPMapControlsPanel::retranslateUi()
{
    setWindowTitle(QCoreApplication::translate("CPMapControlsPanel", "Form"));
    m_zoomIn->setText(QString());
    m_zoomOut->setText(QString());
}

void CPMapControlsPanel::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Qt sends this event when a translator is installed or removed.
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
}
