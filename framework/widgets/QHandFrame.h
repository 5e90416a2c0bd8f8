#pragma once

#include "kelvane_export.h"

#include <QFrame>
#include <QPen>
#include <QPixmap>
#include <QPoint>
#include <QStringList>
#include <QTimer>

#include <array>
#include <cstdint>
#include <functional>

class QPainter;

// The writing frame of the handwriting keyboard: records the strokes of one character, draws
// them, and 500 ms after the pen lifts hands them to the recogniser; the candidates go out
// through ReturnStr.
class KELVANE_EXPORT QHandFrame : public QFrame
{
    Q_OBJECT

public:
    // The recogniser's call: points in, candidate codes out (best first, zero-ended), count back.
    using Recognizer = std::function<int(int16_t* points, uint16_t* codes)>;

    static constexpr int kMaxPoints = 512;
    static constexpr int kWaitMs = 500;
    static constexpr int kMinMove = 5;
    static constexpr int kChineseRange = 0x1003FF1F;
    static constexpr int kEnglishRange = 15;

    explicit QHandFrame(QWidget* parent = nullptr);
    ~QHandFrame() override;

    // Maps the dictionary of the install folder and initialises the recogniser with it.
    static bool MapHandwritingDictionary();
    // 0 Chinese, 1 English; other values do nothing.
    static void SetHandwritingRange(int range);
    static bool IsHandwritingRangeChanged();
    // Where the dictionary is looked for; empty gives the folders of DictionaryFolders.
    static void SetDictionaryFolder(const QString& folder);
    // The set folder, or in order: the build tree's and the install's share folder beside the
    // program, the desktop's data folders ("sondrix/handwriting"), the current folder.
    static QStringList DictionaryFolders();
    // The first of those that holds the dictionary, else where the first would hold it.
    static QString DictionaryPath();
    // Whether the last mapping was accepted by the recogniser.
    static bool HasDictionary();
    // What the frame shows while there is no dictionary.
    static QString MissingDictionaryText();
    // Tests script the candidates over an accepted dictionary; null restores the real call.
    static void SetRecognizer(Recognizer recognizer);

    int PointCount() const { return m_count; }
    const QPoint& Point(int i) const { return m_points[i]; }
    bool IsWaiting() const { return m_timer.isActive(); }

signals:
    void ReturnStr(QString& candidates);
    // The pen touched the frame.
    void BeginWrite();

public slots:
    void OnTimer();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void addPoint(const QPoint& point);
    void paintMissingDictionary(QPainter& painter);
    void DrawLastSegment();
    void resetPoints();
    static bool isMarker(const QPoint& p) { return p.x() == -1 && p.y() == 0; }

    QTimer m_timer;
    std::array<QPoint, kMaxPoints + 2> m_points{};
    int m_count = 0;
    bool m_grabbed = false;
    QPixmap m_canvas;
    QPen m_pen;
    bool m_drawDot = true;
    std::array<char16_t, 28> m_result{};
};
