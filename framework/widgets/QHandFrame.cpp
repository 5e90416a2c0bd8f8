/*
 * Records handwriting as points, draws it on a pixmap and, after a pause, passes it to the
 * recogniser and emits the candidates. Press, move and release fill one point array in which a
 * marker closes each stroke; a press stops the timer and a release starts it, so several strokes
 * can form one character. The dictionary is state of the process, not of the frame: the
 * constructor maps it and the destructor drops it. Without an accepted dictionary the frame still
 * takes ink but emits an empty result and paints a notice.
 */
#include "framework/widgets/QHandFrame.h"

#include "framework/core/CPMainFrame.h"
#include "handwriting/HZRecog.h"
#include "platform/ShownPaths.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>
#include <QStandardPaths>

#include <memory>
#include <vector>

namespace {

const char kDictionaryName[] = "Big_GBOnly_mQDLDic.dat";
// The recogniser reads at most 4096 bytes of points.
constexpr int kInputValues = 2048;
constexpr int kMaxCodes = 50;
constexpr int kCandidatesKept = 13;
constexpr int kDamagedNoticeMs = 5000;

// One dictionary per process, mapped read only while a frame lives.
struct Dictionary
{
    std::unique_ptr<QFile> file;
    uchar* view = nullptr;
    bool accepted = false;
    QString folder;
    QHandFrame::Recognizer recognizer;
};

Dictionary& dictionary()
{
    static Dictionary d;
    return d;
}

void unmapDictionary()
{
    // The folder and the recogniser override stay as they are, so they still hold for the next
    // mapping.
    Dictionary& d = dictionary();
    if (d.file && d.view)
        d.file->unmap(d.view);
    d.view = nullptr;
    d.file.reset();
    d.accepted = false;
}

// A dictionary that is there but does not load is damaged or cannot be read: the user is told,
// since handwriting then recognises nothing.
void reportDamagedDictionary(const QString& path)
{
    const QString text =
        QCoreApplication::translate("QHandFrame",
                                    "The handwriting dictionary %1 is damaged or unreadable.")
            .arg(platform::shownPath(path));
    qWarning().noquote() << text;
    if (g_MainFrm)
        g_MainFrm->ShowLaterLabel(text, kDamagedNoticeMs);
}

} // namespace

QHandFrame::QHandFrame(QWidget* parent) : QFrame(parent)
{
    setStyleSheet(QStringLiteral("QFrame\n{\nborder: 1px solid black;\n}\n"));
    setAttribute(Qt::WA_NoSystemBackground);
    m_timer.setSingleShot(true);
    m_timer.setInterval(kWaitMs);
    connect(&m_timer, &QTimer::timeout, this, &QHandFrame::OnTimer);
    if (MapHandwritingDictionary()) {
        qDebug("Dict init OK");
    } else {
        qDebug("Dict init Failed");
        qDebug().noquote() << "Handwriting dictionary looked for at" << DictionaryPath();
    }
    m_pen = QPen(QColor(255, 0, 0, 255), 4, Qt::SolidLine);
    m_canvas = QPixmap(size());
    m_canvas.fill(Qt::white);
}

QHandFrame::~QHandFrame()
{
    // The recogniser was given the mapped view, so it is shut down before that memory goes away.
    HZExitCharacterRecognition();
    unmapDictionary();
}

QStringList QHandFrame::DictionaryFolders()
{
    // A folder that has been set replaces the whole search instead of being tried first.
    const QString& folder = dictionary().folder;
    if (!folder.isEmpty())
        return {folder};
    // The build tree keeps it beside bin/, an install under <prefix>/share/sondrix; the data
    // folders of the desktop and the current folder serve a copy put there by hand.
    const QString program = QCoreApplication::applicationDirPath();
    QStringList folders{program + QStringLiteral("/../share/handwriting"),
                        program + QStringLiteral("/../share/sondrix/handwriting")};
    folders += QStandardPaths::locateAll(QStandardPaths::GenericDataLocation,
                                         QStringLiteral("sondrix/handwriting"),
                                         QStandardPaths::LocateDirectory);
    folders += QDir::currentPath();
    // Cleaning comes before the duplicates are removed, so different spellings of one folder
    // collapse: /opt/bin/../share/handwriting becomes /opt/share/handwriting.
    for (QString& f : folders)
        f = QDir::cleanPath(f);
    folders.removeDuplicates();
    return folders;
}

QString QHandFrame::DictionaryPath()
{
    const QStringList folders = DictionaryFolders();
    for (const QString& folder : folders) {
        const QString path = folder + QLatin1Char('/') + QLatin1String(kDictionaryName);
        if (QFileInfo::exists(path))
            return path;
    }
    // With no file found, the first folder still gives a path that the notices can name. The list
    // has at least one entry, so first() is valid.
    return folders.first() + QLatin1Char('/') + QLatin1String(kDictionaryName);
}

bool QHandFrame::HasDictionary()
{
    return dictionary().accepted;
}

void QHandFrame::SetDictionaryFolder(const QString& folder)
{
    // Takes effect at the next mapping; a dictionary already mapped stays in use, although
    // DictionaryPath follows the new folder at once.
    dictionary().folder = folder;
}

void QHandFrame::SetRecognizer(Recognizer recognizer)
{
    dictionary().recognizer = std::move(recognizer);
}

bool QHandFrame::MapHandwritingDictionary()
{
    unmapDictionary();
    Dictionary& d = dictionary();
    d.file = std::make_unique<QFile>(DictionaryPath());
    // An empty file cannot be mapped, so it leaves the view null and counts as not loaded.
    if (d.file->open(QIODevice::ReadOnly) && d.file->size() > 0)
        d.view = d.file->map(0, d.file->size());
    const bool ok = d.view && HZInitCharacterRecognition(d.view, uint64_t(d.file->size())) == 1;
    HZSetParam(1, kChineseRange);
    d.accepted = ok;
    // A missing file is not reported here, since the frame paints its own notice; this message is
    // for a file that exists but failed to load.
    if (!ok && QFileInfo::exists(d.file->fileName()))
        reportDamagedDictionary(d.file->fileName());
    return d.accepted;
}

void QHandFrame::SetHandwritingRange(int range)
{
    // Values other than 0 and 1 leave the range unchanged.
    if (range == 0)
        HZSetParam(1, kChineseRange);
    else if (range == 1)
        HZSetParam(1, kEnglishRange);
}

bool QHandFrame::IsHandwritingRangeChanged()
{
    return HZGetParam(1) != kChineseRange;
}

void QHandFrame::addPoint(const QPoint& point)
{
    // No bounds check is made here: each caller tests m_count first.
    m_points[m_count++] = point;
}

void QHandFrame::mousePressEvent(QMouseEvent* event)
{
    // Grabbing the mouse keeps the moves and the release coming here when the pen leaves the
    // frame. The flag pairs one grab with one release.
    if (!m_grabbed) {
        grabMouse();
        m_grabbed = true;
    }
    if (m_count < kMaxPoints) {
        addPoint(event->position().toPoint());
        emit BeginWrite();
        DrawLastSegment();
        m_drawDot = false;
        // A new stroke within the wait belongs to the same character, so the pending recognition
        // is put off until the next release.
        m_timer.stop();
        update();
    }
}

void QHandFrame::mouseMoveEvent(QMouseEvent* event)
{
    // Stopping two short of kMaxPoints leaves places for the release point and the stroke marker.
    // A move without a recorded press is ignored.
    if (m_count < 1 || m_count > kMaxPoints - 2)
        return;
    const QPoint p = event->position().toPoint();
    const QPoint& last = m_points[m_count - 1];
    // Small jitter would use up points, so a move counts once either axis has gone kMinMove from
    // the last recorded point.
    if (qAbs(p.x() - last.x()) < kMinMove && qAbs(p.y() - last.y()) < kMinMove)
        return;
    addPoint(p);
    m_timer.stop();
    DrawLastSegment();
    m_drawDot = false;
    update();
}

void QHandFrame::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_grabbed) {
        releaseMouse();
        m_grabbed = false;
    }
    if (m_count < kMaxPoints) {
        addPoint(event->position().toPoint());
        DrawLastSegment();
    }
    // The marker may take one place beyond kMaxPoints, so a stroke that fills the array is still
    // closed.
    if (m_count < kMaxPoints + 1)
        addPoint(QPoint(-1, 0));
    // The next press then draws a dot of its own rather than a line from this stroke; after it,
    // moves draw lines again.
    m_drawDot = true;
    m_timer.start();
    update();
}

void QHandFrame::DrawLastSegment()
{
    if (m_canvas.isNull() || m_count == 0)
        return;
    QPainter painter(&m_canvas);
    painter.setPen(m_pen);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPoint& last = m_points[m_count - 1];
    // A line needs two real points, as a marker's coordinates are no place on the canvas.
    if (m_drawDot) {
        painter.drawPoint(last);
    } else if (m_count >= 2 && !isMarker(last) && !isMarker(m_points[m_count - 2])) {
        painter.drawLine(m_points[m_count - 2], last);
    }
}

void QHandFrame::OnTimer()
{
    m_timer.stop();
    // Recogniser input: 16-bit (x, y) pairs, (-1, 0) after a stroke, (-1, -1) at the end.
    std::vector<int16_t> input(kInputValues, 0);
    int at = 0;
    // The points and the end pair must fit the buffer: at most 1023 points, as 2 * 1023 + 2 = 2048
    // values.
    for (int i = 0; i < m_count; ++i) {
        input[at++] = int16_t(m_points[i].x());
        input[at++] = int16_t(m_points[i].y());
    }
    input[at++] = -1;
    input[at++] = -1;

    // Old candidates are cleared first, so the length count below stops at the first zero after
    // the new ones.
    m_result.fill(0);
    Dictionary& d = dictionary();
    if (d.accepted) {
        // The array starts as zeros, so the candidates end at the first code not written.
        uint16_t codes[kMaxCodes + 1] = {};
        if (d.recognizer)
            d.recognizer(input.data(), codes);
        else
            HZCharacterRecognize(input.data(), codes);
        for (int i = 0; i < kCandidatesKept && codes[i] != 0; ++i)
            m_result[i] = char16_t(codes[i]);
    }
    int length = 0;
    while (length < int(m_result.size()) && m_result[length] != 0)
        ++length;
    QString candidates(reinterpret_cast<const QChar*>(m_result.data()), length);
    // Emitted even when nothing was recognised, with an empty string. The points are reset after
    // the receivers return.
    emit ReturnStr(candidates);

    resetPoints();
    m_canvas.fill(Qt::white);
    m_drawDot = true;
    update();
}

void QHandFrame::resetPoints()
{
    m_count = 0;
    m_points.fill(QPoint());
}

void QHandFrame::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.drawPixmap(QPoint(1, 1), m_canvas);
    if (!HasDictionary())
        paintMissingDictionary(painter);
}

// Without a dictionary nothing is recognised: the frame says so where the user writes.
void QHandFrame::paintMissingDictionary(QPainter& painter)
{
    painter.setPen(Qt::darkGray);
    const QString text = MissingDictionaryText();
    painter.drawText(rect().adjusted(6, 6, -6, -6), Qt::AlignCenter | Qt::TextWrapAnywhere, text);
}

QString QHandFrame::MissingDictionaryText()
{
    return tr("No handwriting dictionary: nothing can be recognised. Looked for %1")
        .arg(platform::shownPath(DictionaryPath()));
}

void QHandFrame::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    // One pixel is left free on each side for the border, which is why paintEvent draws at (1, 1):
    // a 200 x 100 frame gets a 198 x 98 canvas. The minimum of 1 keeps a tiny frame from getting a
    // null pixmap.
    m_canvas = QPixmap(qMax(1, width() - 2), qMax(1, height() - 2));
    m_canvas.fill(Qt::white);
}

void QHandFrame::showEvent(QShowEvent* event)
{
    QFrame::showEvent(event);
    m_canvas.fill(Qt::white);
}
