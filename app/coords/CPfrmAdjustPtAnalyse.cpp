/*
 * Lists calibration residuals in a read-only table and can store the parameters they belong to.
 * The opener hands over residuals, parameters and slot through the setters before the page is
 * shown, as the table is filled only in slotBeforeShow. The apply button passes the kept
 * parameters and slot to applyCalibration, which the result page uses too.
 */
#include "app/coords/CPfrmAdjustPtAnalyse.h"

#include "app/coords/CPfrmAdjustPtRlt.h"
#include "common/CPSound.h"
#include "framework/core/CPMainFrame.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

constexpr const char* kLayoutContext = "frmAdjustPtAnalyseClass";
constexpr int kPageWidth = 240;
constexpr int kPageHeight = 300;
constexpr int kSectionWidth = 55;

QString component(double value)
{
    // Fixed notation with four decimals and a point in every locale: 0.01234 becomes "0.0123". The
    // field width of 3 never pads, since such a number is already at least six characters long.
    return QStringLiteral("%1").arg(value, 3, 'f', 4);
}

} // namespace

CPfrmAdjustPtAnalyse::CPfrmAdjustPtAnalyse(QWidget* parent) : CPFormBase(parent)
{
    setObjectName(QStringLiteral("frmAdjustPtAnalyseClass"));
    buildForm();
    setFormStyleSheet(QStringLiteral(":/STYLE/AdjustPtAnalyse.qss"));
    connect(m_backBtn, &QPushButton::clicked, this, &CPfrmAdjustPtAnalyse::GoBack);
    connect(m_applyBtn, &QPushButton::clicked, this, &CPfrmAdjustPtAnalyse::Applay);
}

CPfrmAdjustPtAnalyse::~CPfrmAdjustPtAnalyse() = default;

QString CPfrmAdjustPtAnalyse::GetTitleName()
{
    return tr("Adjust Pt Anal");
}

// Applay stores exactly these two values, so they must come from the same calibration as the
// residuals on show.
void CPfrmAdjustPtAnalyse::SetBursaParams(const ST_BURSA_PARA& params, int datumIndex)
{
    m_params = params;
    m_datumIndex = datumIndex;
}

void CPfrmAdjustPtAnalyse::buildForm()
{
    const float fx = GetResizeX();
    const float fy = GetResizeY();
    setFixedSize(int(kPageWidth * fx), int(kPageHeight * fy));
    auto* column = new QVBoxLayout(this);
    auto* group = new QGroupBox(this);
    group->setObjectName(QStringLiteral("groupBox"));
    auto* inner = new QVBoxLayout(group);
    m_table = new QTableWidget(0, 3, group);
    m_table->setObjectName(QStringLiteral("tableWidget"));
    // Only the starting width; FillResidualTable fits the columns to their contents afterwards.
    m_table->horizontalHeader()->setDefaultSectionSize(int(kSectionWidth * fx));
    m_table->horizontalHeader()->setHighlightSections(false);
    m_table->horizontalHeader()->setSortIndicatorShown(false);
    m_table->verticalHeader()->hide();
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    inner->addWidget(m_table);
    column->addWidget(group, 1);

    auto* buttons = new QHBoxLayout;
    m_backBtn = new QPushButton(QIcon(QStringLiteral(":/images/common/back.png")), QString(), this);
    m_backBtn->setObjectName(QStringLiteral("backpushBtn"));
    m_backBtn->setFlat(true);
    m_backBtn->setFixedSize(int(41 * fx), int(41 * fy));
    // Reads the size fixed on the line before, so the icon fills the button at any scale.
    m_backBtn->setIconSize(m_backBtn->size());
    m_applyBtn = new QPushButton(this);
    m_applyBtn->setObjectName(QStringLiteral("btnApplay"));
    m_applyBtn->setFlat(true);
    m_applyBtn->setFixedSize(int(81 * fx), int(41 * fy));
    buttons->addWidget(m_backBtn);
    buttons->addStretch(1);
    buttons->addWidget(m_applyBtn);
    column->addLayout(buttons);
    // Comes last because it writes to the table header and the apply button, which must exist by
    // then.
    applyTexts();
}

void CPfrmAdjustPtAnalyse::applyTexts()
{
    setWindowTitle(QCoreApplication::translate(kLayoutContext, "Resiudal Erro Analyse "));
    m_table->setHorizontalHeaderLabels({QCoreApplication::translate(kLayoutContext, "Point"),
                                        QCoreApplication::translate(kLayoutContext, "ΔX"),
                                        QCoreApplication::translate(kLayoutContext, "ΔY")});
    m_applyBtn->setText(QCoreApplication::translate(kLayoutContext, "Applay"));
}

void CPfrmAdjustPtAnalyse::showEvent(QShowEvent* event)
{
    // Looks the texts up again at each showing, so a translator installed after construction takes
    // effect.
    applyTexts();
    CPFormBase::showEvent(event);
}

void CPfrmAdjustPtAnalyse::FillResidualTable()
{
    // Going down to zero rows deletes the old items first; with no residuals the table simply
    // stays empty.
    m_table->setRowCount(0);
    m_table->setRowCount(int(m_residuals.size()));
    for (int i = 0; i < int(m_residuals.size()); ++i) {
        const ST_PT& residual = m_residuals[size_t(i)];
        // The point column holds the index in the residual list, counted from zero: three
        // residuals show 0, 1 and 2. The table takes ownership of the items.
        m_table->setItem(i, 0, new QTableWidgetItem(QString::number(i)));
        m_table->setItem(i, 1, new QTableWidgetItem(component(residual.x)));
        m_table->setItem(i, 2, new QTableWidgetItem(component(residual.y)));
    }
    m_table->resizeColumnsToContents();
}

void CPfrmAdjustPtAnalyse::slotBeforeShow()
{
    UpdateTitleBarPageName();
    FillResidualTable();
}

void CPfrmAdjustPtAnalyse::GoBack()
{
    CPSound::Beep();
    if (g_MainFrm)
        g_MainFrm->GoBack(true);
}

void CPfrmAdjustPtAnalyse::Applay()
{
    // The question, the storing and the check for a document all happen in applyCalibration;
    // declining leaves the page as it is.
    applyCalibration(m_params, m_datumIndex);
}
