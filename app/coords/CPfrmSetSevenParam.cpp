/*
 * Shows and stores the current slot's seven datum-shift values along with the semi-major axis and
 * inverse flattening of its ellipsoid. The Field enum ties the page together: it indexes kFields
 * and m_edits and gives the grid row. slotBeforeShow copies the slot into the edits, and
 * slotReturnBtnClick parses them back, saves the configuration and leaves the page. Until that
 * button is pressed, typed values exist only in the edits.
 */
#include "app/coords/CPfrmSetSevenParam.h"

#include "common/CPSound.h"
#include "framework/core/CPAppSettings.h"
#include "framework/core/CPDocument.h"
#include "framework/core/CPMainFrame.h"
#include "framework/core/CSetCoord.h"
#include "framework/widgets/CPMyLineEdit.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QLocale>
#include <QPushButton>

#include <cmath>

namespace {

constexpr int kPageWidth = 240;
constexpr int kPageHeight = 300;

struct FieldDef
{
    const char* labelObject;
    const char* label;
    const char* editObject;
    double minimum;
    double maximum;
    int decimals;
};

// Must follow the order of the Field enum, which indexes it. QT_TRANSLATE_NOOP only marks a label
// for translation; the lookup happens in buildForm.
const FieldDef kFields[CPfrmSetSevenParam::FieldCount] = {
    {"labLongAxis", QT_TRANSLATE_NOOP("frmSetSevenParamClass", "Semi-Major Axis:"),
     "lineEditLongAxis", 0.0, 9999999.99, 6},
    {"labRate", QT_TRANSLATE_NOOP("frmSetSevenParamClass", "1/Flat:"), "lineEditRate", 0.0,
     999.999999999, 9},
    {"labDx", "DX:", "lineEditDx", -999999.99, 999999.99, 5},
    {"labDy", "DY:", "lineEditDy", -999999.99, 999999.99, 5},
    {"labDz", "DZ:", "lineEditDz", -999999.99, 999999.99, 5},
    {"labRx", "RX:", "lineEditRx", -36000.0, 36000.0, 4},
    {"labRy", "RY:", "lineEditRy", -36000.0, 36000.0, 4},
    {"labRz", "RZ:", "lineEditRz", -36000.0, 36000.0, 4},
    {"labK", "K(ppm):", "lineEditKscale", -999.999999, 999.999999, 10},
};

} // namespace

CPfrmSetSevenParam::CPfrmSetSevenParam(QWidget* parent) : CPFormBase(parent)
{
    setObjectName(QStringLiteral("frmSetSevenParamClass"));
    buildForm();
    setFormStyleSheet(QStringLiteral(":/STYLE/SetSevenParam.qss"));
    connect(m_backBtn, &QPushButton::clicked, this, &CPfrmSetSevenParam::slotReturnBtnClick);
    for (int f = 0; f < FieldCount; ++f) {
        m_edits[size_t(f)]->SetInputType(CPMyLineEdit::kNumberOnly);
        m_edits[size_t(f)]->SetDoubleForEdit(kFields[f].minimum, kFields[f].maximum,
                                             kFields[f].decimals);
    }
}

CPfrmSetSevenParam::~CPfrmSetSevenParam() = default;

QString CPfrmSetSevenParam::GetTitleName()
{
    return tr("Set Transform");
}

// Null without a document; the edits then stay as they are on show, and nothing is stored on
// return.
CSetCoord* CPfrmSetSevenParam::coord() const
{
    CPDocument* doc = GetDoc();
    return doc ? doc->GetSettings().GetCoordParam() : nullptr;
}

void CPfrmSetSevenParam::buildForm()
{
    setFixedSize(int(kPageWidth * GetResizeX()), int(kPageHeight * GetResizeY()));
    setWindowTitle(QStringLiteral("设置七参"));
    auto* grid = new QGridLayout(this);
    for (int f = 0; f < FieldCount; ++f) {
        const FieldDef& def = kFields[f];
        // Only the two ellipsoid labels are translated.
        const QString text = f <= Rate
                                 ? QCoreApplication::translate("frmSetSevenParamClass", def.label)
                                 : QString::fromLatin1(def.label);
        auto* label = new QLabel(text, this);
        label->setObjectName(QLatin1String(def.labelObject));
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto* edit = new CPMyLineEdit(this);
        edit->setObjectName(QLatin1String(def.editObject));
        grid->addWidget(label, f, 0);
        grid->addWidget(edit, f, 1);
        m_edits[size_t(f)] = edit;
    }
    m_backBtn = new QPushButton(QIcon(QStringLiteral(":/images/common/back.png")), QString(), this);
    m_backBtn->setObjectName(QStringLiteral("backpushBtn"));
    m_backBtn->setFlat(true);
    m_backBtn->setFixedSize(int(41 * GetResizeX()), int(41 * GetResizeY()));
    m_backBtn->setIconSize(m_backBtn->size());
    // Row FieldCount is the first one below the nine fields.
    grid->addWidget(m_backBtn, FieldCount, 0, Qt::AlignLeft);
    grid->setColumnStretch(1, 1);
}

void CPfrmSetSevenParam::showValue(Field field, double value)
{
    m_edits[size_t(field)]->setText(QString::number(value, 'f', kFields[field].decimals));
}

double CPfrmSetSevenParam::read(Field field, double fallback) const
{
    bool ok = false;
    const double value = QLocale::c().toDouble(m_edits[size_t(field)]->text(), &ok);
    // The finite test is needed because Qt can accept texts such as "inf" and "nan" as numbers.
    return ok && std::isfinite(value) ? value : fallback;
}

void CPfrmSetSevenParam::slotBeforeShow()
{
    UpdateTitleBarPageName();
    const CSetCoord* c = coord();
    if (!c)
        return;
    showValue(LongAxis, c->GetLongAxis());
    showValue(Rate, c->GetRate());
    const ST_BURSA_PARA& p = c->GetBursaPara();
    showValue(Dx, p.DX);
    showValue(Dy, p.DY);
    showValue(Dz, p.DZ);
    showValue(Rx, p.RX);
    showValue(Ry, p.RY);
    showValue(Rz, p.RZ);
    showValue(K, p.K);
    // Other ellipsoids show their axis and flattening for reading only.
    const bool user = c->GetEllipeType() == EllipUser;
    m_edits[LongAxis]->setEnabled(user);
    m_edits[Rate]->setEnabled(user);
}

void CPfrmSetSevenParam::slotReturnBtnClick()
{
    CPSound::Beep();
    if (CSetCoord* c = coord()) {
        // The same test as in slotBeforeShow: values that could not be edited are not written
        // back, which also keeps their rounded display out of the slot.
        if (c->GetEllipeType() == EllipUser) {
            // An axis or flattening of 0 or below would divide by zero in every conversion.
            const double axis = read(LongAxis, 0.0);
            const double rate = read(Rate, 0.0);
            // The fallback of 0 fails this test, so an unreadable entry keeps the slot's former
            // value. Axis and flattening are judged separately: 6378137 with an empty flattening
            // stores the axis alone.
            if (axis > 0.0)
                c->SetLongAxis(axis);
            if (rate > 0.0)
                c->SetRate(rate);
        }
        // Here 0 is a valid value, so an unreadable field is stored as 0 instead of keeping the
        // old one. All seven members are set because the record replaces the slot's as a whole.
        ST_BURSA_PARA p;
        p.DX = read(Dx, 0.0);
        p.DY = read(Dy, 0.0);
        p.DZ = read(Dz, 0.0);
        p.RX = read(Rx, 0.0);
        p.RY = read(Ry, 0.0);
        p.RZ = read(Rz, 0.0);
        p.K = read(K, 0.0);
        c->SetBursaPara(p);
    }
    // Must follow the setters, or the former values would be saved.
    if (GetDoc())
        GetDoc()->SaveConfig();
    if (g_MainFrm)
        g_MainFrm->GoBack(true);
}
