/*
 * Draws a speech bubble above a given point, showing the name of one find result and offering the
 * whole set in a popup list. SetInfoList stores the results, shows the first and refills the list;
 * SetPointPos places the bubble by its current size. Activating a list row changes the label and
 * m_selectedRow, and the info button emits that row as MoreInfoClicked. The list is not closed at
 * once on a choice or on its own loss of focus: both start m_hideTimer, whose handler hides it. A
 * press on the body hides the bubble itself.
 */
#include "framework/widgets/CPBubbleInfoPanel.h"

#include "framework/core/frameGlobal.h"
#include "framework/widgets/FlickCharm.h"
#include "framework/widgets/MapPopupList.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QListView>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

#include <algorithm>

namespace {

// Presses in this many pixels at the right of the body belong to the info button's column.
constexpr int kInfoColumn = 25;

QString buttonStyle(const char* picture, const char* pressed)
{
    return QStringLiteral("QPushButton{border: none; background-color: rgba(0, 0, 0, 0);"
                          "background-image: url(%1);}"
                          "QPushButton:pressed{background-image: url(%2);}")
        .arg(QLatin1String(picture), QLatin1String(pressed));
}

} // namespace

CPBubbleInfoPanel::CPBubbleInfoPanel(QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags), m_nameLabel(new QLabel(this)), m_infoButton(new QPushButton(this)),
      m_moreButton(new QPushButton(this)), m_flickCharm(new FlickCharm(this))
{
    const float rx = frameGlobal::GetResizeX();
    const float ry = frameGlobal::GetResizeY();
    m_nameLabel->setStyleSheet(QStringLiteral("QLabel{color:white;}"));
    m_nameLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    for (QPushButton* button : {m_infoButton, m_moreButton}) {
        button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        button->setFixedSize(static_cast<int>(20 * rx), static_cast<int>(20 * ry));
    }
    m_moreButton->setStyleSheet(
        buttonStyle(":/images/common/more_info.png", ":/images/common/more_info_small.png"));
    m_infoButton->setStyleSheet(
        buttonStyle(":/images/common/info_button.png", ":/images/common/info_button_active.png"));

    auto* layout = new QHBoxLayout(this);
    layout->setSpacing(1);
    // The bottom margin leaves room for the pointer.
    layout->setContentsMargins(3, 1, 4, 12);
    layout->addWidget(m_moreButton);
    layout->addWidget(m_nameLabel);
    layout->addWidget(m_infoButton);

    connect(m_infoButton, &QPushButton::clicked, this, &CPBubbleInfoPanel::InfoBtnClicked);
    connect(m_moreButton, &QPushButton::clicked, this, &CPBubbleInfoPanel::MoreListBtnClicked);
    connect(&m_hideTimer, &QTimer::timeout, this, &CPBubbleInfoPanel::DelayHideListView);
}

CPBubbleInfoPanel::~CPBubbleInfoPanel() = default;

void CPBubbleInfoPanel::SetInfoList(const QList<CPMapUserLayer::FindResult>& results)
{
    m_results = results;
    // Keeps the row in step with the label, which starts at the first result.
    m_selectedRow = 0;
    if (!results.isEmpty())
        m_nameLabel->setText(results.first().name);
    m_names.clear();
    for (const CPMapUserLayer::FindResult& result : results)
        m_names.append(result.name);
    buildNamesList();
    // buildNamesList has made the list if there was none, so no null check is needed.
    m_namesList->hide();
}

QString CPBubbleInfoPanel::ShownText() const
{
    return m_nameLabel->text();
}

void CPBubbleInfoPanel::SetPointPos(int x, int y)
{
    // (x, y) is where the pointer's tip goes, in the parent's coordinates: a 120 by 40 panel for
    // (200, 100) moves to (140, 60).
    move(static_cast<int>(x - width() * 0.5), y - height());
}

void CPBubbleInfoPanel::buildNamesList()
{
    const float rx = frameGlobal::GetResizeX();
    const float ry = frameGlobal::GetResizeY();
    // The list is made and connected once and then reused; connecting it again would run each slot
    // twice per signal.
    if (!m_namesList) {
        m_namesList = MapPopupList::create(this, m_flickCharm);
        connect(m_namesList, &QListWidget::itemActivated, this, &CPBubbleInfoPanel::OnListPressed);
        connect(m_namesList, &QListWidget::clicked, this, &CPBubbleInfoPanel::OnListClicked);
    }
    m_namesList->clear();
    m_namesList->addItems(m_names);
    m_namesList->resize(static_cast<int>(150 * rx), static_cast<int>(50 * ry));
}

void CPBubbleInfoPanel::MoreListBtnClicked()
{
    // The button can be pressed before SetInfoList has ever run.
    if (!m_namesList)
        buildNamesList();
    if (m_namesList->isVisible()) {
        m_namesList->hide();
    } else {
        const float rx = frameGlobal::GetResizeX();
        const float ry = frameGlobal::GetResizeY();
        const int height = MapPopupList::height(*m_namesList, 2, static_cast<int>(160 * ry));
        // As wide as the panel, but at least 50 design units.
        const int width = std::max(static_cast<int>(50 * rx), this->width());
        // The list is a window of its own: place it on the screen over the panel.
        const QPoint topLeft = parentWidget() ? parentWidget()->mapToGlobal(pos()) : pos();
        m_namesList->resize(width, height);
        // Half the list stands above the panel's top edge: a height of 80 starts it 40 pixels
        // higher.
        m_namesList->move(topLeft - QPoint(0, height / 2));
        m_namesList->show();
        m_namesList->setFocus();
    }
    repaint();
}

void CPBubbleInfoPanel::OnListPressed(QListWidgetItem* item)
{
    if (!item)
        return;
    m_nameLabel->setText(item->text());
    // A row chosen by keyboard never passes through clicked: keep name and row together.
    m_selectedRow = m_namesList->row(item);
    // Hides 5 ms later from the event loop, after the list has finished handling the activation; a
    // second start restarts the wait.
    m_hideTimer.start(5);
}

void CPBubbleInfoPanel::OnListClicked(const QModelIndex& index)
{
    m_selectedRow = index.row();
}

void CPBubbleInfoPanel::InfoBtnClicked()
{
    // The receiver checks the row against the results it holds.
    emit MoreInfoClicked(m_selectedRow);
}

void CPBubbleInfoPanel::DelayHideListView()
{
    if (m_namesList)
        m_namesList->hide();
    // QTimer repeats by default; stopping it here makes each start hide the list once.
    m_hideTimer.stop();
}

bool CPBubbleInfoPanel::eventFilter(QObject* watched, QEvent* event)
{
    auto* list = qobject_cast<QListView*>(watched);
    if (!list)
        return false;
    if (event->type() == QEvent::FocusOut) {
        if (focusWidget() != this)
            m_hideTimer.start(5);
    } else if (event->type() == QEvent::MouseButtonPress) {
        list->repaint();
    }
    // False in every case: the filter just watches, and the list still gets the event.
    return false;
}

void CPBubbleInfoPanel::mousePressEvent(QMouseEvent* event)
{
    // In a panel 200 pixels wide, columns 0 to 174 close the bubble; presses further right or in
    // the pointer strip go to the base class.
    const QRect body = rect().adjusted(0, 0, -kInfoColumn, -kPointerHeight);
    if (body.contains(event->position().toPoint())) {
        event->accept();
        hide();
        return;
    }
    QWidget::mousePressEvent(event);
}

void CPBubbleInfoPanel::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    if (m_namesList && m_namesList->isVisible())
        m_namesList->hide();
}

void CPBubbleInfoPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setClipRect(rect());
    const QRectF body = QRectF(rect()).adjusted(0, 0, 0, -kPointerHeight);
    // Ends one pointer height above the body's lower edge; below that the gradient stays at
    // m_fillColour, the pointer's own colour, so the two join without a step.
    QLinearGradient gradient(0, 0, 0, body.height() - kPointerHeight);
    gradient.setColorAt(0, QColor(120, 120, 120, 200));
    gradient.setColorAt(1, m_fillColour);
    painter.setPen(m_outlineColour);
    painter.setBrush(gradient);
    painter.drawRoundedRect(body, 5, 5, Qt::AbsoluteSize);

    const float left = static_cast<float>(body.x() + body.width() * 0.5 - kPointerWidth * 0.5);
    const float base = static_cast<float>(body.y() + body.height());
    // With a body 200 wide, the tip is at x 100 and on the widget's bottom edge, the spot that
    // SetPointPos puts on the point.
    const QPointF pointer[3] = {
        QPointF(left, base),
        QPointF(static_cast<float>(body.x() + (body.width() + kPointerWidth) * 0.5), base),
        QPointF(left + kPointerWidth * 0.5f, base + kPointerHeight)};
    painter.setBrush(m_fillColour);
    painter.drawPolygon(pointer, 3, Qt::OddEvenFill);
}
