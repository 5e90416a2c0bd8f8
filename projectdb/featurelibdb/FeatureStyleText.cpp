/*
 * Converts a feature's style record to and from its stored string. The writers build key and value
 * pairs through KeyValueText, or a bare number for a point, and readFeatureStyle looks the same
 * keys up again, so a key has to be spelled alike on both sides. featureStyleText and
 * readFeatureStyle choose the struct to cast to from GetFeatureType, which therefore has to match
 * the record the item holds.
 */
#include "projectdb/featurelibdb/FeatureStyleText.h"

#include "projectdb/featurelibdb/KeyValueText.h"

#include "featurelib/FeatureItem.h"
#include "featurelib/FeatureStyles.h"
#include "featurelib/Kinds.h"

namespace featurelibdb {
namespace {

// The cast keeps all 32 bits, so -1 is written as 4294967295, which readUnsigned turns back into
// -1.
QString unsignedText(int32_t value)
{
    return QString::number(static_cast<uint32_t>(value));
}

// The general format with six significant digits, as every database of the system stores it.
QString doubleText(double value)
{
    // QString::number ignores the user's locale, so the decimal mark stays a point; 123.456789 is
    // stored as 123.457 and reads back as that.
    return QString::number(value, 'g', 6);
}

// Base 10, stored as the low 32 bits; anything that is not an unsigned number reads as 0.
int32_t readUnsigned(const QString& text)
{
    bool ok = false;
    // Parsed in 64 bits, so a number too large for 32 bits wraps instead of failing: 4294967297
    // reads as 1.
    const qulonglong value = text.toULongLong(&ok, 10);
    return ok ? static_cast<int32_t>(static_cast<uint32_t>(value)) : 0;
}

int32_t readKey(const QString& text, const char* key)
{
    return readUnsigned(KeyValueText::value(text, QLatin1String(key)));
}

double readDoubleKey(const QString& text, const char* key)
{
    bool ok = false;
    const double value = KeyValueText::value(text, QLatin1String(key)).toDouble(&ok);
    // A missing key arrives here as a null string, which does not parse, and so takes the same
    // path as a malformed number.
    return ok ? value : 0.0;
}

} // namespace

QString pointStyleText(const FeaturePoint& style)
{
    return unsignedText(style.m_icon);
}

QString lineStyleText(const FeatureLine& style)
{
    KeyValueText text;
    text.append(QStringLiteral("width"), unsignedText(style.m_width));
    text.append(QStringLiteral("color"), unsignedText(style.m_color));
    // The style number goes under the key "type"; readFeatureStyle depends on that pairing. Width
    // 2, color 255 and style 1 give "width:2;color:255;type:1".
    text.append(QStringLiteral("type"), unsignedText(style.m_style));
    return text.text();
}

QString areaStyleText(const FeatureArea& style)
{
    // These keys begin with capitals, unlike those of a line, and the lookup is case-sensitive.
    // The fill style is stored under "FillType".
    KeyValueText text;
    text.append(QStringLiteral("FillColor"), unsignedText(style.m_fillColor));
    text.append(QStringLiteral("FillType"), unsignedText(style.m_fillStyle));
    text.append(QStringLiteral("LineColor"), unsignedText(style.m_lineColor));
    text.append(QStringLiteral("LineType"), unsignedText(style.m_lineType));
    text.append(QStringLiteral("LineWidth"), unsignedText(style.m_lineWidth));
    return text.text();
}

QString gridStyleText(const FeatureGrid& style)
{
    KeyValueText text;
    text.append(QStringLiteral("Row"), unsignedText(style.m_row));
    text.append(QStringLiteral("Column"), unsignedText(style.m_column));
    text.append(QStringLiteral("Spacing"), doubleText(style.m_spacing));
    text.append(QStringLiteral("GridColor"), unsignedText(style.m_gridColor));
    text.append(QStringLiteral("Heading"), doubleText(style.m_heading));
    return text.text();
}

void featureStyleText(const FeatureItem& item, QString& text)
{
    // An item without a style record leaves the caller's text as it was, so the caller should set
    // a starting value.
    const void* data = item.GetFeatureData();
    if (!data)
        return;
    switch (item.GetFeatureType()) {
    case featurekind::Point:
        text = pointStyleText(*static_cast<const FeaturePoint*>(data));
        break;
    case featurekind::Line:
        text = lineStyleText(*static_cast<const FeatureLine*>(data));
        break;
    case featurekind::Area:
        text = areaStyleText(*static_cast<const FeatureArea*>(data));
        break;
    case featurekind::Grid:
        text = gridStyleText(*static_cast<const FeatureGrid*>(data));
        break;
    default:
        break;
    }
}

void readFeatureStyle(const QString& text, FeatureItem& item)
{
    void* data = item.GetFeatureData();
    if (!data)
        return;
    // Each field listed for the kind is overwritten, even when its key is absent: reading
    // "width:3" into a line sets color and style to 0 rather than keeping their old values.
    switch (item.GetFeatureType()) {
    case featurekind::Point:
        // A point's text is the number itself, without a key, so it is parsed directly.
        static_cast<FeaturePoint*>(data)->m_icon = readUnsigned(text);
        break;
    case featurekind::Line: {
        auto* line = static_cast<FeatureLine*>(data);
        line->m_width = readKey(text, "width");
        line->m_color = readKey(text, "color");
        line->m_style = readKey(text, "type");
        break;
    }
    case featurekind::Area: {
        auto* area = static_cast<FeatureArea*>(data);
        area->m_fillColor = readKey(text, "FillColor");
        area->m_fillStyle = readKey(text, "FillType");
        area->m_lineColor = readKey(text, "LineColor");
        area->m_lineType = readKey(text, "LineType");
        area->m_lineWidth = readKey(text, "LineWidth");
        break;
    }
    case featurekind::Grid: {
        auto* grid = static_cast<FeatureGrid*>(data);
        grid->m_row = readKey(text, "Row");
        grid->m_column = readKey(text, "Column");
        grid->m_spacing = readDoubleKey(text, "Spacing");
        grid->m_gridColor = readKey(text, "GridColor");
        grid->m_heading = readDoubleKey(text, "Heading");
        break;
    }
    default:
        break;
    }
}

// Sets just the fields that the style strings carry; anything else in the three records keeps its
// value.
void setDefaultStyles(FeaturePoint& point, FeatureLine& line, FeatureArea& area)
{
    point.m_icon = 103;
    line.m_style = 1;
    // Stored in decimal like the other integers, so lineStyleText gives
    // "width:1;color:16711680;type:1" for this line.
    line.m_color = 0xFF0000;
    line.m_width = 1;
    area.m_lineType = 1;
    area.m_lineColor = 0;
    area.m_lineWidth = 1;
    area.m_fillStyle = 1;
    area.m_fillColor = 0x00FF00;
}

} // namespace featurelibdb
