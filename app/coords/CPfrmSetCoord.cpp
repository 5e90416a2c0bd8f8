/*
 * Edits the coordinate settings of the document directly: each control writes its change to the
 * CSetCoord object at once, and refresh reads that object back into the controls. Handlers are
 * connected only between slotBeforeShow and slotBeforeHide, so filling the boxes in the
 * constructor and the refresh on showing write nothing. Datum and coordinate type changes run
 * refresh again, as other controls depend on them. The back button saves the configuration.
 * Without a document the page still builds, and the handlers change nothing.
 */
#include "app/coords/CPfrmSetCoord.h"

#include "common/CPSound.h"
#include "framework/core/CPAppSettings.h"
#include "framework/core/CPDocument.h"
#include "framework/core/CPMainFrame.h"
#include "framework/core/CSetCoord.h"
#include "framework/core/frameGlobal.h"
#include "framework/widgets/CPMyLineEdit.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QLocale>
#include <QPushButton>

namespace {

constexpr const char* kLayoutContext = "frmSetCrdClass";
constexpr int kPageWidth = 240;
constexpr int kPageHeight = 300;
constexpr int kComboItemHeight = 23;
constexpr double kMaxTxHeight = 100.0;

// refresh indexes this table by the stored projection type, after a check against
// CSetCoord::kProjectionCount only. The order must therefore follow the type values, and the table
// must hold at least that many names.
const char* const kProjectionNames[] = {
    QT_TRANSLATE_NOOP("CPfrmSetCoord", "Albers_Conic_Equal_Area"),
    QT_TRANSLATE_NOOP("CPfrmSetCoord", "Bonne"),
    QT_TRANSLATE_NOOP("CPfrmSetCoord", "Equidistant_Conic"),
    QT_TRANSLATE_NOOP("CPfrmSetCoord", "Lambert_Conformal_Conic_1SP"),
    QT_TRANSLATE_NOOP("CPfrmSetCoord", "Lambert_Conformal_Conic_2SP"),
    QT_TRANSLATE_NOOP("CPfrmSetCoord", "Mercator"),
    QT_TRANSLATE_NOOP("CPfrmSetCoord", "Polyconic"),
    QT_TRANSLATE_NOOP("CPfrmSetCoord", "Transverse_Mercator"),
    QT_TRANSLATE_NOOP("CPfrmSetCoord", "Universal_Transverse_Mercator"),
    QT_TRANSLATE_NOOP("CPfrmSetCoord", "User_UTM")};

// The form's fixed labels are translated in this context, while tr() uses the class name. A text
// moved from one to the other needs its translation moved too.
QString layoutText(const char* text)
{
    return QCoreApplication::translate(kLayoutContext, text);
}

} // namespace

CPfrmSetCoord::CPfrmSetCoord(QWidget* parent) : CPFormBase(parent)
{
    setObjectName(QStringLiteral("frmSetCrdClass"));
    buildForm();
    setFormStyleSheet(QStringLiteral(":/STYLE/CoordSetting.qss"));
    // Without a document the unit counts as metres. Metres get two decimals, any other height unit
    // one.
    const bool metres = !GetDoc() || GetDoc()->GetSettings().GetHeightUnit() == 0;
    // The limits are 0 and kMaxTxHeight, converted by GetHeight to the unit the user types in.
    m_txEdit->SetDoubleForEdit(frameGlobal::GetHeight(0.0), frameGlobal::GetHeight(kMaxTxHeight),
                               metres ? 2 : 1);
    m_txEdit->SetInputType(CPMyLineEdit::kNumberOnly);
    fillCombos();
}

CPfrmSetCoord::~CPfrmSetCoord() = default;

QString CPfrmSetCoord::GetTitleName()
{
    return tr("Coord Setting");
}

// Adds a label in column 0 and a box across columns 1 and 2. Both object names are made from name,
// and buildForm looks one of them up again.
QComboBox* CPfrmSetCoord::addCombo(const char* name, const char* label, int row)
{
    // The cast is unchecked, so the page's layout must already be the grid that buildForm creates
    // first.
    auto* grid = static_cast<QGridLayout*>(layout());
    auto* text = new QLabel(layoutText(label), this);
    text->setObjectName(QLatin1String("label_") + QLatin1String(name));
    auto* box = new QComboBox(this);
    box->setObjectName(QLatin1String("comboBox_") + QLatin1String(name));
    box->setMinimumHeight(int(kComboItemHeight * GetResizeY()));
    grid->addWidget(text, row, 0);
    grid->addWidget(box, row, 1, 1, 2);
    return box;
}

void CPfrmSetCoord::buildForm()
{
    setFixedSize(int(kPageWidth * GetResizeX()), int(kPageHeight * GetResizeY()));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(int(6 * GetResizeX()), int(6 * GetResizeY()), int(6 * GetResizeX()),
                             int(6 * GetResizeY()));
    m_datumBox = addCombo("Datum", "Datum", 0);
    m_coordBox = addCombo("Coord", "Coord System", 1);
    m_ellipseBox = addCombo("Ellipse", "Ellipse Type", 2);
    // The seven-parameter button sits beside the ellipsoid.
    grid->removeWidget(m_ellipseBox);
    // addCombo let the box span two columns; put back with a span of one, it leaves column 2 to
    // the button.
    grid->addWidget(m_ellipseBox, 2, 1);
    m_bursaBtn = new QPushButton(layoutText("..."), this);
    m_bursaBtn->setObjectName(QStringLiteral("pushButton_bursa"));
    m_bursaBtn->setFlat(true);
    grid->addWidget(m_bursaBtn, 2, 2);
    m_heightBox = addCombo("Height", "Elevation", 3);

    auto* txLabel = new QLabel(layoutText("Antenna Height"), this);
    txLabel->setObjectName(QStringLiteral("txHlabel"));
    m_txEdit = new CPMyLineEdit(this);
    m_txEdit->setObjectName(QStringLiteral("txHlineEdit"));
    m_txEdit->setMaximumWidth(int(80 * GetResizeX()));
    m_txUnitLabel = new QLabel(layoutText("m"), this);
    m_txUnitLabel->setObjectName(QStringLiteral("txHUnitLabel"));
    grid->addWidget(txLabel, 4, 0);
    grid->addWidget(m_txEdit, 4, 1);
    grid->addWidget(m_txUnitLabel, 4, 2);

    m_unitBox = addCombo("Unit", "Coord Unit", 5);
    // Finds the label that addCombo named "label_" plus "Unit". It is kept so that refresh can
    // hide it together with its box.
    m_unitLabel = findChild<QLabel*>(QStringLiteral("label_Unit"));
    m_projectionLabel = new QLabel(layoutText("Projection"), this);
    m_projectionLabel->setObjectName(QStringLiteral("label_Projection"));
    m_projectionBtn = new QPushButton(this);
    m_projectionBtn->setObjectName(QStringLiteral("pushButton_Projection"));
    m_projectionBtn->setFlat(true);
    grid->addWidget(m_projectionLabel, 6, 0);
    grid->addWidget(m_projectionBtn, 6, 1, 1, 2);

    m_backBtn = new QPushButton(QIcon(QStringLiteral(":/images/common/back.png")), QString(), this);
    m_backBtn->setObjectName(QStringLiteral("backpushBtn"));
    m_backBtn->setFlat(true);
    m_backBtn->setFixedSize(int(41 * GetResizeX()), int(41 * GetResizeY()));
    m_backBtn->setIconSize(m_backBtn->size());
    // The empty row 7 takes the spare height, which holds the back button at the bottom.
    grid->setRowStretch(7, 1);
    grid->addWidget(m_backBtn, 8, 0, Qt::AlignLeft | Qt::AlignBottom);
    grid->setColumnStretch(1, 1);
}

void CPfrmSetCoord::fillCombos()
{
    // With no settings at hand the list falls back to the fixed number of slots.
    const int datums = coord() ? coord()->getDatumCount() : CSetCoord::kDatumCount;
    m_datumBox->clear();
    // Names count from 1 and indexes from 0: "Datum 1" is index 0, the number that OnDatumChanged
    // passes to SetDatumNo.
    for (int n = 1; n <= datums; ++n)
        m_datumBox->addItem(tr("Datum %1").arg(n));
    m_coordBox->clear();
    m_coordBox->addItems({tr("Coordinate(BLH)"), tr("Projection(xyh)")});
    m_ellipseBox->clear();
    // As in the coordinate, unit and height boxes, the handler casts the index straight to the
    // enum, so the entries must stay in the order of the enum values.
    m_ellipseBox->addItems({tr("WGS84"), tr("BJ54"), tr("XA80"), tr("CGCS2000"), tr("User Def")});
    m_unitBox->clear();
    m_unitBox->addItems({tr("D"), tr("D/F"), tr("D/F/M")});
    m_heightBox->clear();
    m_heightBox->addItems({tr("MSL"), tr("HAE")});
    const int itemHeight = int(kComboItemHeight * GetResizeY());
    for (QComboBox* box : {m_datumBox, m_coordBox, m_ellipseBox, m_unitBox, m_heightBox})
        ReSetComboxItemHeight(itemHeight, box);
}

CSetCoord* CPfrmSetCoord::coord() const
{
    CPDocument* doc = GetDoc();
    return doc ? doc->GetSettings().GetCoordParam() : nullptr;
}

// The handlers are connected only while the page is shown, after the refresh on showing: a
// refresh run from a handler then runs the handlers of the boxes it changes.
void CPfrmSetCoord::connectHandlers()
{
    // The connection handles are kept so that disconnectHandlers can undo exactly these and leave
    // other connections alone.
    m_connections = {
        connect(m_backBtn, &QPushButton::clicked, this, &CPfrmSetCoord::returnBtnClick),
        connect(m_datumBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
                &CPfrmSetCoord::OnDatumChanged),
        connect(m_coordBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
                &CPfrmSetCoord::OnCordSysChanged),
        connect(m_ellipseBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
                &CPfrmSetCoord::OnEllipseChanged),
        connect(m_unitBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
                &CPfrmSetCoord::OnCordUnitChanged),
        connect(m_heightBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
                &CPfrmSetCoord::OnHeightChanged),
        connect(m_bursaBtn, &QPushButton::clicked, this, &CPfrmSetCoord::OnBursaClicked),
        connect(m_projectionBtn, &QPushButton::clicked, this, &CPfrmSetCoord::OnProjectionClicked),
        connect(m_txEdit, qOverload<>(&CPMyLineEdit::ReceivedStr), this,
                &CPfrmSetCoord::OnTxHChanged)};
}

void CPfrmSetCoord::disconnectHandlers()
{
    for (const QMetaObject::Connection& connection : m_connections)
        disconnect(connection);
    // Emptied so that a second call, such as hiding followed by the next showing, finds nothing to
    // disconnect.
    m_connections.clear();
}

// Can be entered again while it runs: if a new datum has another coordinate type, setting that box
// calls OnCordSysChanged, which stores the same type and calls refresh once more. This ends
// because a box signals only when its index really changes, and by then it already matches the
// stored value.
void CPfrmSetCoord::refresh()
{
    CSetCoord* c = coord();
    if (!c)
        return;
    m_datumBox->setCurrentIndex(c->GetDatumNo());
    const int type = c->GetCoordType();
    m_coordBox->setCurrentIndex(type);
    m_ellipseBox->setCurrentIndex(c->GetEllipeType());
    const bool geographic = type == CoordGeographic;
    // The unit row belongs to geographic coordinates and the projection row to projected ones, so
    // just one of them is visible.
    m_unitLabel->setVisible(geographic);
    m_unitBox->setVisible(geographic);
    m_heightBox->setCurrentIndex(c->GetElevationType());
    m_txUnitLabel->setText(frameGlobal::GetStrForHeightUnit());
    // Shown within the edit's range; the stored value stays until the user types one.
    const double height = qBound(0.0, c->GetTxHeight(), kMaxTxHeight);
    // The bound works on the stored value, before conversion to the display unit: 120 is shown as
    // 100 and -1 as 0.
    m_txEdit->setText(frameGlobal::GetStrForHeightNumber(height));
    m_projectionLabel->setVisible(!geographic);
    m_projectionBtn->setVisible(!geographic);
    if (!geographic) {
        // A type outside the known range leaves the button without text instead of reading past
        // the table.
        const int projection = c->GetNationProj().type;
        m_projectionBtn->setText(projection >= 0 && projection < CSetCoord::kProjectionCount
                                     ? tr(kProjectionNames[projection])
                                     : QString());
    } else {
        m_unitBox->setCurrentIndex(c->GetPoiFormat());
    }
}

void CPfrmSetCoord::slotBeforeShow()
{
    UpdateTitleBarPageName();
    // Disconnecting first keeps refresh from writing back what it reads, and keeps the handlers
    // from being connected twice if the page is shown again without having been hidden.
    disconnectHandlers();
    refresh();
    connectHandlers();
}

void CPfrmSetCoord::slotBeforeHide()
{
    disconnectHandlers();
}

void CPfrmSetCoord::returnBtnClick()
{
    CPSound::Beep();
    // The only place where this page writes the configuration; the other handlers just call
    // setters on the settings.
    if (GetDoc())
        GetDoc()->SaveConfig();
    if (g_MainFrm)
        g_MainFrm->GoBack(true);
}

void CPfrmSetCoord::OnDatumChanged(int index)
{
    if (CSetCoord* c = coord()) {
        c->SetDatumNo(index);
        // The new slot may hold other values, so all controls are read again.
        refresh();
    }
}

void CPfrmSetCoord::OnCordSysChanged(int index)
{
    if (CSetCoord* c = coord()) {
        c->SetCoordType(static_cast<enumCoorType>(index));
        // The type decides whether the unit row or the projection row is visible.
        refresh();
    }
}

void CPfrmSetCoord::OnEllipseChanged(int index)
{
    // No refresh here or in the unit and height handlers: the choice does not affect which rows
    // are visible.
    if (CSetCoord* c = coord())
        c->SetEllipeType(static_cast<enumEllipType>(index));
}

void CPfrmSetCoord::OnCordUnitChanged(int index)
{
    if (CSetCoord* c = coord())
        c->SetPoiFormat(static_cast<enumPoiFormat>(index));
}

void CPfrmSetCoord::OnHeightChanged(int index)
{
    if (CSetCoord* c = coord())
        c->SetElevationType(static_cast<enumElevationType>(index));
}

void CPfrmSetCoord::OnTxHChanged()
{
    CSetCoord* c = coord();
    if (!c)
        return;
    bool ok = false;
    // Parsed with the C locale, so the decimal separator is a point whatever the system language.
    // Empty or unreadable text is stored as 0.
    double value = QLocale::c().toDouble(m_txEdit->text(), &ok);
    if (!ok)
        value = 0.0;
    // The typed number is in the display unit and is converted back to the stored one here.
    c->SetTxHeight(frameGlobal::GetHeightToSave(value));
}

void CPfrmSetCoord::OnBursaClicked()
{
    CPSound::Beep();
    if (g_MainFrm)
        g_MainFrm->SwitchToView(230, CPPageMgr::SlideRight, false);
}

void CPfrmSetCoord::OnProjectionClicked()
{
    CPSound::Beep();
    // The next showing runs refresh, so the button then carries the name of the projection stored
    // by that time.
    if (g_MainFrm)
        g_MainFrm->SwitchToView(231, CPPageMgr::SlideRight, false);
}
