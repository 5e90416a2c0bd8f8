/*
 * Shows a title above a value in one box and lets the user pick the quantity from a popup list.
 * Rows are first collected in m_titles and m_rowTypes; the list widget is made from them when it
 * is first needed, so they have to be added before that. Choosing a row changes the title, reports
 * it through typeChanged and hides the list by way of m_hideTimer, which focus loss uses as well.
 */
#include "framework/widgets/CPMapInfoWidget.h"

#include "framework/core/frameGlobal.h"
#include "framework/widgets/FlickCharm.h"
#include "framework/widgets/MapPopupList.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const char* const kBoxStyle =
    "QPushButton{border-radius: 6; border-style: outset; border-width: 1px;"
    "border-color: rgba(91, 91, 91, 220); background-color: rgba(200, 200, 200, 220);}"
    "QPushButton:pressed{border-style: inset;}";

} // namespace

CPMapInfoWidget::CPMapInfoWidget(QWidget* parent, QWidget* listParent)
    : QWidget(parent), m_button(new QPushButton(this)), m_titleLabel(new QLabel(m_button)),
      m_valueLabel(new QLabel(m_button)), m_flickCharm(new FlickCharm(this)),
      m_listParent(listParent ? listParent : qobject_cast<QWidget*>(this->parent()))
{
    const float rx = frameGlobal::GetResizeX();
    const float ry = frameGlobal::GetResizeY();
    setStyleSheet(QLatin1String(kBoxStyle));
    resize(static_cast<int>(60 * rx), static_cast<int>(44 * ry));
    setContentsMargins(0, 0, 0, 0);

    auto* boxLayout = new QHBoxLayout(this);
    boxLayout->setSpacing(0);
    boxLayout->setContentsMargins(0, 0, 0, 0);
    m_button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_button->setContentsMargins(0, 0, 0, 0);
    boxLayout->addWidget(m_button);

    auto* labels = new QVBoxLayout(m_button);
    labels->setSpacing(0);
    labels->setContentsMargins(1, 1, 1, 1);
    labels->addWidget(m_titleLabel);
    labels->addWidget(m_valueLabel);

    QFont font(QStringLiteral("Hei"));
    font.setPixelSize(static_cast<int>(12 * rx));
    m_titleLabel->setFont(font);
    // The unshrunk fonts are kept so that OnTypeChanged can undo what ResetFont did to the labels.
    m_baseTitleFont = font;
    m_baseValueFont = font;
    m_baseValueFont.setPixelSize(static_cast<int>(14 * rx));
    m_valueLabel->setFont(m_baseValueFont);
    m_valueLabel->setText(QStringLiteral("val"));

    connect(m_button, &QPushButton::clicked, this, &CPMapInfoWidget::OnClicked);
    connect(&m_hideTimer, &QTimer::timeout, this, &CPMapInfoWidget::DelayHideListView);
}

CPMapInfoWidget::~CPMapInfoWidget() = default;

void CPMapInfoWidget::InfoWidgetCreate(QWidget* listParent)
{
    if (listParent)
        m_listParent = listParent;
    buildTypeList();
}

void CPMapInfoWidget::buildTypeList()
{
    // The list is filled once, at this moment; later AddItem calls reach m_titles but not the
    // list.
    if (m_typeList)
        return;
    const float rx = frameGlobal::GetResizeX();
    const float ry = frameGlobal::GetResizeY();
    m_typeList = MapPopupList::create(this, m_flickCharm);
    m_typeList->addItems(m_titles);
    m_typeList->resize(static_cast<int>(150 * rx), static_cast<int>(100 * ry));
    connect(m_typeList, &QListWidget::itemActivated, this, &CPMapInfoWidget::OnTypeChanged);
}

int CPMapInfoWidget::AddItems(enumShowInfoCtrlType type)
{
    // This overload replaces the collected rows, while the one taking a vector appends to them.
    m_titles.clear();
    m_rowTypes.clear();
    for (const infoStuct& item : CPRlTimeParamCalc::GetinfoStructs(type))
        AddItem(item);
    return 1;
}

int CPMapInfoWidget::AddItems(const std::vector<infoStuct>& items)
{
    for (const infoStuct& item : items)
        AddItem(item);
    return 1;
}

int CPMapInfoWidget::AddItem(const QString& title, int type)
{
    m_titles.append(title);
    // Rows count from 0 in the order of m_titles, which is also the order in which buildTypeList
    // fills the list, so the third title gets key 2 and matches list row 2.
    const int row = static_cast<int>(m_titles.size()) - 1;
    m_rowTypes.insert(row, type);
    return row;
}

int CPMapInfoWidget::AddItem(const infoStuct& item)
{
    return AddItem(item.title, item.type);
}

void CPMapInfoWidget::SetTitle(const QString& title, bool fitFont)
{
    m_titleLabel->setText(title);
    if (fitFont)
        ResetFont(true, title);
}

void CPMapInfoWidget::SetValue(const QString& value, bool fitFont)
{
    m_valueLabel->setText(value);
    if (fitFont)
        ResetFont(false, value);
}

QString CPMapInfoWidget::GetTitle() const
{
    return m_titleLabel->text();
}

QString CPMapInfoWidget::GetValue() const
{
    return m_valueLabel->text();
}

void CPMapInfoWidget::SetTitleFont(const QFont& font)
{
    m_titleLabel->setFont(font);
}

void CPMapInfoWidget::SetValueFont(const QFont& font)
{
    m_valueLabel->setFont(font);
}

QFont CPMapInfoWidget::GetTitleFont() const
{
    return m_titleLabel->font();
}

QFont CPMapInfoWidget::GetValueFont() const
{
    return m_valueLabel->font();
}

void CPMapInfoWidget::ResetFont(bool title, const QString& value)
{
    QLabel* label = title ? m_titleLabel : m_valueLabel;
    QFont font = label->font();
    const int width = label->width();
    if (QFontMetrics(font).horizontalAdvance(value) <= width || font.pixelSize() < 2)
        return;
    // Goes down one pixel at a time, 14, 13, 12, until the text fits or the size is 1. Sizes are
    // not raised again here, so a short text after a long one keeps the small font.
    while (font.pixelSize() > 1) {
        font.setPixelSize(font.pixelSize() - 1);
        if (QFontMetrics(font).horizontalAdvance(value) <= width)
            break;
    }
    label->setFont(font);
}

int CPMapInfoWidget::GetCurrentIndex() const
{
    return m_typeList ? m_typeList->currentRow() : -1;
}

void CPMapInfoWidget::setCurrentIndex(int row)
{
    if (!m_typeList)
        return;
    // A row outside the list selects row 0; setCurrentType comes here with -1 for an unknown type
    // and so ends on the first row too.
    if (row < 0 || row >= m_typeList->count())
        row = 0;
    m_typeList->setCurrentRow(row);
}

int CPMapInfoWidget::GetCurrentType() const
{
    return GetItemType(GetCurrentIndex());
}

void CPMapInfoWidget::setCurrentType(int type)
{
    setCurrentIndex(GetItemIndex(type));
}

int CPMapInfoWidget::GetItemType(int row) const
{
    // Gives 0 for a row without a type, including the -1 that GetCurrentIndex returns when there
    // is no list or no current row.
    return m_rowTypes.value(row, 0);
}

int CPMapInfoWidget::GetItemIndex(int type) const
{
    for (auto it = m_rowTypes.cbegin(); it != m_rowTypes.cend(); ++it) {
        if (it.value() == type)
            return it.key();
    }
    return -1;
}

QString CPMapInfoWidget::GetCurrentDataString() const
{
    const QListWidgetItem* item = m_typeList ? m_typeList->currentItem() : nullptr;
    return item ? item->text() : QString();
}

void CPMapInfoWidget::SetItemText(int row, const QString& text)
{
    buildTypeList();
    if (QListWidgetItem* item = m_typeList->item(row))
        item->setText(text);
}

void CPMapInfoWidget::Update(const QStringList& titles)
{
    if (!m_typeList)
        return;
    // The shorter side decides: with five rows and three titles, rows 0 to 2 change. m_titles
    // keeps its old texts.
    const int rows = std::min(m_typeList->count(), static_cast<int>(titles.size()));
    for (int row = 0; row < rows; ++row)
        m_typeList->item(row)->setText(titles.at(row));
}

void CPMapInfoWidget::Update(enumShowInfoCtrlType type)
{
    Update(CPRlTimeParamCalc::GetInfoTitleList(type));
}

void CPMapInfoWidget::UpdateCoordText()
{
    const int longitudeRow = GetItemIndex(InfoLongitude);
    if (longitudeRow >= 0)
        SetItemText(longitudeRow, CPRlTimeParamCalc::GetCoordString(false));
    const int latitudeRow = GetItemIndex(InfoLatitude);
    if (latitudeRow >= 0)
        SetItemText(latitudeRow, CPRlTimeParamCalc::GetCoordString(true));
}

void CPMapInfoWidget::OnClicked()
{
    buildTypeList();
    if (m_typeList->isVisible()) {
        hideList();
    } else {
        const float rx = frameGlobal::GetResizeX();
        const float ry = frameGlobal::GetResizeY();
        // A plain child of the list parent from here on, placed in its coordinates.
        m_typeList->setParent(m_listParent);
        const int height = MapPopupList::height(*m_typeList, 3, static_cast<int>(200 * ry));
        int width = static_cast<int>(50 * rx);
        if (this->width() > static_cast<int>(50 * ry))
            width = this->width();
        // These are coordinates of this widget's parent, while the list is moved in those of
        // m_listParent, so the placement relies on both having the same origin.
        const QRect box = geometry();
        // With ry 1 the limit is 160. A box at y 10 that is 44 high ends at 54, where its list
        // starts; one at y 200 ends at 244, so a list 66 high starts at 134. QRect::bottom() is
        // the last row inside the box, hence the + 1.
        const int half = static_cast<int>(320 * ry) / 2;
        // Boxes in the lower half open their list above themselves.
        const QPoint topLeft = box.bottom() + 1 >= half ? box.topLeft() - QPoint(0, height)
                                                        : QPoint(box.left(), box.bottom() + 1);
        m_typeList->resize(width, height);
        m_typeList->move(topLeft);
        // setParent() hides a widget, so show() has to come after it; raise() then puts the list
        // above its siblings.
        m_typeList->show();
        m_typeList->raise();
        emit showListView();
        m_typeList->setFocus();
    }
    repaint();
}

void CPMapInfoWidget::hideList()
{
    m_typeList->hide();
    emit hideListView();
}

void CPMapInfoWidget::OnTypeChanged(QListWidgetItem* item)
{
    if (!item)
        return;
    m_titleLabel->setText(item->text());
    // The base fonts undo any shrinking done for the previous title and value, and also replace
    // fonts set through SetTitleFont or SetValueFont.
    m_titleLabel->setFont(m_baseTitleFont);
    m_valueLabel->setFont(m_baseValueFont);
    m_typeList->repaint();
    emit typeChanged(this);
    // Fires once control is back in the event loop, so the list is not hidden while it is still
    // delivering its own signal.
    m_hideTimer.start(0);
}

void CPMapInfoWidget::OnTypePressed(QListWidgetItem*)
{
    m_typeList->repaint();
}

void CPMapInfoWidget::DelayHideListView()
{
    m_typeList->hide();
    emit hideListView();
    // QTimer repeats by default, so without this the list would be hidden over and over. Coming
    // last, it also cancels a start made by a focus change during the hiding.
    m_hideTimer.stop();
}

bool CPMapInfoWidget::eventFilter(QObject* watched, QEvent* event)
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
    return false;
}

void CPMapInfoWidget::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    // The list may not have been built yet, and the visibility test keeps hideListView from being
    // sent for a list that is already closed.
    if (m_typeList && m_typeList->isVisible())
        hideList();
}
