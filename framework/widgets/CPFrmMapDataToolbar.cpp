/*
 * Lays out five picture buttons in a column at fixed positions, styles them through one style
 * sheet and swaps the icons of the three checkable ones by state. A state goes through a static
 * lookup to a resource path and from there to the button, and an empty path means no change.
 */
#include "framework/widgets/CPFrmMapDataToolbar.h"

#include <QCoreApplication>
#include <QEvent>
#include <QIcon>
#include <QPixmap>
#include <QPushButton>

namespace {

const char* const kPointPictures[] = {":/images/map/point.png", ":/images/map/point_run.png",
                                      ":/images/map/point_stop.png"};
const char* const kLinePictures[] = {":/images/map/line.png", ":/images/map/line_run.png",
                                     ":/images/map/line_stop.png"};
const char* const kPolygonPictures[] = {":/images/map/polygon.png", ":/images/map/polygon_run.png",
                                        ":/images/map/polygon_stop.png"};

// The array reference takes tables of exactly three entries, which is what makes the 0..2 check
// enough.
QString pictureOf(const char* const (&pictures)[3], int state)
{
    if (state < 0 || state > 2)
        return {};
    return QString::fromLatin1(pictures[state]);
}

QString buttonStyle(const char* name)
{
    // arg fills every %1 at once, so one name serves both the normal and the pressed rule.
    return QStringLiteral(
               "QPushButton#%1{background-color: rgba(206, 206, 206, 0);"
               "background-image: url(:/images/map/back.png);border: none;}"
               "QPushButton#%1:pressed{background-image: url(:/images/map/back_press.png);}")
        .arg(QLatin1String(name));
}

} // namespace

CPFrmMapDataToolbar::CPFrmMapDataToolbar(QWidget* parent) : QWidget(parent)
{
    // The buttons must exist before the icons are set. The three collect buttons get no icon here
    // and stay bare until their state is first set.
    setupUi();
    m_layoutBtn->setIcon(QIcon(QStringLiteral(":/images/map/layer.png")));
    m_dataBtn->setIcon(QIcon(QStringLiteral(":/images/map/data.png")));
    // The layer picture's size replaces the 26 by 26 of addButton for all five; if the picture
    // could not be loaded, the size would be 0 by 0.
    const QSize iconSize = QPixmap(QStringLiteral(":/images/map/layer.png")).size();
    for (QPushButton* button :
         {m_collectPointBtn, m_collectLineBtn, m_collectPolygonBtn, m_layoutBtn, m_dataBtn})
        button->setIconSize(iconSize);
}

CPFrmMapDataToolbar::~CPFrmMapDataToolbar() = default;

void CPFrmMapDataToolbar::setupUi()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("CPFrmMapDataToolbarClass"));
    resize(82, 244);
    m_collectPointBtn = addButton("collectPointBtn", 3, true);
    m_collectLineBtn = addButton("collectLineBtn", 52, true);
    m_collectPolygonBtn = addButton("collectPolygonBtn", 102, true);
    m_layoutBtn = addButton("layoutBtn", 152, false);
    m_dataBtn = addButton("dataBtn", 202, false);

    // The QWidget rule reaches the buttons too; their own rules select by object name, which is
    // more specific and wins. The names listed below must therefore match those given to
    // addButton.
    QString style = QStringLiteral("#CPFrmMapDataToolbarClass{border-radius: 4px;}"
                                   "QWidget{background-color: rgba(67, 67, 67, 67);}");
    for (const char* name :
         {"collectPointBtn", "collectLineBtn", "collectPolygonBtn", "layoutBtn", "dataBtn"})
        style += buttonStyle(name);
    setStyleSheet(style);
    retranslateUi();
}

// Every button is a child of the tool bar, which deletes it. The lowest, at y 202, ends at 238,
// within the height of 244.
QPushButton* CPFrmMapDataToolbar::addButton(const char* name, int y, bool checkable)
{
    auto* button = new QPushButton(this);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(3, y, 36, 36);
    button->setIconSize(QSize(26, 26));
    button->setCheckable(checkable);
    return button;
}

void CPFrmMapDataToolbar::retranslateUi()
{
    setWindowTitle(QCoreApplication::translate("CPFrmMapDataToolbarClass", "CPFrmMapDataToolbar"));
    for (QPushButton* button :
         {m_collectPointBtn, m_collectLineBtn, m_collectPolygonBtn, m_layoutBtn, m_dataBtn})
        button->setText(QString());
}

void CPFrmMapDataToolbar::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
}

QString CPFrmMapDataToolbar::PointPicture(int state)
{
    return pictureOf(kPointPictures, state);
}

QString CPFrmMapDataToolbar::LinePicture(int state)
{
    return pictureOf(kLinePictures, state);
}

QString CPFrmMapDataToolbar::PolygonPicture(int state)
{
    return pictureOf(kPolygonPictures, state);
}

void CPFrmMapDataToolbar::setStateIcon(QPushButton* button, const QString& picture)
{
    if (!picture.isEmpty())
        button->setIcon(QIcon(picture));
}

void CPFrmMapDataToolbar::SetCollectPtBtnSatus(BtnSatus state)
{
    setStateIcon(m_collectPointBtn, PointPicture(state));
}

void CPFrmMapDataToolbar::SetCollectLnBtnSatus(BtnSatus state)
{
    setStateIcon(m_collectLineBtn, LinePicture(state));
}

void CPFrmMapDataToolbar::SetCollectPolyBtnSatus(BtnSatus state)
{
    setStateIcon(m_collectPolygonBtn, PolygonPicture(state));
}
