/*
 * Builds the projection page: a combo of projection kinds above a two-column table of parameter
 * names and number edits. Data runs from the slot's CSetCoord through the class-wide s_entries
 * into the edits when rows are loaded, and back the same way when the return button is pressed.
 * Choosing another projection writes it to the slot first and rebuilds the rows from there, so
 * values typed before the choice are dropped. m_rows ties each table row to its parameter and must
 * match the table whenever the edits are read.
 */
#include "app/coords/CPfrmSetProj.h"

#include "common/CPSound.h"
#include "framework/core/CPAppSettings.h"
#include "framework/core/CPDocument.h"
#include "framework/core/CPMainFrame.h"
#include "framework/core/CSetCoord.h"
#include "framework/widgets/CPMyLineEdit.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

constexpr const char* kLayoutContext = "frmSetProjClass";
constexpr int kPageWidth = 240;
constexpr int kPageHeight = 300;
constexpr int kComboItemHeight = 23;
constexpr int kRowHeight = 30;

// Indexed by the type of an ST_NATION_PROJECTION, so the order must follow the type numbers.
// fillProjections bounds the index with CSetCoord::kProjectionCount, which must not exceed the ten
// names here.
const char* const kProjectionNames[] = {
    QT_TRANSLATE_NOOP("CPfrmSetProj", "Albers_Conic_Equal_Area"),
    QT_TRANSLATE_NOOP("CPfrmSetProj", "Bonne"),
    QT_TRANSLATE_NOOP("CPfrmSetProj", "Equidistant_Conic"),
    QT_TRANSLATE_NOOP("CPfrmSetProj", "Lambert_Conformal_Conic_1SP"),
    QT_TRANSLATE_NOOP("CPfrmSetProj", "Lambert_Conformal_Conic_2SP"),
    QT_TRANSLATE_NOOP("CPfrmSetProj", "Mercator"),
    QT_TRANSLATE_NOOP("CPfrmSetProj", "Polyconic"),
    QT_TRANSLATE_NOOP("CPfrmSetProj", "Transverse_Mercator"),
    QT_TRANSLATE_NOOP("CPfrmSetProj", "Universal_Transverse_Mercator"),
    QT_TRANSLATE_NOOP("CPfrmSetProj", "User_UTM")};

} // namespace

// Indexed by ProjectionRows::Entry, so the order must follow that enum. Each line holds value,
// minimum, maximum and decimals; the zeros are only start values, which loadRows replaces with the
// slot's.
std::array<CPfrmSetProj::EntryRange, ProjectionRows::EntryCount> CPfrmSetProj::s_entries = {{
    {0.0, -180.0, 180.0, 9},               // central meridian
    {0.0, -90.0, 90.0, 9},                 // first standard parallel
    {0.0, -180.0, 180.0, 9},               // zone
    {0.0, -90.0, 90.0, 9},                 // second standard parallel
    {0.0, -180.0, 180.0, 9},               // second longitude
    {0.0, -9.99999, 9.99999, 9},           // scale factor
    {0.0, -99999999.999, 99999999.999, 3}, // false easting
    {0.0, -99999999.999, 99999999.999, 3}, // false northing
    {0.0, -90.0, 90.0, 9},                 // standard latitude
}};

CPfrmSetProj::CPfrmSetProj(QWidget* parent) : CPFormBase(parent)
{
    setObjectName(QStringLiteral("frmSetProjClass"));
    buildForm();
    setFormStyleSheet(QStringLiteral(":/STYLE/SetSetProj.qss"));
    // Needs the combo and the table that buildForm makes.
    fillProjections();
    connect(m_backBtn, &QPushButton::clicked, this, &CPfrmSetProj::slotReturnBtnClick);
    connect(m_projBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &CPfrmSetProj::OnPrjectionChanged);
    m_labelFont = font();
}

CPfrmSetProj::~CPfrmSetProj() = default;

QString CPfrmSetProj::GetTitleName()
{
    return tr("Set Projection");
}

// Looked up at each use instead of being cached. Null when there is no document, so callers must
// check.
CSetCoord* CPfrmSetProj::coord() const
{
    CPDocument* doc = GetDoc();
    return doc ? doc->GetSettings().GetCoordParam() : nullptr;
}

void CPfrmSetProj::buildForm()
{
    // The base size holds at factor 1 and int() drops the fraction: a factor of 1.5 on both axes
    // gives 360 by 450.
    setFixedSize(int(kPageWidth * GetResizeX()), int(kPageHeight * GetResizeY()));
    auto* column = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    m_typeLabel = new QLabel(this);
    m_typeLabel->setObjectName(QStringLiteral("labProjType"));
    m_projBox = new QComboBox(this);
    m_projBox->setObjectName(QStringLiteral("comboBoxProjType"));
    top->addWidget(m_typeLabel);
    top->addWidget(m_projBox, 1);
    column->addLayout(top);

    m_table = new QTableWidget(0, 2, this);
    m_table->setObjectName(QStringLiteral("tableWidget"));
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->horizontalHeader()->setHighlightSections(false);
    m_table->verticalHeader()->hide();
    column->addWidget(m_table, 1);

    m_backBtn = new QPushButton(QIcon(QStringLiteral(":/images/common/back.png")), QString(), this);
    m_backBtn->setObjectName(QStringLiteral("backpushBtn"));
    m_backBtn->setFlat(true);
    m_backBtn->setFixedSize(int(41 * GetResizeX()), int(41 * GetResizeY()));
    m_backBtn->setIconSize(m_backBtn->size());
    column->addWidget(m_backBtn, 0, Qt::AlignLeft);
    applyTexts();
}

// Run while building and again before each show, so that the texts follow the translator installed
// at that moment.
void CPfrmSetProj::applyTexts()
{
    setWindowTitle(QCoreApplication::translate(kLayoutContext, "设置投影"));
    m_typeLabel->setText(QCoreApplication::translate(kLayoutContext, "投影类型:"));
    m_table->setHorizontalHeaderLabels({QCoreApplication::translate(kLayoutContext, "参数"),
                                        QCoreApplication::translate(kLayoutContext, "值")});
}

void CPfrmSetProj::fillProjections()
{
    CSetCoord* c = coord();
    // Filling a combo moves its current index. Blocked, that cannot reach OnPrjectionChanged,
    // which would replace the slot's projection, even if the combo is refilled after the signal is
    // connected.
    const QSignalBlocker block(m_projBox);
    m_projBox->clear();
    m_projList = CSetCoord::GetProjList();
    for (const ST_NATION_PROJECTION& projection : m_projList) {
        // A type outside the name table shows the record's own name, untranslated.
        const int type = projection.type;
        m_projBox->addItem(type >= 0 && type < CSetCoord::kProjectionCount
                               ? tr(kProjectionNames[type])
                               : QString::fromLatin1(projection.name));
    }
    ReSetComboxItemHeight(int(kComboItemHeight * GetResizeY()), m_projBox);
    // Without a slot, -1 leaves nothing selected.
    m_projBox->setCurrentIndex(c ? c->GetNationProjIndex() : -1);
    if (m_projList.empty())
        return;
    // Called directly, since the blocked combo signal cannot trigger it.
    loadRows();
}

// Takes every entry from the slot, shown or not, so that s_entries holds nothing of the former
// projection, then rebuilds the table for the new one. Edits not yet stored are overwritten.
void CPfrmSetProj::loadRows()
{
    CSetCoord* c = coord();
    if (!c)
        return;
    const ST_NATION_PROJECTION& projection = c->GetNationProj();
    for (int e = 0; e < ProjectionRows::EntryCount; ++e)
        s_entries[size_t(e)].value =
            ProjectionRows::entryValue(projection, static_cast<ProjectionRows::Entry>(e));
    // The rows are chosen by the record's name, not by its type or its place in the combo.
    m_rows = ProjectionRows::rowsFor(QString::fromLatin1(projection.name));

    // Going through 0 rows clears the old items and edits; setting the new count alone would keep
    // those of the remaining rows.
    m_table->setRowCount(0);
    m_table->setRowCount(int(m_rows.size()));
    for (int r = 0; r < int(m_rows.size()); ++r) {
        const ProjectionRows::Row& row = m_rows[size_t(r)];
        auto* label = new QTableWidgetItem(tr(ProjectionRows::labelText(row.label)));
        label->setFont(m_labelFont);
        label->setFlags(Qt::ItemIsEnabled);
        m_table->setItem(r, 0, label);
        m_table->setRowHeight(r, int(kRowHeight * GetResizeY()));

        auto* valueItem = new QTableWidgetItem;
        // The item under the edit is not editable, so the table opens no editor of its own there;
        // the value lives in the edit's text.
        valueItem->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        m_table->setItem(r, 1, valueItem);
        const EntryRange& entry = s_entries[size_t(row.entry)];
        // Made without a parent because setCellWidget hands it to the table, which deletes it with
        // its row.
        auto* edit = new CPMyLineEdit;
        edit->SetDoubleForEdit(entry.minimum, entry.maximum, entry.decimals);
        edit->SetInputType(CPMyLineEdit::kNumberOnly);
        // Written with a decimal point, as slotReturnBtnClick parses it, and rounded to the
        // entry's decimals: a scale of 0.9996 shows as 0.999600000, a false easting of 500000.1234
        // as 500000.123.
        edit->setText(QString::number(entry.value, 'f', entry.decimals));
        if (GetResizeX() > 1.0f)
            edit->setStyleSheet(QStringLiteral("font-size:16pt;"));
        m_table->setCellWidget(r, 1, edit);
    }
    // The labels are read whole; the values take the rest of the width.
    m_table->resizeColumnToContents(0);
}

void CPfrmSetProj::OnPrjectionChanged(int index)
{
    CSetCoord* c = coord();
    if (!c)
        return;
    // The list and the slot's count are separate sources, so the index must fit both. An index of
    // -1, no selection, leaves the slot's projection alone and only reloads the rows.
    if (index >= 0 && index < c->GetNationProjCnt() && index < int(m_projList.size()))
        c->SetNationProj(m_projList[size_t(index)]);
    loadRows();
}

// Gathers the edits into s_entries, puts them into a copy of the slot's projection and stores that
// copy whole. Leaving the page comes last and happens without a slot too.
void CPfrmSetProj::slotReturnBtnClick()
{
    CPSound::Beep();
    CSetCoord* c = coord();
    if (c) {
        for (int r = 0; r < int(m_rows.size()); ++r) {
            const auto* edit = qobject_cast<CPMyLineEdit*>(m_table->cellWidget(r, 1));
            bool ok = false;
            // The C locale takes a decimal point whatever the system's language. An empty or
            // unreadable text leaves ok false and is stored as 0.
            const double value = edit ? QLocale::c().toDouble(edit->text(), &ok) : 0.0;
            s_entries[size_t(m_rows[size_t(r)].entry)].value = ok ? value : 0.0;
        }
        // Only the shown parameters are kept; a projection without rows keeps its own.
        ST_NATION_PROJECTION projection = c->GetNationProj();
        if (!m_rows.empty()) {
            // Zeroing all entries first keeps a parameter without a row from holding a value the
            // user cannot see; the shown ones are then set again.
            for (int e = 0; e < ProjectionRows::EntryCount; ++e)
                ProjectionRows::setEntryValue(projection, static_cast<ProjectionRows::Entry>(e),
                                              0.0);
            for (const ProjectionRows::Row& row : m_rows)
                ProjectionRows::setEntryValue(projection, row.entry,
                                              s_entries[size_t(row.entry)].value);
        }
        c->SetNationProj(projection);
    }
    if (g_MainFrm)
        g_MainFrm->GoBack(true);
}

void CPfrmSetProj::slotBeforeShow()
{
    applyTexts();
    UpdateTitleBarPageName();
}
