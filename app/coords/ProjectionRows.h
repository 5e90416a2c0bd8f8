#pragma once

#include <QString>

#include <vector>

struct ST_NATION_PROJECTION;

// The parameter rows the projection page shows for a projection, chosen by its name.
namespace ProjectionRows {

// Value entries of the page's parameter table.
enum Entry
{
    CentralMeridian = 0,
    StdParallel1 = 1,
    Zone = 2,
    StdParallel2 = 3,
    SecondLongitude = 4,
    ScaleFactor = 5,
    FalseEasting = 6,
    FalseNorthing = 7,
    OriginLatitude = 8,
    EntryCount = 9
};

// Label texts, by label index.
enum Label
{
    LabelCentralMeridianLower = 0,
    LabelStd1SP = 1,
    LabelZone = 2,
    LabelStd2SP = 3,
    LabelSecondLongitude = 4,
    LabelScaleFactor = 5,
    LabelFalseEasting = 6,
    LabelFalseNorthing = 7,
    LabelStandardLatitude = 8,
    LabelCentralMeridianUpper = 9
};

struct Row
{
    Entry entry;
    Label label;
};

// Rows of the projection name (compared without case); none for an unknown name.
std::vector<Row> rowsFor(const QString& name);
// Untranslated label text.
const char* labelText(Label label);

double entryValue(const ST_NATION_PROJECTION& projection, Entry entry);
void setEntryValue(ST_NATION_PROJECTION& projection, Entry entry, double value);

} // namespace ProjectionRows
