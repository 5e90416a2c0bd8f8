/*
 * Shows the seven parameters of a finished calibration and lets the user store, export or analyse
 * them. The setters fill the members before the page is shown, slotBeforeShow copies the
 * parameters into disabled edits, and all later actions work from the members, not from the edit
 * texts. Storing goes through applyCalibration, shared with page 246; export and analysis are
 * reached through the popup menu, whose entry order popMenuClicked relies on.
 */
#include "app/coords/CPfrmAdjustPtRlt.h"

#include "app/coords/CPfrmAdjustPtAnalyse.h"
#include "app/coords/DatumFile.h"
#include "common/CPSound.h"
#include "common/Globe.h"
#include "framework/core/CPAppSettings.h"
#include "framework/core/CPDocument.h"
#include "framework/core/CPMainFrame.h"
#include "framework/core/CSetCoord.h"
#include "framework/widgets/CPFileDialog.h"
#include "framework/widgets/CPMsgDialog.h"
#include "framework/widgets/CPMyLineEdit.h"
#include "framework/widgets/CPfrmPopupMenu.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr const char* kLayoutContext = "frmAdjustPtRltClass";
constexpr int kPageWidth = 240;
constexpr int kPageHeight = 300;
constexpr int kLabelWidth = 100;
constexpr int kLabelHeight = 20;
constexpr int kEditWidth = 120;
constexpr int kButtonWidth = 78;
constexpr int kButtonHeight = 37;
constexpr int kMenuIconSide = 24;

// One parameter line of the form. The limits of the edit run from -range to range, and decimals
// serves both the edit and the formatting in ShowParams. labelText is only marked for translation
// here; applyTexts translates it.
struct Row
{
    const char* label;
    const char* labelText;
    const char* edit;
    double range;
    int decimals;
};

// The position in this table is also the grid row, the index into m_labels and m_edits, and the
// index into the values array of ShowParams. Reordering the rows means reordering that array as
// well, or values appear under the wrong labels.
const Row kRows[7] = {
    {"labDx", QT_TRANSLATE_NOOP("frmAdjustPtRltClass", "DXtoWGS84:"), "lineEditDx", 999999.99, 5},
    {"labDy", QT_TRANSLATE_NOOP("frmAdjustPtRltClass", "DYtoWGS84:"), "lineEditDy", 999999.99, 5},
    {"labDz", QT_TRANSLATE_NOOP("frmAdjustPtRltClass", "DZtoWGS84:"), "lineEditDz", 999999.99, 5},
    {"labRx", QT_TRANSLATE_NOOP("frmAdjustPtRltClass", "RXtoWGS84:"), "lineEditRx", 36000.0, 4},
    {"labRy", QT_TRANSLATE_NOOP("frmAdjustPtRltClass", "RYtoWGS84:"), "lineEditRy", 36000.0, 4},
    {"labRz", QT_TRANSLATE_NOOP("frmAdjustPtRltClass", "RZtoWGS84:"), "lineEditRz", 36000.0, 4},
    {"labK", QT_TRANSLATE_NOOP("frmAdjustPtRltClass", "KtoWGS84(ppm):"), "lineEditKscale",
     999.999999, 10},
};

// Asks a question with OK and Cancel; true only for OK (closing the box is a cancel).
bool confirm(const QString& text)
{
    CPMsgDialog box;
    box.SetText(text);
    box.AddButton(QCoreApplication::translate("CPfrmAdjustPtRlt", "OK"));
    box.AddButton(QCoreApplication::translate("CPfrmAdjustPtRlt", "Cancel"));
    // Without a main frame the box cannot be shown, and the missing answer counts as a cancel.
    if (!g_MainFrm)
        return false;
    g_MainFrm->ShowMessageBox(&box);
    // Results count the buttons in the order they were added, so OK has to stay the first one.
    return box.Result() == 0;
}

} // namespace

// Works on the values passed in and not on page state, which lets both pages call it. The question
// comes before the lookup of the document; with no document nothing is stored.
void applyCalibration(const ST_BURSA_PARA& params, int datumIndex)
{
    if (!confirm(QCoreApplication::translate("CPfrmAdjustPtRlt", "Save Adjust Pt Result?")))
        return;
    CPDocument* doc = g_MainFrm ? g_MainFrm->GetDoc() : nullptr;
    if (!doc)
        return;
    // The slot is changed in the settings first, since SaveConfig can only write what they already
    // hold.
    doc->GetSettings().GetCoordParam()->SetBursaPara(params, datumIndex);
    doc->SaveConfig();
}

CPfrmAdjustPtRlt::CPfrmAdjustPtRlt(QWidget* parent) : CPFormBase(parent)
{
    setObjectName(QStringLiteral("frmAdjustPtRltClass"));
    buildForm();
    setFormStyleSheet(QStringLiteral(":/STYLE/AdjustPtRlt.qss"));
    // The menu is a child of the page and starts hidden; ShowPopMenu fills it anew for each
    // opening.
    m_menu = new CPfrmPopupMenu(this);
    m_menu->hide();
    connect(m_backBtn, &QPushButton::clicked, this, &CPfrmAdjustPtRlt::GoBack);
    connect(m_menuBtn, &QPushButton::clicked, this, &CPfrmAdjustPtRlt::ShowPopMenu);
    connect(m_saveBtn, &QPushButton::clicked, this, &CPfrmAdjustPtRlt::SaveRlt);
    connect(m_menu, &CPfrmPopupMenu::MenuClicked, this, &CPfrmAdjustPtRlt::popMenuClicked);
}

CPfrmAdjustPtRlt::~CPfrmAdjustPtRlt() = default;

QString CPfrmAdjustPtRlt::GetTitleName()
{
    return tr("Adjust Pt Result");
}

void CPfrmAdjustPtRlt::buildForm()
{
    const float fx = GetResizeX();
    const float fy = GetResizeY();
    setFixedSize(int(kPageWidth * fx), int(kPageHeight * fy));
    auto* column = new QVBoxLayout(this);
    auto* group = new QGroupBox(this);
    group->setObjectName(QStringLiteral("groupBox"));
    auto* grid = new QGridLayout(group);
    // A label and its edit take 220 of the 240 design pixels: the margins share the rest.
    column->setContentsMargins(3, 3, 3, 3);
    grid->setContentsMargins(3, 3, 3, 3);
    grid->setHorizontalSpacing(3);
    for (int i = 0; i < 7; ++i) {
        auto* label = new QLabel(group);
        label->setObjectName(QLatin1String(kRows[i].label));
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setFixedSize(int(kLabelWidth * fx), int(kLabelHeight * fy));
        auto* edit = new CPMyLineEdit(group);
        edit->setObjectName(QLatin1String(kRows[i].edit));
        edit->setFixedWidth(int(kEditWidth * fx));
        edit->SetDoubleForEdit(-kRows[i].range, kRows[i].range, kRows[i].decimals);
        // Disabled because the edits only display: nothing reads them back into m_params.
        edit->setEnabled(false);
        grid->addWidget(label, i, 0);
        grid->addWidget(edit, i, 1);
        m_labels[size_t(i)] = label;
        m_edits[size_t(i)] = edit;
    }
    column->addWidget(group, 1);

    auto* buttons = new QHBoxLayout;
    m_backBtn = new QPushButton(this);
    m_backBtn->setObjectName(QStringLiteral("backBtn"));
    m_menuBtn =
        new QPushButton(QIcon(QStringLiteral(":/images/common/MenuEdit.PNG")), QString(), this);
    m_menuBtn->setObjectName(QStringLiteral("menuBtn"));
    m_menuBtn->setIconSize(QSize(int(kMenuIconSide * fx), int(kMenuIconSide * fy)));
    m_saveBtn = new QPushButton(this);
    m_saveBtn->setObjectName(QStringLiteral("SaveBtn"));
    for (QPushButton* button : {m_backBtn, m_menuBtn, m_saveBtn}) {
        button->setFlat(true);
        // On a 320x240 screen only the height is fixed and the layout shares out the width.
        // Elsewhere the call below fixes both: with both factors at 2 a button is 156 by 74.
        button->setFixedHeight(int(kButtonHeight * fy));
        if (!Globe::IsScreen320240())
            button->setFixedSize(int(kButtonWidth * fx), int(kButtonHeight * fy));
        buttons->addWidget(button);
    }
    column->addLayout(buttons);
    // Needs all seven labels and the buttons, so it stays at the end.
    applyTexts();
}

void CPfrmAdjustPtRlt::applyTexts()
{
    for (int i = 0; i < 7; ++i)
        m_labels[size_t(i)]->setText(
            QCoreApplication::translate(kLayoutContext, kRows[i].labelText));
    m_backBtn->setText(QCoreApplication::translate(kLayoutContext, "Back"));
    m_saveBtn->setText(QCoreApplication::translate(kLayoutContext, "Applay"));
}

void CPfrmAdjustPtRlt::showEvent(QShowEvent* event)
{
    applyTexts();
    CPFormBase::showEvent(event);
}

void CPfrmAdjustPtRlt::ShowParams()
{
    // Same order as kRows, whose decimals format each value: a DX of 12.3 shows as "12.30000", an
    // RX of 1.5 as "1.5000". The rounding touches the text alone; m_params keeps full precision
    // for storing and export.
    const double values[7] = {m_params.DX, m_params.DY, m_params.DZ, m_params.RX,
                              m_params.RY, m_params.RZ, m_params.K};
    for (int i = 0; i < 7; ++i)
        m_edits[size_t(i)]->setText(QString::number(values[i], 'f', kRows[i].decimals));
}

void CPfrmAdjustPtRlt::slotBeforeShow()
{
    UpdateTitleBarPageName();
    ShowParams();
}

void CPfrmAdjustPtRlt::GoBack()
{
    CPSound::Beep();
    if (g_MainFrm)
        g_MainFrm->GoBack(true);
}

void CPfrmAdjustPtRlt::ShowPopMenu()
{
    CPSound::Beep();
    // Without clearing, each opening would add the entries once more and shift the meaning of the
    // indexes. Export must be entry 0 and the analysis entry 1, as popMenuClicked tests those
    // numbers.
    m_menu->Clear();
    m_menu->AddMenu(tr("Export"));
    m_menu->AddMenu(tr("Residual error Analyse"));
    m_menu->ShowOverPage();
}

void CPfrmAdjustPtRlt::keyPressEvent(QKeyEvent* event)
{
    // A key press that reaches the page closes the menu; accepting the event keeps it from going
    // on to the parent widget.
    m_menu->hide();
    event->accept();
}

void CPfrmAdjustPtRlt::popMenuClicked(int index)
{
    // Hidden before the action runs, so the menu does not lie over the file dialog or the next
    // page. An index other than 0 or 1 does nothing more.
    m_menu->hide();
    if (index == 0)
        ExportDatumXml();
    else if (index == 1)
        ShowResidualPage();
}

void CPfrmAdjustPtRlt::ShowResidualPage()
{
    CPSound::Beep();
    if (!g_MainFrm)
        return;
    // The cast yields null both for a missing page and for one of another class, and the switch is
    // then skipped.
    auto* analyse =
        qobject_cast<CPfrmAdjustPtAnalyse*>(g_MainFrm->getPageMgr().GetPageFromType(246));
    if (!analyse)
        return;
    // Handed over before the switch, because page 246 builds its table from these values in
    // slotBeforeShow.
    analyse->SetResidual(m_residuals);
    analyse->SetBursaParams(m_params, m_datumIndex);
    g_MainFrm->SwitchToView(246, CPPageMgr::SlideRight, false);
}

void CPfrmAdjustPtRlt::SaveRlt()
{
    applyCalibration(m_params, m_datumIndex);
}

void CPfrmAdjustPtRlt::showMessage(const QString& text)
{
    CPMsgDialog box;
    box.SetText(text);
    if (g_MainFrm)
        g_MainFrm->ShowMessageBox(&box);
}

void CPfrmAdjustPtRlt::ExportDatumXml()
{
    CPFileDialog dialog;
    dialog.setAcceptMode(CPFileDialog::Save);
    dialog.setFilter(QStringLiteral(".xml"));
    if (!g_MainFrm || g_MainFrm->ShowFileDialog(&dialog) == 0)
        return;
    // The user picks only the folder; the file name follows from the slot, which counts from zero:
    // index 2 gives "Datum3".
    const QString name = tr("Datum%1").arg(m_datumIndex + 1);
    const QString path = DatumFile::pathFor(dialog.getCurrentDir(), name);
    // The old file is replaced only once the new one is whole.
    if (QFileInfo::exists(path) && !confirm(tr("Directory Exists, Cover it?")))
        return;
    // The pairs, parameters and residuals come from the setters, so the export shows this
    // calibration whether or not it has been stored in the settings.
    const bool written = DatumFile::write(path, m_points, m_params, m_residuals);
    showMessage(written ? tr("Export Sussess!") : tr("Export Fail!"));
}
