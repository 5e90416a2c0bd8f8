/*
 * Shows a point in edit fields and reads it back. initView resets the labels and fills the fields
 * from m_point through showPlane or showGeographic and then showHeight; saveData does the reverse
 * through readRow and the unit factors. m_point holds degrees for geographic coordinates, metres
 * for plane ones and metres for the height, so conversion happens only at the fields. m_coordType
 * and m_poiFormat steer filling, reading and sizing alike, so they must be set before initView and
 * stay unchanged until saveData.
 */
#include "framework/widgets/WidgetPointInput.h"

#include "framework/core/CPAppSettings.h"
#include "framework/core/CPDocument.h"
#include "framework/core/CPMainFrame.h"
#include "framework/core/frameGlobal.h"
#include "framework/widgets/CPMyLineEdit.h"
#include "platform/Numbers.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// The factors come in reciprocal pairs, one for showing and one for saving, so they cancel: 1000 m
// is 0.539611 NM, and 0.539611 * 1853.18683 gives 1000 m again. Change both of a pair together.
constexpr double kNauticalPerMetre = 0.001 * 0.539611;
constexpr double kMetresPerNautical = 1.8531868327369163 * 1000;
constexpr double kFeetPerMetre = 3.28083;
constexpr double kMetresPerFoot = 0.30480091927957254;
constexpr double kPlaneLimit = 1000000000.0;

const char* const kAngleUnits[3] = {"°", "′", "″"};

QString general(double value)
{
    return platform::formatNumber(value, 'g', 6);
}

// An edit's number; empty or unreadable text counts as 0.
double valueOf(const CPMyLineEdit* edit)
{
    return platform::parseDouble(edit->text());
}

// Falls back to metres while there is no main frame or document, so the form also works without
// them.
enumDisUnit distanceUnit()
{
    const CPDocument* doc = g_MainFrm ? g_MainFrm->GetDoc() : nullptr;
    return doc ? doc->GetSettings().GetDisUnit() : DisMetric;
}

enumHeightUnit heightUnit()
{
    const CPDocument* doc = g_MainFrm ? g_MainFrm->GetDoc() : nullptr;
    return doc ? doc->GetSettings().GetHeightUnit() : HeightMetric;
}

QLabel* makeLabel(QWidget* parent, bool centred)
{
    auto* label = new QLabel(parent);
    label->setFixedSize(21, 21);
    QFont font = label->font();
    font.setPointSize(16);
    font.setBold(false);
    label->setFont(font);
    if (centred)
        label->setAlignment(Qt::AlignCenter);
    return label;
}

CPMyLineEdit* makeEdit(QWidget* parent)
{
    auto* edit = new CPMyLineEdit(parent);
    edit->setFixedHeight(25);
    return edit;
}

} // namespace

WidgetPointInput::WidgetPointInput(QWidget* parent) : QWidget(parent)
{
    // Must come first: the loops and connections below dereference the edits it creates.
    buildForm();
    for (const auto& row : m_edits) {
        for (CPMyLineEdit* edit : row)
            edit->SetInputType(CPMyLineEdit::kNumberOnly);
    }
    m_heightEdit->SetDoubleForEdit(-kPlaneLimit, kPlaneLimit, 10);
    for (CPMyLineEdit* edit : m_edits[RowE])
        connect(edit, qOverload<>(&CPMyLineEdit::ReceivedStr), this, &WidgetPointInput::CheckEditE);
    for (CPMyLineEdit* edit : m_edits[RowW])
        connect(edit, qOverload<>(&CPMyLineEdit::ReceivedStr), this, &WidgetPointInput::CheckEditW);
}

WidgetPointInput::~WidgetPointInput() = default;

// The widgets are children of the form, but the returned layout has no parent until buildForm adds
// it to the column. The stretch of 1 goes to the edits alone, so they share the spare width.
QHBoxLayout* WidgetPointInput::buildRow(int row)
{
    auto* layout = new QHBoxLayout();
    layout->setSpacing(1);
    layout->setContentsMargins(3, 0, 3, 0);
    m_names[size_t(row)] = makeLabel(this, true);
    layout->addWidget(m_names[size_t(row)]);
    for (int i = 0; i < 3; ++i) {
        m_edits[size_t(row)][size_t(i)] = makeEdit(this);
        m_units[size_t(row)][size_t(i)] = makeLabel(this, false);
        layout->addWidget(m_edits[size_t(row)][size_t(i)], 1);
        layout->addWidget(m_units[size_t(row)][size_t(i)]);
    }
    return layout;
}

void WidgetPointInput::buildForm()
{
    setObjectName(QStringLiteral("WidgetPointInput"));
    resize(229, 117);
    setFixedWidth(229);
    auto* column = new QVBoxLayout(this);
    column->setSpacing(0);
    column->setContentsMargins(0, 0, 0, 0);
    column->addLayout(buildRow(RowE));
    column->addLayout(buildRow(RowW));
    auto* heightRow = new QHBoxLayout();
    heightRow->setSpacing(1);
    heightRow->setContentsMargins(3, 0, 3, 0);
    m_heightName = makeLabel(this, true);
    m_heightEdit = makeEdit(this);
    m_heightUnit = makeLabel(this, false);
    heightRow->addWidget(m_heightName);
    heightRow->addWidget(m_heightEdit);
    heightRow->addWidget(m_heightUnit);
    column->addLayout(heightRow);
    // Comes last because it writes to labels of all three rows.
    applyTexts();
}

void WidgetPointInput::applyTexts()
{
    setWindowTitle(tr("Form"));
    m_names[RowE]->setText(QStringLiteral("E"));
    m_names[RowW]->setText(QStringLiteral("W"));
    m_heightName->setText(QStringLiteral("h"));
    m_heightUnit->setText(QStringLiteral("m"));
    for (auto& row : m_units) {
        for (int i = 0; i < 3; ++i)
            row[size_t(i)]->setText(QString::fromUtf8(kAngleUnits[i]));
    }
}

void WidgetPointInput::initView()
{
    // Resets the names and units first, since the show methods replace only those that their mode
    // uses. The height is cleared so that an unknown height unit leaves it empty instead of
    // showing an old number.
    applyTexts();
    m_heightEdit->clear();
    if (m_coordType == CoordPlane)
        showPlane();
    else if (m_coordType == CoordGeographic)
        showGeographic();
    showHeight();
}

void WidgetPointInput::showPlane()
{
    m_names[RowE]->setText(QStringLiteral("x"));
    m_names[RowW]->setText(QStringLiteral("y"));
    m_heightName->setText(QStringLiteral("h"));
    // A plane coordinate needs only the first edit of its row. The other two are hidden, not
    // cleared, and saveData ignores them in this mode.
    for (int row : {RowE, RowW}) {
        for (int i = 1; i < 3; ++i) {
            m_edits[size_t(row)][size_t(i)]->hide();
            m_units[size_t(row)][size_t(i)]->hide();
        }
        m_edits[size_t(row)][0]->show();
        m_units[size_t(row)][0]->show();
        m_edits[size_t(row)][0]->SetDoubleForEdit(-kPlaneLimit, kPlaneLimit, 3);
    }
    double factor = 1.0;
    QString unit;
    switch (distanceUnit()) {
    case DisMetric:
        unit = tr("m");
        break;
    case DisMarine:
        unit = tr("NM");
        factor = kNauticalPerMetre;
        break;
    case DisEnglish:
        unit = tr("ft");
        factor = kFeetPerMetre;
        break;
    default:
        return;
    }
    m_units[RowE][0]->setText(unit);
    m_units[RowW][0]->setText(unit);
    m_edits[RowE][0]->setText(general(m_point.x * factor));
    m_edits[RowW][0]->setText(general(m_point.y * factor));
}

void WidgetPointInput::showGeographic()
{
    m_names[RowE]->setText(QStringLiteral("B"));
    m_names[RowW]->setText(QStringLiteral("L"));
    m_heightName->setText(QStringLiteral("H"));
    if (m_poiFormat < PoiDegree || m_poiFormat > PoiDegreeMinuteSecond)
        return;
    // The first coordinate is the latitude, limited to 90 degrees, and the second the longitude,
    // limited to 180.
    showAngle(RowE, m_point.x, 90);
    showAngle(RowW, m_point.y, 180);
}

// Degrees keep the sign ("-0" for a southern or western angle under one degree); minutes and
// seconds are shown unsigned so the 0-59 fields take them.
void WidgetPointInput::showAngle(int row, double angle, int limit)
{
    auto& edits = m_edits[size_t(row)];
    auto& units = m_units[size_t(row)];
    // Relies on the formats being numbered 0, 1 and 2, which gives one, two or three visible
    // fields.
    const int shown = m_poiFormat + 1;
    for (int i = 0; i < 3; ++i) {
        edits[size_t(i)]->setVisible(i < shown);
        units[size_t(i)]->setVisible(i < shown);
    }
    units[0]->setText(tr("DD"));
    units[1]->setText(tr("MM"));
    units[2]->setText(tr("SS"));
    if (m_poiFormat == PoiDegree) {
        edits[0]->SetDoubleForEdit(-limit, limit, 7);
        edits[0]->setText(QStringLiteral("%1").arg(angle, 8, 'f', 7, QLatin1Char(' ')));
        return;
    }
    // Truncation goes towards zero, so the remainder belongs to the size of the angle. For
    // -33.5125 the degrees are -33 and the rest is 30.75 minutes, shown as 30 and 45 seconds in
    // the longest format.
    const double degrees = std::trunc(angle);
    const double rest = std::fabs(angle - degrees) * 60.0;
    // An integer has no negative zero: without the special text, -0.5 would show as 0 and 30
    // minutes, and readRow would return +0.5.
    const QString degreeText =
        (angle < 0 && degrees == 0.0) ? QStringLiteral("-0") : QString::number(qint64(degrees));
    edits[0]->SetIntForEdit(-limit, limit);
    if (m_poiFormat == PoiDegreeMinute) {
        edits[1]->SetDoubleForEdit(0, 59.99999, 5);
        edits[0]->setText(degreeText);
        edits[1]->setText(general(rest));
        return;
    }
    edits[1]->SetIntForEdit(0, 59);
    edits[2]->SetDoubleForEdit(0, 59.999, 3);
    const double minutes = std::trunc(rest);
    edits[0]->setText(degreeText);
    edits[1]->setText(QString::number(qint64(minutes)));
    edits[2]->setText(general((rest - minutes) * 60.0));
}

void WidgetPointInput::showHeight()
{
    switch (heightUnit()) {
    case HeightMetric:
        m_heightUnit->setText(QStringLiteral("m"));
        m_heightEdit->setText(general(m_point.h));
        break;
    case HeightFoot:
        m_heightUnit->setText(QStringLiteral("ft"));
        m_heightEdit->setText(general(m_point.h * kFeetPerMetre));
        break;
    default:
        m_heightUnit->setText(QStringLiteral("m"));
        break;
    }
}

// At the limit no minutes or seconds can follow, so 90 or -90 in the latitude row empties both,
// and 60 minutes empties the seconds. Plane mode returns early because an x of 90 is an ordinary
// length there.
void WidgetPointInput::clearDependents(int row, double limit)
{
    if (m_coordType != CoordGeographic)
        return;
    auto& edits = m_edits[size_t(row)];
    if (std::fabs(valueOf(edits[0])) == limit) {
        edits[1]->clear();
        edits[2]->clear();
    }
    if (std::fabs(valueOf(edits[1])) == 60.0)
        edits[2]->clear();
}

void WidgetPointInput::CheckEditE()
{
    clearDependents(RowE, 90.0);
}

void WidgetPointInput::CheckEditW()
{
    clearDependents(RowW, 180.0);
}

// B = sign * (|D| + M/60 + S/3600), the sign taken from the degrees text so "-0" counts.
double WidgetPointInput::readRow(int row) const
{
    const auto& edits = m_edits[size_t(row)];
    const double degrees = valueOf(edits[0]);
    if (m_poiFormat == PoiDegree)
        return degrees;
    const double sign = edits[0]->text().trimmed().startsWith(QLatin1Char('-')) ? -1.0 : 1.0;
    // The parts are added as sizes and the sign is applied last. "-33", 30 and 45 give 33 + 0.5 +
    // 0.0125, hence -33.5125; adding the minutes to a signed -33 would move it towards zero.
    double magnitude = std::fabs(degrees) + valueOf(edits[1]) * (1.0 / 60);
    if (m_poiFormat == PoiDegreeMinuteSecond)
        magnitude += valueOf(edits[2]) * (1.0 / 3600);
    return sign * magnitude;
}

void WidgetPointInput::saveData()
{
    // Built apart and assigned whole at the end, so a coordinate type or format that neither
    // branch accepts replaces m_point with a default ST_PT instead of keeping the old one.
    ST_PT point;
    if (m_coordType == CoordGeographic) {
        if (m_poiFormat >= PoiDegree && m_poiFormat <= PoiDegreeMinuteSecond) {
            point.x = readRow(RowE);
            point.y = readRow(RowW);
            point.h = valueOf(m_heightEdit);
        }
    } else if (m_coordType == CoordPlane) {
        point.x = valueOf(m_edits[RowE][0]);
        point.y = valueOf(m_edits[RowW][0]);
        point.h = valueOf(m_heightEdit);
        // The unit is asked for again here, so it must still be the one initView showed. 100 typed
        // in feet is stored as about 30.48 m; an unknown unit counts as metres.
        const enumDisUnit unit = distanceUnit();
        const double factor = unit == DisMarine    ? kMetresPerNautical
                              : unit == DisEnglish ? kMetresPerFoot
                                                   : 1.0;
        point.x *= factor;
        point.y *= factor;
    }
    // The height has its own unit setting, so this applies to both coordinate types, independently
    // of the distance unit.
    if (heightUnit() == HeightFoot)
        point.h *= kMetresPerFoot;
    m_point = point;
}

// Widths are in unscaled design pixels, with 0 for a hidden edit. In the seconds format a row adds
// up to the form's 229: four labels of 21, edits of 39, 39 and 55, six gaps of 1 and margins of 6.
void WidgetPointInput::GetEditWidth(int& edit1, int& edit2, int& edit3, int& heightEdit) const
{
    if (m_coordType == CoordGeographic && m_poiFormat == PoiDegreeMinute) {
        edit1 = 39;
        edit2 = 90;
        edit3 = 0;
        heightEdit = 163;
    } else if (m_coordType == CoordGeographic && m_poiFormat == PoiDegreeMinuteSecond) {
        edit1 = 39;
        edit2 = 39;
        edit3 = 55;
        heightEdit = 179;
    } else {
        edit1 = 179;
        edit2 = 0;
        edit3 = 0;
        heightEdit = 179;
    }
}

// Call it after the coordinate type and format are set, as GetEditWidth depends on them. Sizes are
// scaled and cut to whole pixels: at 1.5, 21 becomes 31.
void WidgetPointInput::resizeEx()
{
    const float rx = frameGlobal::GetResizeX();
    const float ry = frameGlobal::GetResizeY();
    auto sx = [rx](int w) { return int(rx * float(w)); };
    auto sy = [ry](int h) { return int(ry * float(h)); };
    setFixedSize(sx(234), sy(110));
    // A unit such as "DD" fits its square only in a font sized by the square.
    const auto fitSquare = [&](QLabel* label) {
        label->setFixedSize(sx(21), sy(21));
        QFont font = label->font();
        // Two thirds of the square, but at least 8 pixels: a height of 21 gives 14, while 10 would
        // give 6 and is raised to 8.
        font.setPixelSize(std::max(8, sy(21) * 2 / 3));
        label->setFont(font);
    };
    for (QLabel* label : {m_names[RowE], m_names[RowW], m_heightName, m_heightUnit})
        fitSquare(label);
    for (const auto& row : m_units) {
        for (QLabel* label : row)
            fitSquare(label);
    }
    int widths[3] = {};
    int heightWidth = 0;
    GetEditWidth(widths[0], widths[1], widths[2], heightWidth);
    for (const auto& row : m_edits) {
        for (int i = 0; i < 3; ++i)
            row[size_t(i)]->setFixedSize(sx(widths[i]), sy(25));
    }
    m_heightEdit->setFixedSize(sx(heightWidth), sy(25));
}
