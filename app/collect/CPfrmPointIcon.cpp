/*
 * Shows the symbol bitmaps of one class at a time and reports the picked one by class and row. The
 * constructor builds the widgets and selects the class of the point recorder's current icon; each
 * show connects pointIconChanged to the receiving page and fills the list. A click emits the
 * signal and then runs GoBack(), which cuts that connection, sets m_bForPointRecorder again,
 * empties the list and has the main frame go back. The static flag is read in slotBeforeShow(), so
 * it must be cleared before that for a visit from the feature editing page.
 */
#include "app/collect/CPfrmPointIcon.h"
#include "app/collect/CPPtRecorderFrm.h"
#include "app/libedit/modifyFeatureFrm.h"

#include "common/CPSound.h"
#include "framework/core/CPDocument.h"
#include "framework/core/CPMainFrame.h"
#include "framework/core/frameGlobal.h"
#include "framework/mapview/record/CPGisRecordCtrl.h"
#include "framework/mapview/record/CPPointRecorder.h"
#include "framework/widgets/CImgMan.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QListWidget>
#include <QPushButton>

#include <memory>

bool CPfrmPointIcon::m_bForPointRecorder = true;

namespace {

constexpr int kPointPage = 103;
constexpr int kFeatureEditPage = 197;

// A symbol's bitmap is drawn for the 240 x 320 screen: it grows pixel for pixel on a larger one.
QImage grownWithTheScreen(const QImage& image)
{
    // The two factors apply separately, so the shape may change: 32 x 32 with factors 1.5 and 2
    // becomes 48 x 64.
    const QSize size(int(image.width() * frameGlobal::GetResizeX()),
                     int(image.height() * frameGlobal::GetResizeY()));
    // An empty target, from a null image or a side cut down to 0, returns the image as it came,
    // since scaling to an empty size would give a null image.
    if (size == image.size() || size.isEmpty())
        return image;
    return image.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

// Class names by class index; classes past the table are numbered.
QString className(int index)
{
    // The table holds the untranslated texts, marked for the translation tools; the lookup happens
    // at each call, so it follows the translator installed at that time.
    static const char* const kNames[] = {
        QT_TRANSLATE_NOOP("QObject", "Traffic"),    QT_TRANSLATE_NOOP("QObject", "POI"),
        QT_TRANSLATE_NOOP("QObject", "Navigation"), QT_TRANSLATE_NOOP("QObject", "City"),
        QT_TRANSLATE_NOOP("QObject", "Outdoor"),    QT_TRANSLATE_NOOP("QObject", "Flag"),
        QT_TRANSLATE_NOOP("QObject", "Symbol"),     QT_TRANSLATE_NOOP("QObject", "Navaid")};
    if (index >= 0 && index < int(std::size(kNames)))
        return QCoreApplication::translate("QObject", kNames[index]);
    // Eight names cover indexes 0 to 7, so index 8 gives "Class 9".
    return QCoreApplication::translate("QObject", "Class %1").arg(index + 1);
}

} // namespace

CPfrmPointIcon::CPfrmPointIcon(QWidget* parent) : CPFormBase(parent)
{
    setObjectName(QStringLiteral("frmPointIconClass"));
    auto* grid = new QGridLayout(this);
    grid->setSpacing(3);
    grid->setContentsMargins(3, 3, 3, 3);
    m_imgComboBox = new QComboBox(this);
    m_imgComboBox->setObjectName(QStringLiteral("imgcomboBox"));
    QFont comboFont = m_imgComboBox->font();
    comboFont.setPointSize(11);
    m_imgComboBox->setFont(comboFont);
    grid->addWidget(m_imgComboBox, 0, 0);
    auto* group = new QGroupBox(this);
    group->setObjectName(QStringLiteral("groupBox"));
    auto* listGrid = new QGridLayout(group);
    listGrid->setSpacing(0);
    listGrid->setContentsMargins(1, 1, 0, 1);
    m_iconListWidget = new QListWidget(group);
    m_iconListWidget->setObjectName(QStringLiteral("iconListWidget"));
    m_iconListWidget->setStyleSheet(QStringLiteral("selection-background-color: #c0c0c0;"));
    m_iconListWidget->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_iconListWidget->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_iconListWidget->setAutoScroll(true);
    m_iconListWidget->setAutoScrollMargin(16);
    m_iconListWidget->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_iconListWidget->setResizeMode(QListView::Adjust);
    m_iconListWidget->setSpacing(0);
    // The design's cell, grown with the screen as the symbols are.
    m_iconListWidget->setGridSize(QSize(int(46 * GetResizeX()), int(43 * GetResizeY())));
    m_iconListWidget->setMouseTracking(true);
    listGrid->addWidget(m_iconListWidget, 0, 0);
    grid->addWidget(group, 1, 0);
    auto* frame = new QFrame(this);
    auto* bar = new QHBoxLayout(frame);
    bar->setSpacing(0);
    bar->setContentsMargins(0, 0, 0, 0);
    m_backBtn = new QPushButton(frame);
    m_backBtn->setObjectName(QStringLiteral("backpushBtn"));
    m_backBtn->setFlat(true);
    m_backBtn->setIcon(QIcon(QStringLiteral(":/images/common/back.png")));
    bar->addWidget(m_backBtn);
    bar->addStretch();
    grid->addWidget(frame, 2, 0);

    setFormStyleSheet(QStringLiteral(":/STYLE/PiontIcon.qss"));
    ResizeForm();
    connect(m_backBtn, &QPushButton::clicked, this, &CPfrmPointIcon::GoBack);
    connect(m_imgComboBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &CPfrmPointIcon::updateImageList);
    connect(m_iconListWidget, &QListWidget::itemClicked, this, &CPfrmPointIcon::ptIconItemClicked);
    connect(m_iconListWidget, &QListWidget::itemActivated, this,
            &CPfrmPointIcon::ptIconItemClicked);
    connect(m_iconListWidget, &QListWidget::itemPressed, this, &CPfrmPointIcon::ptIconItemPressed);
    FillIconClasses();
}

CPfrmPointIcon::~CPfrmPointIcon() = default;

QString CPfrmPointIcon::GetTitleName()
{
    return tr("Point symbol selection");
}

void CPfrmPointIcon::ResizeForm()
{
    const float rx = GetResizeX();
    const float ry = GetResizeY();
    setFixedSize(int(240 * rx), int(300 * ry));
    m_imgComboBox->setFixedHeight(int(25 * ry));
    m_backBtn->setFixedSize(int(41 * rx), int(41 * ry));
    m_backBtn->setIconSize(m_backBtn->size());
}

void CPfrmPointIcon::FillIconClasses()
{
    m_iconListWidget->setViewMode(QListView::IconMode);
    m_iconListWidget->setFlow(QListView::LeftToRight);
    m_iconListWidget->setMovement(QListView::Static);
    // The combo is already connected to updateImageList(), and the first item added to an empty
    // combo becomes current. Blocking its signals keeps the list from being filled here;
    // slotBeforeShow() does that for the final selection.
    const QSignalBlocker block(m_imgComboBox);
    for (int i = 0; i < g_ImgMan.Count(); ++i)
        m_imgComboBox->addItem(className(i));
    ReSetComboxItemHeight(int(23 * GetResizeY()), m_imgComboBox);
    CPDocument* doc = GetDoc();
    CPGisRecordCtrl* ctrl = doc ? doc->GetRecordCtrl() : nullptr;
    CPPointRecorder* recorder = ctrl ? ctrl->GetPointRecorder() : nullptr;
    // The recorder's icon id leads to its group id, and that to the class index in the combo.
    // Without a document, record control or recorder the index is -1, which leaves no class
    // selected.
    const int current = recorder ? g_ImgMan.GetIndexByGroupID(
                                       g_ImgMan.GetGroupIDByIconID(uint16_t(recorder->GetIconID())))
                                 : -1;
    m_imgComboBox->setCurrentIndex(current);
}

void CPfrmPointIcon::ConnectReceiver()
{
    // Dropping the old connection first keeps a second show without GoBack() in between from
    // delivering each pick twice.
    DisconnectReceiver();
    if (!g_MainFrm)
        return;
    CPPageMgr& pages = g_MainFrm->getPageMgr();
    if (m_bForPointRecorder) {
        // The cast gives null for a missing page or one of another class; m_receiver then stays
        // empty and a pick reaches no page through it.
        if (auto* page = qobject_cast<CPPtRecorderFrm*>(pages.GetPageFromType(kPointPage)))
            m_receiver = connect(this, &CPfrmPointIcon::pointIconChanged, page,
                                 &CPPtRecorderFrm::updatePtIcon);
    } else if (auto* page =
                   qobject_cast<modifyFeatureFrm*>(pages.GetPageFromType(kFeatureEditPage))) {
        m_receiver = connect(this, &CPfrmPointIcon::pointIconChanged, page,
                             &modifyFeatureFrm::Point_IconChanged);
    }
}

void CPfrmPointIcon::DisconnectReceiver()
{
    // Disconnecting an empty handle does nothing, so this may be called at any time.
    disconnect(m_receiver);
    m_receiver = {};
}

void CPfrmPointIcon::slotBeforeShow()
{
    UpdateTitleBarPageName();
    ConnectReceiver();
    // GoBack() empties the list, and the constructor's selection was made with signals blocked, so
    // the fill is asked for directly here.
    updateImageList(m_imgComboBox->currentIndex());
}

void CPfrmPointIcon::updateImageList(int index)
{
    // Index -1, meaning no class is selected, ends here and leaves the list as it is.
    if (index < 0 || index >= g_ImgMan.Count())
        return;
    m_iconListWidget->clear();
    const QSize cell(int(75 * GetResizeX()), int(75 * GetResizeY()));
    const int count = g_ImgMan[index].Count();
    for (int i = 0; i < count; ++i) {
        // The unique_ptr deletes the converted image after each pass; the item keeps its own
        // pixmap. A null image still gets an item, without an icon, so that the row stays equal to
        // the icon index that ptIconItemClicked() reports.
        const std::unique_ptr<QImage> image(MAP_BITMAP2QImage(g_ImgMan.GetGUIBitmap(index, i)));
        auto* item = new QListWidgetItem(m_iconListWidget);
        if (image)
            item->setIcon(QIcon(QPixmap::fromImage(grownWithTheScreen(*image))));
        item->setSizeHint(cell);
    }
    m_iconListWidget->setIconSize(cell);
}

void CPfrmPointIcon::ptIconItemPressed(QListWidgetItem* item)
{
    // The pressed item becomes current and is drawn before the release that completes the click.
    m_iconListWidget->setCurrentItem(item);
    m_iconListWidget->repaint();
}

// Both itemClicked and itemActivated arrive here. The signal has to go out before GoBack(), which
// disconnects the receiver. GoBack() also deletes the list's items, so item must not be used after
// it.
void CPfrmPointIcon::ptIconItemClicked(QListWidgetItem* item)
{
    const int row = m_iconListWidget->row(item);
    if (row < 0 || row >= m_iconListWidget->count())
        return;
    emit pointIconChanged(m_imgComboBox->currentIndex(), row);
    QCoreApplication::processEvents();
    GoBack();
}

void CPfrmPointIcon::GoBack()
{
    CPSound::Beep();
    SaveFormImage();
    DisconnectReceiver();
    m_bForPointRecorder = true;
    // One click can raise both itemClicked and itemActivated; with the list cut off from this
    // page, the second one no longer starts another pick.
    disconnect(m_iconListWidget, nullptr, this, nullptr);
    m_iconListWidget->clear();
    if (g_MainFrm)
        g_MainFrm->GoBack(true);
}
