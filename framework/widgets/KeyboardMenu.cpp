/*
 * Lays a list of choices above a free strip at the bottom of the widget and reports a clicked row.
 * Showing the menu arms it for one choice; the choice or hiding disarms it. The list is refitted
 * when entries or the widget's size change.
 */
#include "framework/widgets/KeyboardMenu.h"

#include "framework/core/frameGlobal.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

int entryHeight()
{
    return int(frameGlobal::GetResizeY() * 36);
}

int stripHeight()
{
    return int(frameGlobal::GetResizeY() * 40);
}

} // namespace

KeyboardMenu::KeyboardMenu(QWidget* parent) : QWidget(parent), m_list(new QListWidget(this))
{
    // fitList counts the rows' heights alone, so a frame would take room from the last row.
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(m_list, &QListWidget::itemClicked, this, &KeyboardMenu::MenuActivited);
    hide();
}

KeyboardMenu::~KeyboardMenu() = default;

void KeyboardMenu::Clear()
{
    m_list->clear();
    fitList();
}

void KeyboardMenu::AddMenu(const QString& text)
{
    auto* item = new QListWidgetItem(text, m_list);
    item->setTextAlignment(Qt::AlignCenter);
    item->setSizeHint(QSize(0, entryHeight()));
    fitList();
}

void KeyboardMenu::fitList()
{
    // With a vertical scale of 1 and a height of 400, the room is 360; 7 entries take 252 and
    // start at y = 108. More than 10 entries fill the room and scroll.
    const int room = qMax(0, height() - stripHeight());
    const int listHeight = qMin(int(m_list->count()) * entryHeight(), room);
    m_list->setGeometry(0, room - listHeight, width(), listHeight);
}

void KeyboardMenu::MenuActivited(QListWidgetItem*)
{
    if (m_needProcessEvents)
        m_list->repaint();
    const int row = m_list->currentRow();
    if (row < 0 || row >= m_list->count() || m_choiceMade)
        return;
    // Set before the signal, so a click handled while the receiver runs cannot report a second
    // row.
    m_choiceMade = true;
    emit MenuClicked(row);
}

void KeyboardMenu::mousePressEvent(QMouseEvent* event)
{
    if (!m_list->geometry().contains(event->position().toPoint()))
        hide();
}

void KeyboardMenu::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 255, 0, 30));
}

void KeyboardMenu::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_choiceMade = false;
    m_list->clearSelection();
    // Without a current item the row is -1, so a choice left from the last showing is not taken
    // for a new one.
    m_list->setCurrentItem(nullptr);
    raise();
}

void KeyboardMenu::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_choiceMade = true;
}

void KeyboardMenu::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitList();
}
