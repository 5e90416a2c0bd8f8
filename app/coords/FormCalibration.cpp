/*
 * Keeps a list of control-point pairs, shows it in a table and fits the ticked pairs into the
 * seven parameters of a datum slot. m_pairs holds the data and the table mirrors it: row i shows
 * m_pairs[i], and blank rows fill the table up to kMinRows. Pairs arrive one at a time from the
 * input page through the shared g_CalibPtInput, or from a CSV file that replaces the whole list.
 * Ticks exist only in the table, so a fit takes the choice from column 0 and the coordinates from
 * m_pairs. Parameters, residuals and points are then handed to the result page before it is shown.
 */
#include "app/coords/FormCalibration.h"

#include "app/coords/CPfrmAdjustPtRlt.h"
#include "app/coords/CalibPtFile.h"
#include "app/coords/FormCalibrationInput.h"
#include "common/Globe.h"
#include "framework/core/CAvrenta.h"
#include "framework/core/CPAppSettings.h"
#include "framework/core/CPDocument.h"
#include "framework/core/CPMainFrame.h"
#include "framework/core/CSetCoord.h"
#include "framework/widgets/CPFileDialog.h"
#include "framework/widgets/CPMsgDialog.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* kLayoutContext = "FormCalibration";
constexpr int kPageWidth = 240;
constexpr int kPageHeight = 300;
constexpr int kRowHeight = 30;
constexpr int kButtonHeight = 23;
constexpr int kButtonWidth = 78;
constexpr int kComboItemHeight = 23;
// Both factors serve the display only: the fit and the export take the values in m_pairs as
// stored.
constexpr double kFeetPerMetre = 3.28083;
constexpr double kNauticalPerKm = 0.539611;

// The width is a minimum that pads with blanks on the left and never cuts: 1.5 with width 8 and 6
// decimals gives "1.500000", while 0.54 with width 8 and 3 decimals gives "0.540" behind three
// blanks.
QString number(double value, int width, int decimals)
{
    return QStringLiteral("%1").arg(value, width, 'f', decimals);
}

bool finite(const ST_BURSA_PARA& p)
{
    return std::isfinite(p.DX) && std::isfinite(p.DY) && std::isfinite(p.DZ) &&
           std::isfinite(p.RX) && std::isfinite(p.RY) && std::isfinite(p.RZ) && std::isfinite(p.K);
}

// An empty list counts as finite, because all_of is true when there are no elements;
// onBtnCalibration therefore tests for empty residuals separately.
bool finite(const std::vector<ST_PT>& residuals)
{
    return std::all_of(residuals.begin(), residuals.end(), [](const ST_PT& r) {
        return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.h);
    });
}

} // namespace

// buildForm must run first, as it creates the box and the table used here. The slot is selected
// before showAllPairs because ShowPtPair reads the current index of the box to choose the target
// format.
FormCalibration::FormCalibration(QWidget* parent) : CPFormBase(parent)
{
    setObjectName(QStringLiteral("FormCalibration"));
    buildForm();
    setFormStyleSheet(QStringLiteral(":/STYLE/Calibration.qss"));

    m_datumBox->clear();
    const int datums = coord() ? coord()->getDatumCount() : CSetCoord::kDatumCount;
    // Box indices start at 0 and are passed to getDatum unchanged, while the labels count from 1:
    // index 2 reads "Datum 3".
    for (int i = 1; i <= datums; ++i)
        m_datumBox->addItem(tr("Datum %1").arg(i));
    ReSetComboxItemHeight(int(kComboItemHeight * GetResizeY()), m_datumBox);
    m_datumBox->setCurrentIndex(coord() ? coord()->GetDatumNo() : 0);
    showAllPairs();
}

FormCalibration::~FormCalibration() = default;

QString FormCalibration::GetTitleName()
{
    return tr("Calibration Point");
}

// Looked up again on each call and null without a document, so callers test the result before
// using it.
CSetCoord* FormCalibration::coord() const
{
    CPDocument* doc = GetDoc();
    return doc ? doc->GetSettings().GetCoordParam() : nullptr;
}

// The cast relies on the form's layout being the grid that buildForm installs, so that grid must
// exist before the first button is added.
QPushButton* FormCalibration::addButton(const char* name, const char* text, int row, int column)
{
    auto* button = new QPushButton(QCoreApplication::translate(kLayoutContext, text), this);
    button->setObjectName(QLatin1String(name));
    button->setFixedHeight(int(kButtonHeight * GetResizeY()));
    // On a 320x240 screen the width is left to the grid, whose three columns stretch equally.
    if (!Globe::IsScreen320240())
        button->setFixedWidth(int(kButtonWidth * GetResizeX()));
    static_cast<QGridLayout*>(layout())->addWidget(button, row, column);
    return button;
}

void FormCalibration::buildForm()
{
    setFixedSize(int(kPageWidth * GetResizeX()), int(kPageHeight * GetResizeY()));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(3, 3, 3, 3);
    grid->setHorizontalSpacing(0);
    grid->setVerticalSpacing(3);
    auto* label = new QLabel(QCoreApplication::translate(kLayoutContext, "Base"), this);
    label->setObjectName(QStringLiteral("label"));
    grid->addWidget(label, 0, 0);
    m_datumBox = new QComboBox(this);
    m_datumBox->setObjectName(QStringLiteral("cb_cbCoord"));
    grid->addWidget(m_datumBox, 0, 1, 1, 2);

    m_list = new QTableWidget(0, 3, this);
    m_list->setObjectName(QStringLiteral("list"));
    m_list->setHorizontalHeaderLabels({QCoreApplication::translate(kLayoutContext, "Sel"),
                                       QCoreApplication::translate(kLayoutContext, "SourceCoord"),
                                       QCoreApplication::translate(kLayoutContext, "TargetCoord")});
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setTabKeyNavigation(false);
    m_list->setAutoScroll(false);
    m_list->setDropIndicatorShown(false);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setGridStyle(Qt::SolidLine);
    m_list->setCornerButtonEnabled(false);
    m_list->horizontalHeader()->setHighlightSections(false);
    m_list->verticalHeader()->hide();
    grid->addWidget(m_list, 1, 0, 1, 3);

    connect(addButton("btn_add", "Add", 2, 0), &QPushButton::clicked, this,
            &FormCalibration::onBtnAdd);
    connect(addButton("btn_dell", "Dell", 2, 1), &QPushButton::clicked, this,
            &FormCalibration::onBtnDel);
    connect(addButton("btn_import", "Import", 2, 2), &QPushButton::clicked, this,
            &FormCalibration::onBtnImport);
    connect(addButton("btn_back", "back", 3, 0), &QPushButton::clicked, this,
            &FormCalibration::onBtnBack);
    connect(addButton("btn_calib", "Calibration", 3, 1), &QPushButton::clicked, this,
            &FormCalibration::onBtnCalibration);
    connect(addButton("btn_export", "export", 3, 2), &QPushButton::clicked, this,
            &FormCalibration::onBtnExport);
    grid->setRowStretch(0, 1);
    grid->setRowStretch(1, 6);
    grid->setRowStretch(2, 1);
    grid->setRowStretch(3, 1);
    for (int c = 0; c < 3; ++c)
        grid->setColumnStretch(c, 1);
}

// The pair is left unchanged; only its text is scaled. The table owns the items and deletes those
// they replace, so a row can be filled again, but that also ticks it again.
void FormCalibration::ShowPtPair(const CalibPtPair& pair, int row)
{
    const CPDocument* doc = GetDoc();
    const bool feet = doc && doc->GetSettings().GetHeightUnit() == 1;
    const double heightFactor = feet ? kFeetPerMetre : 1.0;
    m_list->setItem(row, 1,
                    new QTableWidgetItem(QLatin1Char('(') + number(pair.B, 8, 6) +
                                         QLatin1Char(',') + number(pair.L, 8, 6) +
                                         QLatin1Char(',') + number(pair.H * heightFactor, 3, 1) +
                                         QLatin1Char(')')));

    // Plane targets are lengths and follow the distance unit. Other types are printed as stored
    // with six decimals, and so is the target when there are no coordinate settings.
    const bool plane =
        coord() && coord()->getDatum(m_datumBox->currentIndex()).coordType == CoordPlane;
    QString target;
    if (plane) {
        double factor = 1.0;
        const int unit = doc ? int(doc->GetSettings().GetDisUnit()) : 0;
        // With unit 1 a stored 1000 becomes 1000 * 0.001 * 0.539611 and shows as 0.540; with unit
        // 2 a stored 100 shows as 328.083. Other units leave the number as it is.
        if (unit == 1)
            factor = 0.001 * kNauticalPerKm;
        else if (unit == 2)
            factor = kFeetPerMetre;
        target = number(pair.x * factor, 8, 3) + QLatin1Char(',') + number(pair.y * factor, 8, 3);
    } else {
        target = number(pair.x, 8, 6) + QLatin1Char(',') + number(pair.y, 8, 6);
    }
    m_list->setItem(row, 2,
                    new QTableWidgetItem(QLatin1Char('(') + target + QLatin1Char(',') +
                                         number(pair.h * heightFactor, 3, 1) + QLatin1Char(')')));
    m_list->setRowHeight(row, int(kRowHeight * GetResizeY()));
    // A new item starts ticked whatever the row showed before, so the pair takes part in the next
    // fit unless the user clears it.
    auto* tick = new QTableWidgetItem;
    tick->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
    tick->setCheckState(Qt::Checked);
    m_list->setItem(row, 0, tick);
}

// Rebuilds the table from m_pairs, which drops the ticks the user had cleared. Two pairs give two
// filled and four blank rows, nine pairs give nine rows.
void FormCalibration::showAllPairs()
{
    m_list->setRowCount(std::max(int(m_pairs.size()), kMinRows));
    m_list->clearContents();
    for (int r = 0; r < int(m_list->rowCount()); ++r)
        m_list->setRowHeight(r, int(kRowHeight * GetResizeY()));
    for (int i = 0; i < int(m_pairs.size()); ++i)
        ShowPtPair(m_pairs[size_t(i)], i);
    m_list->resizeColumnsToContents();
}

void FormCalibration::appendPair(const CalibPtPair& pair)
{
    const int row = int(m_pairs.size());
    // The third pair gets row 2, which already exists as a blank one; the seventh gets row 6, one
    // past the end, and needs the insertion because setItem cannot fill a row that is not there.
    if (row >= kMinRows)
        m_list->insertRow(row);
    m_pairs.push_back(pair);
    ShowPtPair(pair, row);
}

void FormCalibration::showMessage(const QString& text)
{
    CPMsgDialog box;
    box.SetText(text);
    if (g_MainFrm)
        g_MainFrm->ShowMessageBox(&box);
}

void FormCalibration::onBtnAdd()
{
    // The record is reset and given the type and format of the slot before the switch, because the
    // input page loads its fields from it when it is about to be shown.
    g_CalibPtInput.pair = CalibPtPair();
    if (const CSetCoord* c = coord()) {
        const ST_COORSYSPARA& datum = c->getDatum(m_datumBox->currentIndex());
        g_CalibPtInput.coordType = datum.coordType;
        g_CalibPtInput.poiFormat = datum.poiFormat;
    }
    if (!g_MainFrm || !g_MainFrm->SwitchToView(401, CPPageMgr::SlideRight, false))
        return;
    // Connected after the switch, when the current view is expected to be the input page; for any
    // other view the cast gives null and nothing is connected.
    if (auto* input = qobject_cast<FormCalibrationInput*>(g_MainFrm->GetCurrentView()))
        connect(input, &FormCalibrationInput::completed, this, &FormCalibration::onBtnAddComplete);
}

// Runs inside the emit of completed, with the pair already in g_CalibPtInput and the input page
// not yet gone back. The connection is dropped because onBtnAdd makes a new one, and two of them
// would append the pair twice.
void FormCalibration::onBtnAddComplete()
{
    if (auto* input = qobject_cast<FormCalibrationInput*>(sender()))
        disconnect(input, &FormCalibrationInput::completed, this,
                   &FormCalibration::onBtnAddComplete);
    appendPair(g_CalibPtInput.pair);
    m_list->resizeColumnsToContents();
}

void FormCalibration::onBtnDel()
{
    QModelIndexList rows = m_list->selectionModel()->selectedRows();
    // Highest row first, so that a removal does not shift rows still waiting: with rows 1 and 3
    // selected, removing 1 first would move row 3 up to 2, and the wrong pair would go.
    std::sort(rows.begin(), rows.end(),
              [](const QModelIndex& a, const QModelIndex& b) { return a.row() > b.row(); });
    for (const QModelIndex& index : rows) {
        const int row = index.row();
        // Blank filler rows can be selected too, but have no pair behind them.
        if (row < 0 || row >= int(m_pairs.size()))
            continue;
        // Removing the table row together with its pair keeps the ticks of the other rows with
        // their own pairs. setRowCount then adds a blank row at the end if fewer than six are
        // left.
        m_list->removeRow(row);
        m_pairs.erase(m_pairs.begin() + row);
        m_list->setRowCount(std::max(int(m_pairs.size()), kMinRows));
    }
}

void FormCalibration::onBtnImport()
{
    CPFileDialog dialog;
    dialog.setAcceptMode(CPFileDialog::Import);
    dialog.setFilter(QStringLiteral(".csv"));
    if (!g_MainFrm || g_MainFrm->ShowFileDialog(&dialog) == 0)
        return;
    // The file is read whole before the list is touched: a file that cannot be read keeps it.
    const auto pairs = CalibPtFile::readFile(dialog.getSelectedFile());
    if (!pairs) {
        showMessage(tr("Import Fail!"));
        return;
    }
    m_pairs = *pairs;
    showAllPairs();
}

void FormCalibration::onBtnExport()
{
    CPFileDialog dialog;
    dialog.setAcceptMode(CPFileDialog::Save);
    dialog.setFilter(QStringLiteral(".csv"));
    if (!g_MainFrm || g_MainFrm->ShowFileDialog(&dialog) == 0)
        return;
    // Only the folder is taken from the dialog; nextFreePath chooses the file name. Pairs are
    // written whether ticked or not.
    const QString path = CalibPtFile::nextFreePath(dialog.getCurrentDir());
    if (!CalibPtFile::writeFile(path, m_pairs))
        showMessage(tr("Export Fail!"));
}

void FormCalibration::onBtnCalibration()
{
    // Only rows ticked at this moment take part. With three pairs and row 1 cleared, points holds
    // pairs 0 and 2, so its indices are not table rows.
    std::vector<ST_CTRLPT> points;
    for (int r = 0; r < int(m_pairs.size()); ++r) {
        const QTableWidgetItem* tick = m_list->item(r, 0);
        if (tick && tick->checkState() == Qt::Checked)
            points.push_back(m_pairs[size_t(r)].toCtrlPt());
    }
    if (points.empty()) {
        showMessage(tr("None Adjust Pt!"));
        return;
    }
    const CSetCoord* c = coord();
    if (!c)
        return;
    const int datumIndex = m_datumBox->currentIndex();
    // A copy of the slot; this method does not write the fitted parameters back to the settings
    // but passes them on with the slot's index.
    const ST_COORSYSPARA datum = c->getDatum(datumIndex);
    ST_COORSYSPARA wgs84;
    wgs84.ellipsePara = g_EllipseWGS84;
    wgs84.bursaPara = ST_BURSA_PARA();
    wgs84.coordType = CoordGeographic;

    CAvrenta fit;
    const int n = int(points.size());
    const int solved = fit.CalBursaPara(points.data(), n, wgs84, datum);
    const ST_BURSA_PARA params = fit.getBursaParams();
    // Stays empty when the fit reports failure or has no residuals, and the check below treats
    // that as a failed fit. Otherwise it takes n entries, one for each point.
    std::vector<ST_PT> residuals;
    if (solved != 0 && fit.getResidual() != nullptr)
        residuals.assign(fit.getResidual(), fit.getResidual() + n);
    // Coincident points leave the normal equations singular; what comes out is no result.
    if (solved == 0 || residuals.empty() || !finite(params) || !finite(residuals)) {
        showMessage(tr("Cal Bursa Fail!"));
        return;
    }
    auto* result =
        g_MainFrm ? qobject_cast<CPfrmAdjustPtRlt*>(g_MainFrm->getPageMgr().GetPageFromType(245))
                  : nullptr;
    if (!result)
        return;
    // Everything is set before the switch, so the page already holds the data of this fit when it
    // appears.
    result->SetBursaParams(params);
    result->SetResidual(residuals);
    result->SetDatumIndex(datumIndex);
    result->SetControlPoints(points);
    g_MainFrm->SwitchToView(245, CPPageMgr::SlideRight, false);
}

void FormCalibration::onBtnBack()
{
    if (g_MainFrm)
        g_MainFrm->GoBack(true);
}
