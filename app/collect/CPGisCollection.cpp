/*
 * Lays out three picture buttons in a column, a strip along the right edge and a back arrow, and
 * turns their clicks into page switches. The constructor fixes the geometry once but leaves the
 * three large buttons without pictures. slotBeforeShow loads those for the current language, and
 * m_imageSet remembers which set is loaded so that an unchanged language costs nothing. Each click
 * beeps first and then hands control to the main frame.
 */
#include "app/collect/CPGisCollection.h"

#include "common/CPSound.h"
#include "framework/core/CPAppSettings.h"
#include "framework/core/CPDocument.h"
#include "framework/core/CPMainFrame.h"
#include "framework/widgets/CPImageItem.h"
#include "platform/ScreenSize.h"

#include <QPixmap>

namespace {

// Page numbers passed to SwitchToView; they must match the numbers the pages are known by, such as
// 104 for the line recorder.
constexpr int kPointPage = 103;
constexpr int kLinePage = 104;
constexpr int kAreaPage = 105;
constexpr int kStripWidth = 20;

struct ButtonImages
{
    const char* normal;
    const char* pressed;
};

// Point, line and area pictures per image set (index 1 English, 2 Chinese).
const ButtonImages kImages[3][3] = {
    {},
    {{":/images/main/sondrix/EN-point.png", ":/images/main/sondrix/EN-point-down.png"},
     {":/images/main/sondrix/EN-line.png", ":/images/main/sondrix/EN-line-down.png"},
     {":/images/main/sondrix/EN-area.png", ":/images/main/sondrix/EN-area-down.png"}},
    {{":/images/main/sondrix/ptColt.png", ":/images/main/sondrix/ptColtclicked.png"},
     {":/images/main/sondrix/lnColt.png", ":/images/main/sondrix/lnColtclicked.png"},
     {":/images/main/sondrix/pgColt.png", ":/images/main/sondrix/pgColtclicked.png"}},
};

} // namespace

CPGisCollection::CPGisCollection(QWidget* parent)
    : CPFormBase(parent), m_ptColtBtn(new CPImageItem(this)), m_lnColtBtn(new CPImageItem(this)),
      m_pgColtBtn(new CPImageItem(this))
{
    setObjectName(QStringLiteral("CPGisCollection"));
    // The device screen, not the host's: the window is always the device's size.
    const QSize screen = platform::screenSize();
    // Without a main frame the title height counts as 0 and the platform's screen size is used
    // throughout.
    const int titleHeight = g_MainFrm ? g_MainFrm->GetTitlebarHeight() : 0;
    const int screenWidth = g_MainFrm ? g_MainFrm->GetScreenWidth() : screen.width();
    const int screenHeight = g_MainFrm ? g_MainFrm->GetScreenHeight() : screen.height();
    // The size of this one picture is used for all three buttons in both image sets, so the other
    // pictures should have the same size.
    const QSize button = QPixmap(QStringLiteral(":/images/main/sondrix/ptColt.png")).size();
    const int w = button.width();
    const int h = button.height();
    // Centres the column in the width left of the strip. With a screen 240 wide, scale 1 and a
    // picture 100 wide, x is (240 - 20 - 100) / 2 = 60.
    const int x = static_cast<int>(
        (static_cast<float>(screen.width()) - kStripWidth * GetResizeX() - w) * 0.5f);
    // The title bar's height is taken off because the page's coordinates start below it. With a
    // screen 320 high, pictures 80 high and a title of 20, y is (320 - 240 - 20) / 2 = 30, and the
    // buttons start at 30, 110 and 190.
    const int y = (screen.height() - 3 * h - titleHeight) / 2;
    m_ptColtBtn->setGeometry(x, y, w, h);
    m_lnColtBtn->setGeometry(x, y + h, w, h);
    m_pgColtBtn->setGeometry(x, y + 2 * h, w, h);
    m_ptColtBtn->setObjectName(QStringLiteral("ptColtBtn"));
    m_lnColtBtn->setObjectName(QStringLiteral("lnColtBtn"));
    m_pgColtBtn->setObjectName(QStringLiteral("pgColtBtn"));

    const int strip = static_cast<int>(kStripWidth * GetResizeX());
    auto* rightStrip = new CPImageItem(this);
    rightStrip->setObjectName(QStringLiteral("rightStrip"));
    rightStrip->setGeometry(screenWidth - strip, 0, strip, screenHeight - titleHeight);

    // Made after the strip, so that the strip does not lie over the arrow's right part.
    m_backBtn = new CPImageItem(QPixmap(QStringLiteral(":/images/common/back.png")),
                                QPixmap(QStringLiteral(":/images/common/back_active.png")), this);
    const QSize back = m_backBtn->normalPixmap().size();
    m_backBtn->setObjectName(QStringLiteral("backBtn"));
    // Puts the arrow in the bottom right corner at its picture's own size, not scaled.
    m_backBtn->setGeometry(screenWidth - back.width(), screenHeight - back.height() - titleHeight,
                           back.width(), back.height());

    connect(m_ptColtBtn, &CPImageItem::btnClicked, this, &CPGisCollection::ptColtBtnClick);
    connect(m_lnColtBtn, &CPImageItem::btnClicked, this, &CPGisCollection::lnColtBtnClick);
    connect(m_pgColtBtn, &CPImageItem::btnClicked, this, &CPGisCollection::pgColtBtnClick);
    connect(m_backBtn, &CPImageItem::btnClicked, this, &CPGisCollection::backBtnClick);
}

CPGisCollection::~CPGisCollection() = default;

QString CPGisCollection::GetTitleName()
{
    return tr("GIS Acquisition");
}

void CPGisCollection::slotBeforeShow()
{
    // Language 0 selects the Chinese pictures and any other value the English ones. Without a
    // document the value is 0, so the Chinese pictures are shown.
    const int language = GetDoc() ? GetDoc()->GetSettings().GetLanguage() : 0;
    const int wanted = language == 0 ? ChineseImages : EnglishImages;
    // m_imageSet starts as NoImages, which is never wanted here, so the first showing always loads
    // the pictures.
    if (wanted == m_imageSet)
        return;
    // The order must be that of the columns in kImages: point, line, area.
    CPImageItem* const buttons[] = {m_ptColtBtn, m_lnColtBtn, m_pgColtBtn};
    for (int i = 0; i < 3; ++i) {
        buttons[i]->SetPixmaps(QString::fromLatin1(kImages[wanted][i].normal),
                               QString::fromLatin1(kImages[wanted][i].pressed));
    }
    m_imageSet = wanted;
}

void CPGisCollection::ptColtBtnClick()
{
    CPSound::Beep();
    g_MainFrm->SwitchToView(kPointPage, CPPageMgr::SlideRight, false);
}

void CPGisCollection::lnColtBtnClick()
{
    CPSound::Beep();
    g_MainFrm->SwitchToView(kLinePage, CPPageMgr::SlideRight, false);
}

void CPGisCollection::pgColtBtnClick()
{
    CPSound::Beep();
    g_MainFrm->SwitchToView(kAreaPage, CPPageMgr::SlideRight, false);
}

void CPGisCollection::backBtnClick()
{
    CPSound::Beep();
    g_MainFrm->GoBack(false);
}
