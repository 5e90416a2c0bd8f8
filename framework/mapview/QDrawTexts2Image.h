#pragma once

#include "kelvane_export.h"

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QVector>

class CPGpsInfo;
class QImage;

// One line of a photo stamp: its base point (left end of the base line), font, text and fill.
struct KELVANE_EXPORT TextInfo
{
    QPoint position;
    QFont font;
    QString text;
    QColor colour;
};

// Writes the name, position, altitude and local time of a fix into the upper right corner of a
// JPEG photo (white letters, black outline), then the fix's position into its EXIF GPS tags.
// One object serves one photo.
class KELVANE_EXPORT QDrawTexts2Image
{
public:
    static int version; // of the serialised form

    // True when the photo was read, stamped and saved and its GPS tags written; a failed save
    // leaves the photo as it was. The GPS tags are written in every case. Each failure is logged.
    bool WritingStavrin(CPGpsInfo* fix, const QString& photoPath, const QString& name);
    // Why the last WritingStavrin wrote no stamp, or no GPS tags; empty when it did.
    const QString& StampFailure() const { return m_stampFailure; }
    const QString& GpsFailure() const { return m_gpsFailure; }

private:
    friend struct QDrawTexts2ImageProbe; // the tests' view of the fitted lines

    static constexpr int kStartPixelSize = 20;
    static constexpr int kMargin = 4;
    static constexpr int kLineGap = 10;
    static constexpr int kJpegQuality = 75;

    bool WritingStavrin(int imageWidth, int margin, QStringList& lines, const QString& photoPath);
    void createTexts(QStringList& lines, const CPGpsInfo* fix, const QString& name) const;
    void calcFitFontSizeAndPosToWrite(int imageWidth, QStringList& lines, int& pixelSize,
                                      int& x) const;
    void calcStringsPosToWrite(QStringList& lines, int pixelSize, int x, int margin);
    bool WriteText2File();
    void WriteText(QImage& image) const;
    bool WriteToBuffer(QByteArray& buffer) const;
    bool LoadFromBuffer(const QByteArray& buffer);

    QString m_fileName;
    QColor m_outlineColour;
    QVector<TextInfo> m_texts;
    QString m_stampFailure;
    QString m_gpsFailure;
};
