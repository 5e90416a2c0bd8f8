/*
 * Shows the recording options of the track log and passes changes on as they are made. The
 * constructor builds six rows of caption and box; slotBeforeShow loads the stored values and
 * attaches the slots. From then on the slots write to both the application settings and
 * CTrackMangSet, and choices of mode or interval go through ApplyRecordMode, which restarts a
 * running CTrackMan. GoBack saves the configuration and detaches and empties the colour box, which
 * slotBeforeShow fills again on the next show. In the yes/no and on/off boxes row 0 is the
 * positive answer.
 */
#include "app/shell/CPfrmTrackSet.h"

#include "app/shell/SettingsForm.h"
#include "common/CPSound.h"
#include "common/Globe.h"
#include "framework/core/CPAppSettings.h"
#include "framework/core/CPDocument.h"
#include "framework/core/CPMainFrame.h"
#include "framework/core/ConstTables.h"
#include "tracks/TrackMan.h"
#include "tracks/TrackMangSet.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Captions in grid row order, matching the box order in setupForm. The Chinese strings are also
// the translation keys, so changing one loses its translation.
const char* const kRowTexts[] = {"航迹记录",     "记录满后重头覆盖", "默认航迹颜色",
                                 "航迹记录方式", "航迹记录间隔",     "记录满后自动保存"};

// Looks a text up in the context "frmSetTrackClass", which differs from the class name that tr()
// uses, so the two are not interchangeable.
QString form(const char* text)
{
    return QCoreApplication::translate("frmSetTrackClass", text);
}

// Renames the items that exist and appends only the missing ones. On an empty box two texts add
// two rows; on a filled one the same call changes the wording and leaves the selection alone.
void setItems(QComboBox* combo, std::initializer_list<const char*> texts)
{
    int i = 0;
    for (const char* text : texts) {
        if (i < combo->count())
            combo->setItemText(i, form(text));
        else
            combo->addItem(form(text));
        ++i;
    }
}

CTrackMangSet* trackSettings()
{
    return CTrackMangSet::Instance();
}

} // namespace

CPfrmTrackSet::CPfrmTrackSet(QWidget* parent) : CPFormBase(parent)
{
    setupForm();
    setFormStyleSheet(QStringLiteral(":/STYLE/LanguageSet.qss"));
    const QSize page(static_cast<int>(240 * GetResizeX()), static_cast<int>(300 * GetResizeY()));
    setMinimumSize(page);
    setMaximumSize(page);
    SettingsForm::numberEdit(m_ui.trackDisBox, 1, 1000);
    // The edit was installed after the items: show the first again until the settings load.
    m_ui.trackDisBox->setEditText(m_ui.trackDisBox->itemText(0));
    connect(m_ui.returnBtn, &QPushButton::clicked, this, &CPfrmTrackSet::GoBack);
}

CPfrmTrackSet::~CPfrmTrackSet() = default;

void CPfrmTrackSet::setupForm()
{
    setObjectName(QStringLiteral("frmSetTrackClass"));
    auto* outer = new QVBoxLayout(this);
    auto* group = new QGroupBox(this);
    group->setObjectName(QStringLiteral("groupBox"));
    auto* grid = new QGridLayout(group);
    // Narrow margins leave the choices room for "Dark grey" and "Distance" on the small screen.
    outer->setContentsMargins(3, 3, 3, 3);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setHorizontalSpacing(4);
    for (int row = 0; row < 6; ++row) {
        QLabel* label = SettingsForm::label(group, QStringLiteral("label_%1").arg(row + 1));
        m_ui.rowLabels[row] = label;
        grid->addWidget(label, row, 0);
    }
    // Addresses of the form's members, so that the loop below can both create a box and store its
    // pointer. Boxes, object names and kRowTexts share one order; a row moved in one has to move
    // in all three.
    QComboBox** boxes[] = {&m_ui.IfRecordBox,  &m_ui.IfRecoverBox, &m_ui.ColorSelBox,
                           &m_ui.trackModeBox, &m_ui.trackDisBox,  &m_ui.IfAutoSaveBox};
    const char* const names[] = {"IfRecordBox",  "IfRecoverBox", "ColorSelBox",
                                 "trackModeBox", "trackDisBox",  "IfAutoSaveBox"};
    for (int row = 0; row < 6; ++row) {
        QComboBox* box = SettingsForm::combo(group, QString::fromLatin1(names[row]));
        box->setMinimumSize(50, 25);
        *boxes[row] = box;
        // Row 4 is the interval: its box shares the grid cell with the unit label, hence the
        // smaller minimum width and the extra layout.
        if (row == 4) {
            box->setMinimumSize(30, 25);
            auto* line = new QHBoxLayout();
            m_ui.signLabel = SettingsForm::label(group, QStringLiteral("signLabel"));
            m_ui.signLabel->setFixedWidth(static_cast<int>(30 * GetResizeX()));
            m_ui.signLabel->setAlignment(Qt::AlignCenter);
            line->addWidget(box);
            line->addWidget(m_ui.signLabel);
            grid->addLayout(line, row, 1);
        } else {
            grid->addWidget(box, row, 1);
        }
    }
    m_ui.ColorSelBox->setMaxVisibleItems(8);
    for (const char* interval : {"1", "2", "3", "4", "5"})
        m_ui.trackDisBox->addItem(QString::fromLatin1(interval));
    outer->addWidget(group);
    outer->addStretch(1);
    auto* bottom = new QHBoxLayout();
    m_ui.returnBtn =
        SettingsForm::backButton(this, QStringLiteral("returnBtn"), GetResizeX(), GetResizeY());
    bottom->addWidget(m_ui.returnBtn);
    bottom->addStretch(1);
    outer->addLayout(bottom);
    // Has to come last, since it writes to the row labels, the boxes and signLabel created above.
    retranslateForm();
}

void CPfrmTrackSet::retranslateForm()
{
    setWindowTitle(form("Form"));
    for (int row = 0; row < 6; ++row)
        m_ui.rowLabels[row]->setText(form(kRowTexts[row]));
    setItems(m_ui.IfRecordBox, {"开", "关"});
    setItems(m_ui.IfRecoverBox, {"是", "否"});
    setItems(m_ui.trackModeBox, {"时间", "距离"});
    setItems(m_ui.IfAutoSaveBox, {"是", "否"});
    m_ui.signLabel->setText(form("秒"));
}

QString CPfrmTrackSet::GetTitleName()
{
    return tr("Track Setting");
}

// The labels share the width of the longest text in the page's font: the design's 110 holds the
// English ones, not "记录满后重头覆盖".
void CPfrmTrackSet::fitLabelWidths()
{
    // Two passes: the first finds the widest caption, the second gives that width to all labels. A
    // caption 130 wide with margin 0 needs 130 + 0 + 2 = 132, which at factor 1 replaces the
    // starting 110.
    int labelWidth = static_cast<int>(110 * GetResizeX());
    for (QLabel* label : m_ui.rowLabels) {
        // Applies the style sheet's font before measuring; otherwise the width could be taken from
        // another font.
        label->ensurePolished();
        labelWidth = std::max(labelWidth, label->fontMetrics().horizontalAdvance(label->text()) +
                                              2 * label->margin() + 2);
    }
    for (QLabel* label : m_ui.rowLabels)
        label->setFixedWidth(labelWidth);
}

// Can run many times on the same page object. Qt::UniqueConnection keeps a repeated connect from
// adding a second connection, with which one change would run its slot twice.
void CPfrmTrackSet::slotBeforeShow()
{
    fitLabelWidths();
    CPAppSettings& settings = GetDoc()->GetSettings();
    const int itemHeight = static_cast<int>(23 * GetResizeY());

    m_ui.ColorSelBox->clear();
    for (const colStruct& colour : m_trackColor)
        m_ui.ColorSelBox->addItem(QCoreApplication::translate("QObject", colour.name));
    ReSetComboxItemHeight(itemHeight, m_ui.ColorSelBox);
    // Connected before the stored colour is selected. The first addItem has already made row 0
    // current, so a stored index above 0 emits the signal and TrackColorChanged hands the colour
    // to the track store.
    connect(m_ui.ColorSelBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &CPfrmTrackSet::TrackColorChanged, Qt::UniqueConnection);
    // Brings a stored index into the table's range and keeps the corrected one in the settings: -1
    // becomes 0, and kColourCount becomes kColourCount - 1.
    settings.m_trackColorIndex = qBound(0, settings.m_trackColorIndex, kColourCount - 1);
    m_ui.ColorSelBox->setCurrentIndex(settings.m_trackColorIndex);

    for (QComboBox* box : {m_ui.IfRecordBox, m_ui.IfRecoverBox, m_ui.trackModeBox, m_ui.trackDisBox,
                           m_ui.IfAutoSaveBox})
        ReSetComboxItemHeight(itemHeight, box);

    m_ui.IfAutoSaveBox->setCurrentIndex(settings.m_tmpTrackSaveInFull ? 0 : 1);
    connect(m_ui.IfAutoSaveBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &CPfrmTrackSet::IfAutoSaveTmpTrackChanged, Qt::UniqueConnection);

    // On the first show these values are loaded before their slots are connected, so loading them
    // does not restart the recording.
    m_ui.trackModeBox->setCurrentIndex(settings.m_trackMode);
    m_ui.trackDisBox->setEditText(QString::number(settings.m_trackDis));
    m_ui.signLabel->setText(settings.m_trackMode != 0 ? tr("m") : tr("s"));
    m_ui.IfRecordBox->setCurrentIndex(settings.m_trackIsRecord != 0 ? 0 : 1);
    m_ui.IfRecoverBox->setCurrentIndex(settings.m_trackIsRecover != 0 ? 0 : 1);

    connect(m_ui.IfRecordBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &CPfrmTrackSet::IfTrackReocrdChanged, Qt::UniqueConnection);
    connect(m_ui.IfRecoverBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &CPfrmTrackSet::TrackMannerChanged, Qt::UniqueConnection);
    connect(m_ui.trackModeBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &CPfrmTrackSet::TrackModeChanged, Qt::UniqueConnection);
    // The interval can be picked from the list or typed, so both signals lead to the same slot,
    // which ignores their arguments and reads the box itself.
    connect(m_ui.trackDisBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &CPfrmTrackSet::TrackRecordDisChanged, Qt::UniqueConnection);
    connect(m_ui.trackDisBox, &QComboBox::editTextChanged, this,
            &CPfrmTrackSet::TrackRecordDisChanged, Qt::UniqueConnection);
    UpdateTitleBarPageName();
}

void CPfrmTrackSet::IfTrackReocrdChanged(int index)
{
    if (index == 0) {
        // The state is set first because ApplyRecordMode starts the recorder only when
        // GetTrackRecordState reports true.
        trackSettings()->SetTrackRecordState(true);
        ApplyRecordMode();
    } else {
        trackSettings()->SetTrackRecordState(false);
        CTrackMan::Instance()->Stop();
    }
    GetDoc()->GetSettings().m_trackIsRecord = index == 0 ? 1 : 0;
}

void CPfrmTrackSet::TrackMannerChanged(int index)
{
    const bool overwrite = index == 0;
    trackSettings()->SetTrackOverWriteMode(overwrite);
    // The log track holds its own overwrite flag, so it is told in addition to the track settings.
    CTrackMan::Instance()->GetLogTrack()->SetOverWrt(overwrite);
    GetDoc()->GetSettings().m_trackIsRecover = overwrite ? 1 : 0;
}

void CPfrmTrackSet::TrackColorChanged(int index)
{
    // Clearing a box reports index -1, which must not reach the colour table or the settings.
    if (index < 0 || index >= kColourCount)
        return;
    GetDoc()->GetSettings().m_trackColorIndex = index;
    trackSettings()->SetTrackDefaultColor(Globe::QColorToRGB(m_trackColor[index].color));
}

void CPfrmTrackSet::TrackModeChanged(int index)
{
    GetDoc()->GetSettings().m_trackMode = index;
    ApplyRecordMode();
}

void CPfrmTrackSet::TrackRecordDisChanged()
{
    // A number below 1 is replaced by "1" in the box. That emits editTextChanged and runs this
    // slot again, nested, before the outer call goes on; typing 0 thus ends with m_trackDis at 1.
    if (SettingsForm::editNumber(m_ui.trackDisBox) < 1)
        m_ui.trackDisBox->setEditText(QStringLiteral("1"));
    GetDoc()->GetSettings().m_trackDis = SettingsForm::editNumber(m_ui.trackDisBox);
    ApplyRecordMode();
}

void CPfrmTrackSet::IfAutoSaveTmpTrackChanged(int index)
{
    const bool save = index == 0;
    CPAppSettings& settings = GetDoc()->GetSettings();
    settings.m_tmpTrackSaveInFull = save;
    trackSettings()->SetTmpTkIsSaveInFull(save);
    // Switching off leaves the stored start position as it was; only switching on takes a new one.
    if (!save)
        return;
    int position = 0;
    // If the log track reports no start of the temporary track, position 0 is used. The track
    // settings and the application settings get the same number.
    if (!CTrackMan::Instance()->GetLogTrack()->GetTmpTrackStart(position))
        position = 0;
    trackSettings()->SetTmpTkStartPos(position);
    settings.m_tmpTrackStartPos = position;
}

// Passes mode and interval from the boxes to the track settings and sets the matching unit sign.
// The same number serves as distance and as time, the time being at least 1: with 5 in the box
// both are 5, and the mode tells which applies.
void CPfrmTrackSet::ApplyRecordMode()
{
    const int value = SettingsForm::editNumber(m_ui.trackDisBox);
    const int time = value < 1 ? 1 : value;
    if (m_ui.trackModeBox->currentIndex() != 0) {
        trackSettings()->SetTrackRecordMode(RecTrackByDistance, value, time);
        m_ui.signLabel->setText(tr("m"));
    } else {
        trackSettings()->SetTrackRecordMode(RecTrackByTime, value, time);
        m_ui.signLabel->setText(tr("s"));
    }
    // Stop and Start follow the new mode, so a recording in progress begins again with it. With
    // recording off, only the mode is stored.
    if (trackSettings()->GetTrackRecordState()) {
        CTrackMan::Instance()->Stop();
        CTrackMan::Instance()->Start();
    }
}

void CPfrmTrackSet::GoBack()
{
    CPSound::Beep();
    // Detached before the box is emptied here and refilled on the next show: the first addItem
    // then makes row 0 current, and an attached slot would overwrite the stored colour index with
    // 0.
    disconnect(m_ui.ColorSelBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
               &CPfrmTrackSet::TrackColorChanged);
    SaveFormImage();
    m_ui.ColorSelBox->clear();
    GetDoc()->SaveConfig();
    g_MainFrm->GoBack(true);
}
