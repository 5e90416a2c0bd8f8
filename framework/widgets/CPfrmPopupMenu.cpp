/*
 * Builds a popup of centred entries and fits its list to them. An expanding spacer in the top grid
 * row pushes the list and the fixed strip to the bottom. Adding, clearing, placing and resizing
 * all lead to setMenuListSize, which recomputes the list's height. A click on an entry emits
 * MenuClicked once; the flag that blocks repeats is reset when the menu is shown and set again
 * when it is hidden.
 */
#include "framework/widgets/CPfrmPopupMenu.h"

#include "framework/core/CPMainFrame.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QSpacerItem>

namespace {

constexpr int kStripHeight = 40;
constexpr int kGridHeight = 36;
constexpr int kEntryHeight = 31;
constexpr int kPlaceholders = 5;
// An alpha of 30 out of 255 lets about 88 percent of what lies behind show through.
const QColor kCover(0, 255, 0, 30);

} // namespace

CPfrmPopupMenu::CPfrmPopupMenu(QWidget* parent)
    : CPFormBase(parent), m_grid(new QGridLayout(this)),
      m_spacer(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding)),
      m_list(new QListWidget(this)), m_strip(new QWidget(this))
{
    setObjectName(QStringLiteral("frmPopupMenuClass"));
    resize(278, 298);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    setFormStyleSheet(QStringLiteral(":/STYLE/PopupMenu.qss"));
    setWindowTitle(QCoreApplication::translate("frmPopupMenuClass", "Form"));
    // A window of its own over the page, without a frame of its own.
    setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
    QPalette clear = palette();
    clear.setColor(QPalette::Window, QColor(0, 255, 0, 0));
    setPalette(clear);

    m_grid->setSpacing(0);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->addItem(m_spacer, 0, 0);
    m_grid->addWidget(m_list, 1, 0);
    m_grid->addWidget(m_strip, 2, 0);

    m_list->setObjectName(QStringLiteral("meunListWidget"));
    m_list->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setFrameShadow(QFrame::Plain);
    m_list->setLineWidth(0);
    m_list->setAutoScrollMargin(26);
    m_list->setViewMode(QListView::ListMode);
    m_list->setFlow(QListView::TopToBottom);
    m_list->setMovement(QListView::Static);
    m_list->setLayoutMode(QListView::SinglePass);
    // The row height is fixed with the scale at construction; the width of 0 leaves entries to the
    // list's own width.
    m_list->setGridSize(QSize(0, rowHeight()));
    m_list->setMouseTracking(true);
    // These are ordinary entries: AddMenu appends after them until Clear empties the list.
    for (int i = 0; i < kPlaceholders; ++i)
        m_list->addItem(QCoreApplication::translate("frmPopupMenuClass", "新建项目"));

    m_strip->setObjectName(QStringLiteral("frame"));
    m_strip->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_strip->resize(m_strip->width(), kStripHeight);
    ResizeEx();

    connect(m_list, &QListWidget::itemClicked, this, &CPfrmPopupMenu::MenuActivited);
    connect(m_list, &QListWidget::itemPressed, this, &CPfrmPopupMenu::MenuPressed);
}

CPfrmPopupMenu::~CPfrmPopupMenu() = default;

CPFormBase* CPfrmPopupMenu::CreateObject()
{
    return new CPfrmPopupMenu;
}

int CPfrmPopupMenu::rowHeight() const
{
    // The cast drops the fraction: a scale of 1.3 gives 46, not 46.8.
    return static_cast<int>(GetResizeY() * kGridHeight);
}

void CPfrmPopupMenu::ResizeEx()
{
    const int height = static_cast<int>(kStripHeight * GetResizeY());
    // Equal limits fix the height, and setMenuListSize reads the minimum, which is valid before
    // the layout has run.
    m_strip->setMaximumHeight(height);
    m_strip->setMinimumHeight(height);
}

void CPfrmPopupMenu::AddMenu(const QString& text)
{
    // Passing the list appends the entry and gives the list ownership.
    auto* item = new QListWidgetItem(text, m_list);
    item->setTextAlignment(Qt::AlignCenter);
    // A width of 0 keeps the hint valid (Qt drops an invalid one and lays the entry out at the
    // font's height); the list gives the entry its own width.
    item->setSizeHint(QSize(0, static_cast<int>(GetResizeY() * kEntryHeight)));
    setMenuListSize();
}

void CPfrmPopupMenu::AddMenus(const QString* texts, int count)
{
    // The array must hold at least count texts; a count of 0 or less adds nothing.
    for (int i = 0; i < count; ++i)
        AddMenu(texts[i]);
}

void CPfrmPopupMenu::Clear()
{
    m_list->clear();
    setMenuListSize();
}

void CPfrmPopupMenu::setMenuListSize()
{
    // At scale 1, a menu 400 high leaves 360 above the strip: 5 entries take 180, while 12 would
    // need 432 and are held to 360, so the list scrolls.
    const int room = height() - m_strip->minimumHeight();
    int listHeight = m_list->count() * rowHeight();
    if (listHeight >= room)
        listHeight = room;
    m_list->setMinimumHeight(listHeight);
    m_list->setMaximumHeight(listHeight);
}

void CPfrmPopupMenu::PlaceOverPage()
{
    if (const QWidget* page = parentWidget()) {
        const int screenWidth = g_MainFrm ? g_MainFrm->GetScreenWidth() : 0;
        // Without a main frame, or with a screen width of 0, the page's own width is used.
        setFixedSize(screenWidth > 0 ? screenWidth : page->width(), page->height());
        move(page->mapToGlobal(QPoint(0, 0)));
    }
    // Needed although resizeEvent does the same: a hidden widget gets its resize event when it is
    // shown, and a menu without a parent is not resized here.
    setMenuListSize();
}

void CPfrmPopupMenu::ShowOverPage()
{
    PlaceOverPage();
    show();
    raise();
}

void CPfrmPopupMenu::MenuActivited(QListWidgetItem*)
{
    // Repaints at once, so the chosen entry is drawn before the receivers of MenuClicked run.
    if (m_needProcessEvents)
        m_list->repaint();
    const int row = m_list->currentRow();
    if (row < 0 || row >= m_list->count() || m_choiceMade)
        return;
    // Set before the signal, so a click handled while a receiver is still running cannot report a
    // second choice.
    m_choiceMade = true;
    emit MenuClicked(row);
}

void CPfrmPopupMenu::mousePressEvent(QMouseEvent* event)
{
    // Both the geometry and the position are in the menu's coordinates, as the list is its direct
    // child. A press on the strip, a plain widget that ignores it, also arrives here and hides the
    // menu.
    if (!m_list->geometry().contains(event->position().toPoint()))
        hide();
}

void CPfrmPopupMenu::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), kCover);
}

void CPfrmPopupMenu::showEvent(QShowEvent* event)
{
    m_choiceMade = false;
    m_list->clearSelection();
    // clearSelection leaves the current entry in place; this drops it too, so currentRow starts at
    // -1.
    m_list->selectionModel()->clear();
    CPFormBase::showEvent(event);
}

void CPfrmPopupMenu::hideEvent(QHideEvent* event)
{
    // A click delivered after hiding reports nothing.
    m_choiceMade = true;
    CPFormBase::hideEvent(event);
}

void CPfrmPopupMenu::resizeEvent(QResizeEvent* event)
{
    // The list is fitted to the size the page gives the menu.
    setMenuListSize();
    CPFormBase::resizeEvent(event);
}
