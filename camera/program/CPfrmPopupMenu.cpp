/*
 * Builds a translucent overlay whose list sits at the top, as tall as its rows need, above a strip
 * of fixed height. setItems() fills the list and fitList() sizes it, again on each show and resize
 * because the room depends on the widget's height. Showing the widget arms it for one MenuClicked;
 * the owner does the hiding after a click.
 */
#include "camera/program/CPfrmPopupMenu.h"

#include <QFile>
#include <QFrame>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

constexpr int kItemHeight = 31;
constexpr int kBottomHeight = 40;
const QColor kFill(0, 255, 0, 30);

QString readStyleSheet(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

CPfrmPopupMenu::CPfrmPopupMenu(float scaleY, QWidget* parent) : QWidget(parent), m_scaleY(scaleY)
{
    setObjectName(QStringLiteral("frmPopupMenuClass"));
    setStyleSheet(readStyleSheet(QStringLiteral(":/camera/PopupMenu.qss")));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("meunListWidget"));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->verticalScrollBar()->setStyleSheet(
        QStringLiteral("QScrollBar:vertical { width: 30px; }"));
    layout->addWidget(m_list, 0, Qt::AlignTop);
    layout->addStretch(1);
    m_bottom = new QFrame(this);
    m_bottom->setFixedHeight(kBottomHeight);
    layout->addWidget(m_bottom);
    connect(m_list, &QListWidget::itemPressed, this, &CPfrmPopupMenu::MenuPressed);
    connect(m_list, &QListWidget::itemClicked, this, &CPfrmPopupMenu::MenuActivited);
}

void CPfrmPopupMenu::setItems(const QStringList& texts)
{
    m_list->clear();
    const int height = qRound(kItemHeight * m_scaleY);
    for (const QString& text : texts) {
        auto* item = new QListWidgetItem(text, m_list);
        item->setTextAlignment(Qt::AlignCenter);
        item->setSizeHint(QSize(0, height));
    }
    fitList();
}

void CPfrmPopupMenu::fitList()
{
    // Must give the same row height as setItems(). At scale 2 a row is 62 high; in a widget 640
    // high the room is 600, so 5 rows take 310, while 12 rows would need 744, are held to 600 and
    // scroll.
    const int rowHeight = qRound(kItemHeight * m_scaleY);
    const int room = qMax(0, height() - kBottomHeight);
    m_list->setFixedHeight(qMin(rowHeight * m_list->count(), room));
}

void CPfrmPopupMenu::MenuActivated() {}

void CPfrmPopupMenu::MenuPressed(QListWidgetItem*) {}

void CPfrmPopupMenu::MenuActivited(QListWidgetItem*)
{
    if (!m_armed)
        return;
    // Disarmed before the signal goes out, so a second click during a slow handler's showing
    // reports nothing; showEvent() arms it again.
    m_armed = false;
    emit MenuClicked(m_list->currentRow());
}

void CPfrmPopupMenu::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_list->clearSelection();
    m_armed = true;
    fitList();
}

void CPfrmPopupMenu::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), kFill);
}

void CPfrmPopupMenu::mousePressEvent(QMouseEvent* event)
{
    if (!m_list->geometry().contains(event->position().toPoint()))
        hide();
}

void CPfrmPopupMenu::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitList();
}
