/*
 * Lays out the picture buttons and sends each press on to another page through g_MainFrm, or out
 * of the program. The constructor works out all positions once from the screen size, the resize
 * factors and the title bar height; slotBeforeShow then fits the two large pictures to the
 * language. Leaving passes a question first and ends in s_exitFun, which all instances share.
 */
#include "app/shell/CPMainPage.h"

#include "app/shell/PageRegistry.h"
#include "app/shell/StartUp.h"
#include "common/CPSound.h"
#include "framework/core/CPAppSettings.h"
#include "framework/core/CPDocument.h"
#include "framework/core/CPMainFrame.h"
#include "framework/widgets/CPImageItem.h"
#include "framework/widgets/CPMsgDialog.h"
#include "platform/ScreenSize.h"

#include <QVBoxLayout>

namespace {

// In these four arrays entry 0 serves language 0 and entry 1 every other language. slotBeforeShow
// reads them with one index, so their order must agree.
const char* const kGisNormal[] = {":/images/main/sondrix/giscj.png",
                                  ":/images/main/sondrix/EN-GIS-collect.png"};
const char* const kGisPressed[] = {":/images/main/sondrix/giscjclicked.png",
                                   ":/images/main/sondrix/EN-GIS-collect-down.png"};
const char* const kMapNormal[] = {":/images/main/sondrix/map.png",
                                  ":/images/main/sondrix/EN-map.png"};
const char* const kMapPressed[] = {":/images/main/sondrix/mapclicked.png",
                                   ":/images/main/sondrix/EN-map-down.png"};

constexpr int kCollectMenuPage = 102;
constexpr int kToolsPage = 240;
constexpr int kSettingsPage = 180;

// Null means that ExitApplication ends the program.
CPMainPage::ExitFun s_exitFun = nullptr;

QPixmap picture(const char* path)
{
    return QPixmap(QString::fromLatin1(path));
}

} // namespace

CPMainPage::CPMainPage(QWidget* parent)
    : CPFormBase(parent),
      m_gisCjBtn(new CPImageItem(picture(kGisNormal[0]), picture(kGisPressed[0]), this)),
      m_mapBtn(new CPImageItem(picture(kMapNormal[0]), picture(kMapPressed[0]), this))
{
    setObjectName(QStringLiteral("CPMainPage"));
    const QSize screen = platform::screenSize();
    const float rx = GetResizeX();
    const int titleHeight = g_MainFrm ? g_MainFrm->GetTitlebarHeight() : 0;
    const QSize picture = m_gisCjBtn->normalPixmap().size();
    // The strip of 20 units at the right is taken off before centring: a screen 480 wide, a factor
    // of 2 and a picture 300 wide give (480 - 40 - 300) / 2 = 70.
    const int mx = static_cast<int>((screen.width() - rx * 20 - picture.width()) * 0.5f);
    // Room for two pictures of the same height, one above and one below the middle: 640 high with
    // a title bar of 40 and pictures of 200 gives 300 - 200 = 100, so 100 + 400 + 100 fills the
    // 600.
    const int my = (screen.height() - titleHeight) / 2 - picture.height();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(mx, my, mx, my);
    // The two pictures stand one on the other without a gap.
    layout->setSpacing(0);
    layout->addWidget(m_gisCjBtn);
    layout->addWidget(m_mapBtn);

    const int screenWidth = g_MainFrm ? g_MainFrm->GetScreenWidth() : screen.width();
    const int screenHeight = g_MainFrm ? g_MainFrm->GetScreenHeight() : screen.height();
    const int column = static_cast<int>(rx * 20);
    // Placed by hand, outside the layout. It is made before the small buttons because Qt stacks
    // later siblings on top, and they overlap it.
    auto* rightColumn = new CPImageItem(this);
    rightColumn->setGeometry(screenWidth - column, 0, column, screenHeight - titleHeight);

    const float ry = GetResizeY();
    // The heights set the order on screen, not the calls: setting at 70, tool at 150, exit at 225.
    CPImageItem* tool = smallButton(QStringLiteral("tool"), static_cast<int>(ry * 150));
    CPImageItem* exit = smallButton(QStringLiteral("exit"), static_cast<int>(ry * 225));
    CPImageItem* setting = smallButton(QStringLiteral("setting"), static_cast<int>(ry * 70));

    connect(m_gisCjBtn, &CPImageItem::btnClicked, this, &CPMainPage::gisCjBtnClick);
    connect(m_mapBtn, &CPImageItem::btnClicked, this, &CPMainPage::mapBtnClick);
    connect(tool, &CPImageItem::btnClicked, this, &CPMainPage::toolBtnClick);
    connect(exit, &CPImageItem::btnClicked, this, &CPMainPage::exitBtnClick);
    connect(setting, &CPImageItem::btnClicked, this, &CPMainPage::settingBtnClick);
}

CPMainPage::~CPMainPage() = default;

// The name yields three things: "tool" loads tool.png and tool_active.png and names the object
// toolBtn. y is already scaled, while the width and left edge are scaled here: a screen 480 wide
// with a factor of 2 puts the button at 400, 82 wide.
CPImageItem* CPMainPage::smallButton(const QString& name, int y)
{
    const QString base = QStringLiteral(":/images/common/") + name;
    auto* button = new CPImageItem(QPixmap(base + QStringLiteral(".png")),
                                   QPixmap(base + QStringLiteral("_active.png")), this);
    button->setObjectName(name + QStringLiteral("Btn"));
    const int screenWidth =
        g_MainFrm ? g_MainFrm->GetScreenWidth() : platform::screenSize().width();
    button->setGeometry(static_cast<int>(screenWidth - GetResizeX() * 40), y,
                        static_cast<int>(GetResizeX() * 41), static_cast<int>(GetResizeY() * 41));
    return button;
}

QString CPMainPage::GetTitleName()
{
    return tr("Home");
}

void CPMainPage::slotBeforeShow()
{
    // Without a document the page falls back to language 0.
    const int language = GetDoc() ? GetDoc()->GetSettings().GetLanguage() : 0;
    const int set = language != 0 ? 1 : 0;
    m_gisCjBtn->SetPixmaps(QString::fromLatin1(kGisNormal[set]),
                           QString::fromLatin1(kGisPressed[set]));
    m_mapBtn->SetPixmaps(QString::fromLatin1(kMapNormal[set]),
                         QString::fromLatin1(kMapPressed[set]));
}

void CPMainPage::SetExitFun(ExitFun fun)
{
    s_exitFun = fun;
}

void CPMainPage::paintEvent(QPaintEvent* event)
{
    // Goes straight to QWidget, past any painting of CPFormBase.
    QWidget::paintEvent(event);
}

void CPMainPage::gisCjBtnClick()
{
    CPSound::Beep();
    g_MainFrm->SwitchToView(kCollectMenuPage, CPPageMgr::SlideRight, false);
}

void CPMainPage::mapBtnClick()
{
    CPSound::Beep();
    g_MainFrm->SwitchToView(CPPageMgr::kMapPage, CPPageMgr::SlideRight, false);
}

void CPMainPage::toolBtnClick()
{
    CPSound::Beep();
    g_MainFrm->SwitchToView(kToolsPage, CPPageMgr::SlideRight, false);
}

void CPMainPage::settingBtnClick()
{
    CPSound::Beep();
    g_MainFrm->SwitchToView(kSettingsPage, CPPageMgr::SlideRight, false);
}

void CPMainPage::exitBtnClick()
{
    CPSound::Beep();
    CPMsgDialog box(QString{});
    // The state of the recording changes only the wording: the question is asked either way, and a
    // single set flag is enough for the longer text.
    const PageRegistry::RecordingState recording = PageRegistry::CurrentRecording();
    if (recording.point || recording.line || recording.area || recording.unsaved)
        box.SetText(tr("The feature being collected stays in its project, paused.\n\nExit "
                       "Application?"));
    else
        box.SetText(tr("Are You Sure To Exit Collection Terminal?"));
    box.AddButton(tr("OK"));
    box.AddButton(tr("Cancel"));
    g_MainFrm->ShowMessageBox(&box);
    // Only 0 goes on to leave, which fits OK as the first button added; a new button in front of
    // it would break that match. Any other result keeps the program running.
    if (box.Result() != 0)
        return;
    (s_exitFun ? s_exitFun : &ExitApplication)(0);
}
