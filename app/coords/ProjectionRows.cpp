/*
 * Maps a projection name to the parameter rows shown for it, and moves the value of a row to and
 * from the projection record. A row joins an Entry, which selects the record field, with a Label,
 * which selects the text, so one field can appear under different captions. A caller takes the
 * rows from rowsFor, then uses labelText, entryValue and setEntryValue on each. Nothing here keeps
 * state; the row tables are constant.
 */
#include "app/coords/ProjectionRows.h"

#include "framework/core/CoordRecords.h"

#include <QtGlobal>

namespace ProjectionRows {

namespace {

// Conics on two parallels: both parallels, the origin and the false origin.
const std::vector<Row> kConicRows = {{StdParallel1, LabelStd1SP},
                                     {StdParallel2, LabelStd2SP},
                                     {CentralMeridian, LabelCentralMeridianUpper},
                                     {OriginLatitude, LabelStandardLatitude},
                                     {FalseEasting, LabelFalseEasting},
                                     {FalseNorthing, LabelFalseNorthing}};

// Projections described by an origin alone, with neither standard parallels nor a scale factor.
const std::vector<Row> kOriginRows = {{CentralMeridian, LabelCentralMeridianLower},
                                      {OriginLatitude, LabelStandardLatitude},
                                      {FalseEasting, LabelFalseEasting},
                                      {FalseNorthing, LabelFalseNorthing}};

// Projections with a scale factor on the central meridian or the standard parallel.
const std::vector<Row> kScaledRows = {{FalseEasting, LabelFalseEasting},
                                      {FalseNorthing, LabelFalseNorthing},
                                      {CentralMeridian, LabelCentralMeridianLower},
                                      {OriginLatitude, LabelStandardLatitude},
                                      {ScaleFactor, LabelScaleFactor}};

// For UTM the zone number is the only parameter offered.
const std::vector<Row> kZoneRows = {{Zone, LabelZone}};

bool is(const QString& name, const char* known)
{
    return name.compare(QLatin1String(known), Qt::CaseInsensitive) == 0;
}

} // namespace

// Returns a copy of the table in its order. The whole name must match apart from case: "mercator"
// finds the scaled rows, while "Mercator_1" finds none. The tables are vectors built at program
// start, so this must not be called from static initialisers in other source files.
std::vector<Row> rowsFor(const QString& name)
{
    if (is(name, "Albers_Conic_Equal_Area") || is(name, "Equidistant_Conic") ||
        is(name, "Lambert_Conformal_Conic_2SP"))
        return kConicRows;
    if (is(name, "Bonne") || is(name, "Polyconic"))
        return kOriginRows;
    if (is(name, "Lambert_Conformal_Conic_1SP") || is(name, "Transverse_Mercator") ||
        is(name, "User_UTM") || is(name, "Mercator"))
        return kScaledRows;
    if (is(name, "Universal_Transverse_Mercator"))
        return kZoneRows;
    return {};
}

// The texts stand in the order of the Label values, so a new label needs its text at the same
// position: LabelZone is 2 and picks the third text. The label is not range-checked.
// QT_TRANSLATE_NOOP only marks the text for the translation tools, so the caller has to translate
// it, using the context "CPfrmSetProj". The two spellings of the central meridian are separate
// source texts with separate translations.
const char* labelText(Label label)
{
    static const char* const kTexts[] = {QT_TRANSLATE_NOOP("CPfrmSetProj", "Central meridian"),
                                         QT_TRANSLATE_NOOP("CPfrmSetProj", "Std1SP"),
                                         QT_TRANSLATE_NOOP("CPfrmSetProj", "Zone"),
                                         QT_TRANSLATE_NOOP("CPfrmSetProj", "Std2SP"),
                                         QT_TRANSLATE_NOOP("CPfrmSetProj", "2en Long."),
                                         QT_TRANSLATE_NOOP("CPfrmSetProj", "Scale Factor"),
                                         QT_TRANSLATE_NOOP("CPfrmSetProj", "False Easting"),
                                         QT_TRANSLATE_NOOP("CPfrmSetProj", "False Northing"),
                                         QT_TRANSLATE_NOOP("CPfrmSetProj", "Standard Latitude"),
                                         QT_TRANSLATE_NOOP("CPfrmSetProj", "Central Meridian")};
    return kTexts[label];
}

// Must name the same field for each entry as setEntryValue does, or an edited value would land in
// another parameter than the one displayed. EntryCount or an unknown entry reads as 0.
double entryValue(const ST_NATION_PROJECTION& p, Entry entry)
{
    switch (entry) {
    case CentralMeridian:
        return p.centralMeridian;
    case StdParallel1:
        return p.stdParallel1;
    case Zone:
        return p.zone;
    case StdParallel2:
        return p.stdParallel2;
    // This entry is kept in extraParam1; none of the row tables above uses it.
    case SecondLongitude:
        return p.extraParam1;
    case ScaleFactor:
        return p.scaleFactor;
    case FalseEasting:
        return p.falseEasting;
    case FalseNorthing:
        return p.falseNorthing;
    case OriginLatitude:
        return p.originLatitude;
    default:
        return 0.0;
    }
}

void setEntryValue(ST_NATION_PROJECTION& p, Entry entry, double value)
{
    switch (entry) {
    case CentralMeridian:
        p.centralMeridian = value;
        break;
    case StdParallel1:
        p.stdParallel1 = value;
        break;
    case Zone:
        p.zone = value;
        break;
    case StdParallel2:
        p.stdParallel2 = value;
        break;
    case SecondLongitude:
        p.extraParam1 = value;
        break;
    case ScaleFactor:
        p.scaleFactor = value;
        break;
    case FalseEasting:
        p.falseEasting = value;
        break;
    case FalseNorthing:
        p.falseNorthing = value;
        break;
    case OriginLatitude:
        p.originLatitude = value;
        break;
    // An entry without a field is ignored, leaving the record unchanged.
    default:
        break;
    }
}

} // namespace ProjectionRows
