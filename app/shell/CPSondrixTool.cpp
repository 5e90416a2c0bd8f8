/*
 * Shows seven picture buttons in a column of three at a time and opens the page that belongs to
 * the pressed one. A press goes through the signal mapper, which turns the button into its page
 * number and calls clicked. The group index and scroll direction are globals, so a new page opens
 * on the group last shown. UpDownBtnClicked changes them first, then ShowGroup and
 * SetUpDownPictures bring the screen into line.
 */
#include "app/shell/CPSondrixTool.h"

#include "app/shell/StaticData.h"
#include "common/CPSound.h"
#include "framework/core/CPAppSettings.h"
#include "framework/core/CPDocument.h"
#include "framework/core/CPMainFrame.h"
#include "framework/widgets/CPImageItem.h"
#include "framework/widgets/CPMsgDialog.h"
#include "tracks/TrackMan.h"

#include <QSignalMapper>

#include <algorithm>

namespace {

constexpr int kToolCount = 7;
constexpr int kGroupSize = 3;
constexpr int kTrackListPage = 215;
constexpr int kToolPage = 240;
// Entry i belongs to button i and to entry i of the picture tables, so a change of order must be
// made in all of them.
const int kToolPages[kToolCount] = {242, 241, 216, kTrackListPage, 243, 400, 249};

} // namespace

using namespace StaticData;

CPSondrixTool::CPSondrixTool(QWidget* parent)
    : CPFormBase(parent), m_mapper(new QSignalMapper(this))
{
    setObjectName(QStringLiteral("CPSondrixTool"));
    for (int i = 0; i < kToolCount; ++i) {
        const QPixmap normal(g_toolChineseNormal[i]);
        auto* button = new CPImageItem(normal, QPixmap(g_toolChinesePressed[i]), this);
        button->setMinimumSize(normal.size());
        button->setMaximumSize(normal.size());
        // map is overloaded, and the version without arguments finds the button through the
        // signal's sender, which the mapping on the next line ties to a page.
        connect(button, &CPImageItem::btnClicked, m_mapper, qOverload<>(&QSignalMapper::map));
        m_mapper->setMapping(button, kToolPages[i]);
        m_toolButtons.append(button);
    }
    const float rx = GetResizeX();
    const float ry = GetResizeY();
    const QSize small(static_cast<int>(41 * rx), static_cast<int>(41 * ry));
    // The entry after the last tool, index 7, holds the back button's picture.
    m_backBtn = new CPImageItem(QPixmap(g_toolChineseNormal[kToolCount]),
                                QPixmap(g_toolChinesePressed[kToolCount]), this);
    m_backBtn->setGeometry(
        QRect(QPoint(static_cast<int>(200 * rx), static_cast<int>(260 * ry)), small));
    m_upDownBtn = new CPImageItem(this);
    m_upDownBtn->setGeometry(
        QRect(QPoint(static_cast<int>(200 * rx), static_cast<int>(60 * ry)), small));
    // A new page starts with the down pictures, also when the remembered direction is up; the
    // first press sets the pictures of the direction then in force.
    m_upDownBtn->SetPixmaps(g_upDownPictures[2], g_upDownPictures[3]);

    connect(m_mapper, &QSignalMapper::mappedInt, this, &CPSondrixTool::clicked);
    connect(m_backBtn, &CPImageItem::btnClicked, this, &CPSondrixTool::backBtnClick);
    connect(m_upDownBtn, &CPImageItem::btnClicked, this, &CPSondrixTool::UpDownBtnClicked);
    ShowGroup(g_toolGroupIndex * kGroupSize);
}

CPSondrixTool::~CPSondrixTool() = default;

QString CPSondrixTool::GetTitleName()
{
    return tr("Tools");
}

void CPSondrixTool::SetUpDownPictures()
{
    // The table holds pairs of normal and pressed pictures: 0 and 1 for up, 2 and 3 for down.
    const int first = g_toolScrollDown ? 2 : 0;
    m_upDownBtn->SetPixmaps(g_upDownPictures[first], g_upDownPictures[first + 1]);
    m_upDownBtn->update();
}

void CPSondrixTool::ShowGroup(int first)
{
    const int count = static_cast<int>(m_toolButtons.size());
    if (count == 0)
        return;
    first = std::max(first, 0);
    int end = count;
    // With seven buttons, first 3 shows 3 to 5, while first 6 leaves one button and end stays 7. A
    // start beyond the count, such as 9, falls back to the first group.
    if (count - first > kGroupSize) {
        end = first + kGroupSize;
    } else if (first > count) {
        first = 0;
        end = std::min(kGroupSize, count);
    }
    // All buttons are hidden first, so none of the previous group stays visible among the new
    // ones.
    for (CPImageItem* button : m_toolButtons)
        button->hide();

    const int top = static_cast<int>(30 * GetResizeY());
    // The buttons are fixed to their pictures' size.
    const int width = m_toolButtons.first()->minimumWidth();
    const int height = m_toolButtons.first()->minimumHeight();
    // Without a main frame the layout falls back to a 240 by 320 screen with no title bar.
    const int screenWidth = g_MainFrm ? g_MainFrm->GetScreenWidth() : 240;
    const int screenHeight = g_MainFrm ? g_MainFrm->GetScreenHeight() : 320;
    const int titleHeight = g_MainFrm ? g_MainFrm->GetTitlebarHeight() : 0;
    // Three buttons leave two gaps. At scale 1, with 320 pixels, no title bar and 60-pixel
    // buttons, the gap is (320 - 180 - 60) / 2 = 40, so the tops lie at 30, 130 and 230. A shorter
    // group keeps this spacing and fills from the top.
    const int gap = (screenHeight - titleHeight - kGroupSize * height - 2 * top) / 2;
    // Centred in the screen width less 20 scaled pixels, and never left of the edge: a 160-pixel
    // button on a 240-pixel screen starts at 30.
    const int x = std::max(
        0, static_cast<int>(((screenWidth - static_cast<int>(20 * GetResizeX())) - width) * 0.5));
    int y = top;
    for (int i = first; i < end; ++i) {
        CPImageItem* button = m_toolButtons.at(i);
        button->setGeometry(x, y, width, height);
        button->show();
        y += height + gap;
    }
}

void CPSondrixTool::UpDownBtnClicked()
{
    const int count = static_cast<int>(m_toolButtons.size());
    // The direction turns at either end. With seven tools, the first press down gives group 1,
    // where 2 * 3 = 6 is below 7 and the direction stays; the next gives group 2, where 9 reaches
    // 7 and turns it up. Two more presses lead back to group 0 and turn it down again.
    if (g_toolScrollDown) {
        ++g_toolGroupIndex;
        if ((g_toolGroupIndex + 1) * kGroupSize >= count)
            g_toolScrollDown = false;
    } else {
        --g_toolGroupIndex;
        if (g_toolGroupIndex <= 0)
            g_toolScrollDown = true;
    }
    ShowGroup(g_toolGroupIndex * kGroupSize);
    SetUpDownPictures();
}

void CPSondrixTool::clicked(int pageId)
{
    // While tracks are still loading onto the map, the track list stays closed and a message is
    // shown instead. The other tools open regardless.
    if (pageId == kTrackListPage && CTrackMan::Instance()->IsLoadingDataToMap()) {
        CPMsgDialog box(tr("Track Is Loading..."));
        box.AddButton(tr("OK"));
        g_MainFrm->ShowMessageBox(&box);
        return;
    }
    g_MainFrm->SwitchToView(pageId, CPPageMgr::SlideRight, false);
}

void CPSondrixTool::backBtnClick()
{
    CPSound::Beep();
    g_MainFrm->RemoveAllButNeededPages(kToolPage);
    g_MainFrm->GoBack(false);
}

void CPSondrixTool::slotBeforeShow()
{
    // Without a document the language counts as 0, the Chinese set. m_pictureLanguage starts at
    // -1, which neither set uses, so the first show normally loads pictures and later ones only
    // after a change.
    const int language = GetDoc() ? GetDoc()->GetSettings().GetLanguage() : 0;
    if (language == m_pictureLanguage)
        return;
    const QString* normal = language != 0 ? g_toolEnglishNormal : g_toolChineseNormal;
    const QString* pressed = language != 0 ? g_toolEnglishPressed : g_toolChinesePressed;
    // Only the pictures are exchanged; the buttons keep the size the constructor fixed from the
    // first set.
    for (int i = 0; i < m_toolButtons.size(); ++i)
        m_toolButtons.at(i)->SetPixmaps(normal[i], pressed[i]);
    m_pictureLanguage = language;
}
