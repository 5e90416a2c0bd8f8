/*
 * Builds a menu page whose picture buttons lead to the calibration pages. A table gives each entry
 * its caption, pictures and target page id; the constructor lays the entries out in a grid and
 * hands each id to one signal mapper, so a tap travels from the button through the mapper to the
 * slot that switches the view. The back button stands outside the grid and is placed from the
 * frame's screen size.
 */
#include "app/shell/FrmSetCalib.h"

#include "common/CPSound.h"
#include "framework/core/CPMainFrame.h"
#include "framework/widgets/CPImageItem.h"

#include <QGridLayout>
#include <QSignalMapper>

namespace {

struct Entry
{
    const char* caption;
    const char* normal;
    const char* pressed;
    int pageId;
};

const Entry kEntries[] = {
    {QT_TRANSLATE_NOOP("FrmSetCalib", "Compass"), ":/images/tool/compass.png",
     ":/images/tool/compass_active.png", 247},
    {QT_TRANSLATE_NOOP("FrmSetCalib", "Barometer"), ":/images/tool/barometer.png",
     ":/images/tool/barometer_active.png", 244},
};

// 6 cells in 2 columns give 3 rows: position 1 falls in row 0, column 1, and position 2 opens row
// 1 at column 0.
constexpr int kGridCells = 6;
constexpr int kColumns = 2;

} // namespace

FrmSetCalib::FrmSetCalib(QWidget* parent) : CPFormBase(parent), m_mapper(new QSignalMapper(this))
{
    setObjectName(QStringLiteral("FrmSetCalib"));
    resize(static_cast<int>(GetResizeX() * 240), static_cast<int>(GetResizeY() * 300));
    auto* grid = new QGridLayout(this);

    int position = 0;
    for (const Entry& entry : kEntries) {
        auto* button = new CPImageItem(QPixmap(QString::fromLatin1(entry.normal)),
                                       QPixmap(QString::fromLatin1(entry.pressed)), this);
        // The table only marks its captions for translation; the lookup happens here, in the class
        // context "FrmSetCalib" that the marks name.
        button->SetCaption(tr(entry.caption));
        grid->addWidget(button, position / kColumns, position % kColumns, 1, 1);
        connect(button, &CPImageItem::btnClicked, m_mapper, qOverload<>(&QSignalMapper::map));
        m_mapper->setMapping(button, entry.pageId);
        ++position;
    }
    // Blank cells keep the two entries in the top row.
    for (; position < kGridCells; ++position)
        grid->addWidget(new CPImageItem(QPixmap(), QPixmap(), this), position / kColumns,
                        position % kColumns, 1, 1);
    for (int row = 0; row < kGridCells / kColumns; ++row)
        grid->setRowStretch(row, 1);

    auto* back = new CPImageItem(QPixmap(QStringLiteral(":/images/common/back.png")),
                                 QPixmap(QStringLiteral(":/images/common/back_active.png")), this);
    back->setObjectName(QStringLiteral("backBtn"));
    const QSize size = back->normalPixmap().size();
    // Without a main frame there is no screen size to go by, and the button keeps its default
    // geometry.
    if (g_MainFrm) {
        back->setGeometry(g_MainFrm->GetScreenWidth() - size.width(),
                          g_MainFrm->GetScreenHeight() - size.height() -
                              g_MainFrm->GetTitlebarHeight(),
                          size.width(), size.height());
    }

    connect(m_mapper, &QSignalMapper::mappedInt, this, &FrmSetCalib::clicked);
    connect(back, &CPImageItem::btnClicked, this, &FrmSetCalib::backBtnClick);
}

FrmSetCalib::~FrmSetCalib() = default;

QString FrmSetCalib::GetTitleName()
{
    return tr("Calibration");
}

void FrmSetCalib::clicked(int id)
{
    CPSound::Beep();
    g_MainFrm->SwitchToView(id, CPPageMgr::SlideRight, false);
}

void FrmSetCalib::backBtnClick()
{
    CPSound::Beep();
    g_MainFrm->GoBack(true);
}
