/*
 * Keeps the last fix quality and turns it, together with the precision, into the text of a title
 * cell. The constructor only stores the quality; the text is built in setSignal().
 */
#include "framework/widgets/CPSignalFixTitleItem.h"

#include <QtGlobal>

namespace {

QString qualityText(int quality)
{
    switch (quality) {
    case CPSignalFixTitleItem::Dgps:
        return QStringLiteral("DGPS");
    case CPSignalFixTitleItem::Pps:
        return QStringLiteral("PPS");
    case CPSignalFixTitleItem::Fixed:
        return QStringLiteral("Fixed");
    case CPSignalFixTitleItem::Float:
        return QStringLiteral("Float");
    case CPSignalFixTitleItem::Estimated:
        return QStringLiteral("Esti");
    case CPSignalFixTitleItem::Manual:
        return QStringLiteral("Manual");
    case CPSignalFixTitleItem::Simulated:
        return QStringLiteral("Simu");
    case CPSignalFixTitleItem::Sbas:
        return QStringLiteral("SBAS");
    // A plain GPS fix and unlisted values end up here, so they have no kind name to show.
    default:
        return QString();
    }
}

} // namespace

CPSignalFixTitleItem::CPSignalFixTitleItem() = default;

CPSignalFixTitleItem::CPSignalFixTitleItem(const QString& name, const int& width,
                                           const bool& expanded, enumFixQuality quality)
    : CPTitleItem(name, width, expanded, QString(), false), m_quality(quality)
{}

void CPSignalFixTitleItem::setSignal(enumFixQuality quality, double precision)
{
    m_quality = quality;
    if (quality == NoFix) {
        setShownString(QString());
        return;
    }
    const QString kind = qualityText(quality);
    if (precision > 0) {
        // The cap has to come before the formatting, since three significant digits would turn
        // 1500 into 1.5e+03. A precision of 1.234 with Dgps gives "1.23m DGPS".
        const QString metres = QString::number(qMin(precision, 999.0), 'g', 3);
        setShownString(QStringLiteral("%1m %2").arg(metres, kind));
    } else {
        setShownString(kind);
    }
}
