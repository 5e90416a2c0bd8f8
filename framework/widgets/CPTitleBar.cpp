/*
 * Paints a row of title items and routes receiver, battery and recorder changes to the items that
 * show them. The update methods find their items by type, so a row without such an item is simply
 * left alone. Incoming values become item states, and a repaint is then requested through
 * update(). Painting and hit testing both build their cells from the items' Left() and Width(), so
 * these must be current after a change of width. Presses are tracked from mousePressEvent() to
 * mouseReleaseEvent() by item index.
 */
#include "framework/widgets/CPTitleBar.h"

#include "common/CPPowerManager.h"
#include "common/CPSystemFunc.h"
#include "framework/core/CPAppSettings.h"
#include "framework/core/CPDocument.h"
#include "framework/core/CPMainFrame.h"
#include "framework/core/frameGlobal.h"
#include "framework/widgets/CPBatteryTitleItem.h"
#include "framework/widgets/CPSignalFixTitleItem.h"
#include "framework/widgets/CPSignalTitleItem.h"
#include "gnss/CGPSMan.h"
#include "platform/PowerStatus.h"
#include "platform/ScreenSize.h"

#include <QMouseEvent>
#include <QPainter>
#include <QtDebug>

namespace {

const QColor kBarBackground(0, 0, 0);
const QColor kBarText(244, 177, 28);
// Each paint starts from this size again; drawText() may shrink the font only within one paint.
constexpr int kBarFontPoints = 11;

int barHeight()
{
    return static_cast<int>(frameGlobal::GetResizeY() * 20);
}

// Centred in the cell, never larger than the picture.
void drawPicture(QPainter& painter, const QRect& cell, const QPixmap& picture)
{
    if (picture.isNull())
        return;
    // Width and height are limited separately, so a picture too wide for its cell is squeezed in
    // that direction only. A 60 by 10 picture in a 40 by 20 cell is drawn 40 by 10, 5 pixels below
    // the cell's top.
    const int w = qMin(cell.width(), picture.width());
    const int h = qMin(cell.height(), picture.height());
    const int x =
        cell.width() > picture.width() ? cell.x() + (cell.width() - picture.width()) / 2 : cell.x();
    const int y = cell.height() > picture.height()
                      ? cell.y() + (cell.height() - picture.height()) / 2
                      : cell.y();
    painter.drawPixmap(QRect(x, y, w, h), picture);
}

// Shrinks the painter's font until the text fits the cell (down to 1 point); the painter keeps
// the smaller font for the next cell of the same paint.
void drawText(QPainter& painter, const QRect& cell, const QString& text, bool alignLeft)
{
    QFont font = painter.font();
    // Measured before the font shrinks, so the left-aligned rectangle below is at least as wide as
    // the shrunken text wherever shrinking made it fit.
    const int naturalWidth = QFontMetrics(font).horizontalAdvance(text);
    while (QFontMetrics(font).horizontalAdvance(text) > cell.width() && font.pointSize() >= 2)
        font.setPointSize(font.pointSize() - 1);
    painter.setFont(font);
    if (alignLeft) {
        painter.drawText(QRect(cell.x(), 0, naturalWidth, cell.height()),
                         Qt::AlignLeft | Qt::AlignVCenter, text);
    } else {
        painter.drawText(cell, Qt::AlignRight | Qt::AlignVCenter, text);
    }
}

} // namespace

CPTitleBar::CPTitleBar(QWidget* parent)
    : QWidget(parent), m_defaultItem(QString(), 0, CPTitleItem::ShowText, true,
                                     QStringLiteral("TitleBar Created"), QPixmap())
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    setBaseSize(parent ? parent->geometry().width()
                       : static_cast<int>(frameGlobal::GetResizeX() * 240),
                barHeight());
    QFont barFont = font();
    barFont.setPointSize(kBarFontPoints);
    setFont(barFont);
    // The geometry must be set before the items are given their width, which is read from width()
    // below.
    setGeometry(0, 0, platform::screenSize().width(), barHeight());
    connect(&m_items, &CPTitleItems::ItemValueChanged, this, &CPTitleBar::updatelemma);
    m_items.setItemsWidth(width());
    m_items.AddItem(&m_defaultItem);
}

CPTitleBar::~CPTitleBar() = default;

CPTitleItem* CPTitleBar::GetTitleItem(const QString& name) const
{
    return m_items.GetItem(name);
}

void CPTitleBar::setTitleItems(CPTitleItems items)
{
    m_items = items;
    // The new row may hold receiver items whose repaint requests are not yet connected to the bar.
    UpdateConnections();
}

void CPTitleBar::startHermisphereModule(bool start)
{
    updateRawRecordTitleItem(start ? CPRawRecorderTitleItem::Ready
                                   : CPRawRecorderTitleItem::NotAvailable);
}

void CPTitleBar::UpdateConnections()
{
    for (int i = 0; i < m_items.ItemsCount(); ++i) {
        if (auto* item = qobject_cast<CPSignalTitleItem*>(m_items.GetItem(i)))
            connect(item, &CPSignalTitleItem::NeedUpdate, this, &CPTitleBar::updatelemma);
    }
}

void CPTitleBar::setGPSMan(CGPSMan* man)
{
    // A null manager is stored too; updateSignalTitle() then treats the receiver as closed.
    m_gpsMan = man;
    if (!man)
        return;
    connect(man, &CGPSMan::GPSUpdated, this, &CPTitleBar::updateSignalTitle);
    connect(man, &CGPSMan::GPSStart, this, &CPTitleBar::GpsStarted);
    connect(man, &CGPSMan::GPSStop, this, &CPTitleBar::GpsClosed);
    connect(man, &CGPSMan::GPSFailed, this, &CPTitleBar::GpsClosed);
    // The current fix is fetched at once, so the items need not wait for the next GPSUpdated
    // signal.
    CPGpsInfo current;
    man->GetGPSInfo(current);
    updateSignalTitle(current);
}

void CPTitleBar::setPowerMgr(CPPowerManager* mgr)
{
    m_powerMgr = mgr;
    if (mgr) {
        connect(mgr, &CPPowerManager::BatteryStateChanged, this,
                &CPTitleBar::updateBatteryTitleItem);
    }
    updateBatteryTitleItem();
}

void CPTitleBar::updatelemma()
{
    update();
}

void CPTitleBar::updateSignalTitle(const CPGpsInfo& info)
{
    if (m_gpsMan && m_gpsMan->isRunning()) {
        updateSignalTitleItem(info.nFixMode);
        // Fix mode 1 means no fix, and quality 0 blanks the text even if the fix still carries an
        // older quality. Mode 3 with quality 4 and an error of 0.02 shows the 3D picture and
        // "0.02m Fixed".
        updateSignalFixTitleItem(info.nFixMode == 1 ? 0 : info.nQuality, info.dHError);
    } else {
        updateSignalTitleItem(CPSignalTitleItem::Closed);
        updateSignalFixTitleItem(0, -1.0);
    }
}

void CPTitleBar::GpsStarted()
{
    CPGpsInfo current;
    if (m_gpsMan)
        m_gpsMan->GetGPSInfo(current);
    updateSignalTitleItem(CPSignalTitleItem::NoFix);
    // The negative precision leaves out the metres, so at most the kind of the stored fix is shown
    // while the search begins.
    updateSignalFixTitleItem(current.nQuality, -1.0);
}

void CPTitleBar::GpsClosed()
{
    updateSignalTitleItem(CPSignalTitleItem::Closed);
    updateSignalFixTitleItem(0, -1.0);
}

void CPTitleBar::updateBatteryTitleItem()
{
    for (int i = 0; i < m_items.ItemsCount(); ++i) {
        auto* item = dynamic_cast<CPBatteryTitleItem*>(m_items.GetItem(i));
        if (!item)
            continue;
        const auto state = static_cast<CPBatteryTitleItem::enumbattery>(getPowerStatus());
        // Compared before the setter runs, since afterwards the old state is gone.
        const bool changed = item->Battery() != state;
        item->setBattery(state);
        if (changed)
            update();
    }
}

void CPTitleBar::updateRawRecordTitleItem(CPRawRecorderTitleItem::enumRawRecorder state)
{
    for (int i = 0; i < m_items.ItemsCount(); ++i) {
        auto* item = dynamic_cast<CPRawRecorderTitleItem*>(m_items.GetItem(i));
        if (!item)
            continue;
        const bool changed = item->RawRecorder() != state;
        item->SetRawRecorder(state);
        if (changed)
            update();
        // Only the first recorder item is updated, unlike the battery and signal loops, which go
        // through the whole row.
        return;
    }
}

void CPTitleBar::updateSignalTitleItem(int state)
{
    for (int i = 0; i < m_items.ItemsCount(); ++i) {
        auto* item = qobject_cast<CPSignalTitleItem*>(m_items.GetItem(i));
        if (!item)
            continue;
        const bool changed = item->signal() != state;
        item->setSignal(static_cast<CPSignalTitleItem::enumSignal>(state));
        if (changed)
            update();
    }
}

void CPTitleBar::updateSignalFixTitleItem(int quality, double precision)
{
    for (int i = 0; i < m_items.ItemsCount(); ++i) {
        auto* item = qobject_cast<CPSignalFixTitleItem*>(m_items.GetItem(i));
        if (!item)
            continue;
        // Negative qualities count as no fix. Values above 9 pass through and get no kind name in
        // the item.
        item->setSignal(static_cast<CPSignalFixTitleItem::enumFixQuality>(qMax(0, quality)),
                        precision);
        update();
    }
}

int CPTitleBar::getPowerStatus() const
{
    SYSTEM_POWER_STATUS_EX status{};
    // With no power function, or when the call fails, the battery is shown as full.
    if (!g_SysFunc.m_pGetSystemPowerStatusEx || !g_SysFunc.m_pGetSystemPowerStatusEx(&status, 1))
        return CPBatteryTitleItem::Battery3;
    if (status.ACLineStatus == platform::kAcLineOnline)
        return CPBatteryTitleItem::ExternalPower;
    const int percent = status.BatteryLifePercent;
    qDebug() << "BatteryLifePercent:" << percent;
    // Levels are 81 and up, 51 to 80, 21 to 50, and 0 to 20. Values above 100, such as the 255
    // that Windows reports for an unknown charge, count as full.
    if (percent > 100 || percent >= 81)
        return CPBatteryTitleItem::Battery3;
    if (percent >= 51)
        return CPBatteryTitleItem::Battery2;
    if (percent >= 21)
        return CPBatteryTitleItem::Battery1;
    return CPBatteryTitleItem::Battery0;
}

void CPTitleBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), kBarBackground);
    painter.setPen(kBarText);
    for (int i = 0; i < m_items.ItemsCount(); ++i) {
        const CPTitleItem* item = m_items.GetItem(i);
        const QRect cell(item->Left(), 0, item->Width(), height());
        // A text that stays too wide at the smallest font must not spill into its neighbours.
        painter.setClipRect(cell);
        if (item->ShowStyle() == CPTitleItem::ShowPicture)
            drawPicture(painter, cell, item->Picture());
        else
            drawText(painter, cell, item->ShownString(), item->AlignLeft());
    }
}

int CPTitleBar::ItemAt(const QPoint& point) const
{
    for (int i = 0; i < m_items.ItemsCount(); ++i) {
        const CPTitleItem* item = m_items.GetItem(i);
        if (QRect(item->Left(), 0, item->Width(), height()).contains(point))
            return i;
    }
    // Callers take -1 as a point outside the items.
    return -1;
}

bool CPTitleBar::HasRawRecorder()
{
    // This check also protects the mouse handlers, which use g_MainFrm only after this method has
    // returned true.
    if (!g_MainFrm || !g_MainFrm->GetDoc())
        return false;
    const int type = g_MainFrm->GetDoc()->GetSettings().GetMachineType();
    return type == 2 || type == 3;
}

void CPTitleBar::mousePressEvent(QMouseEvent* event)
{
    const int index = ItemAt(event->position().toPoint());
    if (index < 0)
        return;
    m_pressed = true;
    m_pressedIndex = index;
    // The position in the row is fixed here: the recorder item must be the third one for a press
    // to reach it, although the update itself finds the item by type.
    if (index == 2 && HasRawRecorder()) {
        updateRawRecordTitleItem(g_MainFrm->getRawRecorderState()
                                     ? CPRawRecorderTitleItem::RecordingPressed
                                     : CPRawRecorderTitleItem::ReadyPressed);
    }
}

void CPTitleBar::mouseReleaseEvent(QMouseEvent*)
{
    // The index remembered from the press decides, not the place of the release.
    if (m_pressed && m_pressedIndex == 2 && HasRawRecorder()) {
        // The released picture is set before the signal goes out, so a slot that changes the
        // recorder state has the last word on the picture.
        updateRawRecordTitleItem(g_MainFrm->getRawRecorderState()
                                     ? CPRawRecorderTitleItem::Recording
                                     : CPRawRecorderTitleItem::Ready);
        emit clicked(2);
    }
    m_pressed = false;
    m_pressedIndex = -1;
    update();
}

void CPTitleBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The width goes in first, then the left edges are laid out again; painting and ItemAt()
    // depend on both.
    m_items.setItemsWidth(width());
    m_items.setItemsLeft();
}
