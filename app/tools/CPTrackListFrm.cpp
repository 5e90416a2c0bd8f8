/*
 * Fills the track list page, turns the chosen row into a selection that the track data page can
 * read, and keeps the list in step when that track is deleted or renamed. ShowTrackList builds the
 * m_entries records and the visible rows together, so one row number serves both. ShowSelectedData
 * remembers that row, copies its record into the static hand-over fields and only then switches
 * page. The two signalTrack slots work on the remembered row, so they have an effect only after a
 * row has been chosen.
 */
#include "app/tools/CPTrackListFrm.h"

#include "common/CPSound.h"
#include "framework/core/CPMainFrame.h"
#include "framework/widgets/FlickCharm.h"
#include "platform/Text.h"
#include "tracks/TrackMan.h"

#include <QGridLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpacerItem>

namespace {

constexpr int kTrackDataPage = 217;

} // namespace

// These statics are the one copy shared by every class derived from CPTrackDataWords, which is how
// the choice made here reaches the track data page without a call between the two.
int CPTrackDataWords::g_selTrackNo = 0;
QString CPTrackDataWords::g_selTrackName;

CPTrackListFrm::CPTrackListFrm(QWidget* parent)
    : CPFormBase(parent), m_label(new QLabel(this)), m_list(new QListWidget(this)),
      m_returnBtn(new QPushButton(this)), m_flick(new FlickCharm(this))
{
    setObjectName(QStringLiteral("frmTrackManager"));
    setFormStyleSheet(QStringLiteral(":/STYLE/TrackDataList.qss"));
    const float rx = GetResizeX();
    const float ry = GetResizeY();
    // The page is designed as 240 by 300 and scaled by the screen factors; with both at 2 it
    // becomes 480 by 600.
    setFixedSize(static_cast<int>(240 * rx), static_cast<int>(300 * ry));

    m_label->setObjectName(QStringLiteral("label"));
    m_label->setMinimumSize(static_cast<int>(236 * rx), static_cast<int>(23 * ry));
    m_label->setMaximumWidth(static_cast<int>(236 * rx));
    QFont font = m_label->font();
    font.setPointSize(14);
    font.setBold(false);
    m_label->setFont(font);
    m_label->setAlignment(Qt::AlignCenter);

    m_list->setObjectName(QStringLiteral("dataListTreeW"));
    m_list->setAlternatingRowColors(true);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_flick->activateOn(m_list);

    m_returnBtn->setObjectName(QStringLiteral("returnpushBtn"));
    m_returnBtn->setFlat(true);
    m_returnBtn->setFixedSize(static_cast<int>(41 * rx), static_cast<int>(41 * ry));

    auto* outer = new QGridLayout(this);
    outer->setSpacing(3);
    outer->setContentsMargins(3, 3, 3, 3);
    auto* inner = new QGridLayout();
    inner->setHorizontalSpacing(0);
    inner->setVerticalSpacing(2);
    inner->addWidget(m_label, 0, 0, 1, 2);
    inner->addWidget(m_list, 1, 0, 1, 2);
    inner->addWidget(m_returnBtn, 2, 0);
    // The expanding spacer takes the spare width and keeps the return button at the left edge.
    inner->addItem(new QSpacerItem(158, 13, QSizePolicy::Expanding, QSizePolicy::Minimum), 2, 1);
    outer->addLayout(inner, 0, 0);

    connect(m_returnBtn, &QPushButton::clicked, this, &CPTrackListFrm::GoBack);
    connect(m_list, &QListWidget::itemActivated, this, &CPTrackListFrm::ShowSelectedData);
    connect(m_list, &QListWidget::pressed, this, &CPTrackListFrm::OnPressData);
    retranslateUi();
}

CPTrackListFrm::~CPTrackListFrm() = default;

QString CPTrackListFrm::GetTitleName()
{
    return tr("Track Manager");
}

void CPTrackListFrm::retranslateUi()
{
    setWindowTitle(QStringLiteral("frmTrackManager"));
    m_label->setText(tr("航迹列表"));
    m_returnBtn->setText(QString());
}

void CPTrackListFrm::slotBeforeShow()
{
    retranslateUi();
    UpdateTitleBarPageName();
}

void CPTrackListFrm::slotFinishShow()
{
    ShowTrackList();
}

// Rebuilds records and rows from scratch. The temporary track comes first with value 0, so a
// stored track's value is its manager index plus one.
void CPTrackListFrm::ShowTrackList()
{
    m_entries.clear();
    QStringList names;
    m_entries.push_back({0, tr("Temp Track")});
    names << m_entries.back().name;
    CTrackMan* manager = CTrackMan::Instance();
    const unsigned long count = manager->GetCnt();
    for (unsigned long i = 0; i < count; ++i) {
        CTrackProxy* proxy = manager->GetTrack(i);
        if (!proxy)
            continue;
        // The value comes from the manager index, not from the row. With a null proxy at index 1
        // of three, the rows 0, 1 and 2 hold the values 0, 1 and 3.
        m_entries.push_back({static_cast<int>(i) + 1, platform::fromGb(proxy->GetName())});
        names << m_entries.back().name;
    }
    m_list->clear();
    m_list->addItems(names);
}

void CPTrackListFrm::OnPressData(const QModelIndex& index)
{
    m_list->setCurrentIndex(index);
    m_list->selectionModel()->select(index,
                                     QItemSelectionModel::Select | QItemSelectionModel::Current);
    m_list->repaint();
}

void CPTrackListFrm::ShowSelectedData(QListWidgetItem* item)
{
    if (!item)
        return;
    item->setSelected(true);
    m_list->repaint();
    // The row is kept for signalTrackDeleted and signalTrackNameChanged. QListWidget gives -1 for
    // an item it does not hold, so the range is checked before the cast to size_t.
    m_selectedRow = m_list->row(item);
    if (m_selectedRow < 0 || m_selectedRow >= static_cast<int>(m_entries.size()))
        return;
    g_selTrackNo = m_entries[static_cast<size_t>(m_selectedRow)].value;
    g_selTrackName = m_entries[static_cast<size_t>(m_selectedRow)].name;
    if (!g_MainFrm)
        return;
    // The waiting label goes up before the switch and comes down once SwitchToView returns.
    g_MainFrm->ShowLaterLabel(tr("Load Track Data,Waitting..."), -1);
    g_MainFrm->SwitchToView(kTrackDataPage, CPPageMgr::SwitchEffect(2), false);
    g_MainFrm->HideLaterLabel();
}

void CPTrackListFrm::GoBack()
{
    CPSound::Beep();
    disconnect(m_list, &QListWidget::itemActivated, this, &CPTrackListFrm::ShowSelectedData);
    disconnect(m_list, &QListWidget::pressed, this, &CPTrackListFrm::OnPressData);
    if (g_MainFrm)
        g_MainFrm->GoBack(true);
}

void CPTrackListFrm::signalTrackDeleted()
{
    if (m_list->count() == 0 || m_selectedRow < 0 || m_selectedRow >= m_list->count() ||
        m_selectedRow >= static_cast<int>(m_entries.size()))
        return;
    // takeItem hands ownership to the caller, so the item must be deleted here. The record goes
    // too, or later rows would point at the wrong track.
    delete m_list->takeItem(m_selectedRow);
    m_entries.erase(m_entries.begin() + m_selectedRow);
}

void CPTrackListFrm::signalTrackNameChanged()
{
    if (m_list->count() == 0 || m_selectedRow < 0 || m_selectedRow >= m_list->count() ||
        m_selectedRow >= static_cast<int>(m_entries.size()))
        return;
    // Takes the new name from the shared static, which must therefore be set before this slot
    // runs.
    m_list->item(m_selectedRow)->setText(g_selTrackName);
    m_entries[static_cast<size_t>(m_selectedRow)].name = g_selTrackName;
}
