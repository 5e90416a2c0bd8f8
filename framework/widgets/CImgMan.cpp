/*
 * Turns icon ids into bitmaps for the GUI and the map engine. The index file fills m_classes, and
 * m_firstById then points into it; the pictures stay in the data file until one is asked for. The
 * lookups by id or position load the index if it has not been read yet and, for an icon they find,
 * end in the overload taking a CImg, which reads the record and keeps it in m_cache. The returned
 * pointers belong to that cache and die with UninstallIcon. MAP_BITMAP2QImage copies such a bitmap
 * into an independent QImage.
 */
#include "framework/widgets/CImgMan.h"

#include "mapengine/UserPt.h"

#include <QDebug>
#include <QFile>
#include <QImage>

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

const char* const kIndexPath = ":/icons/Icon.idx";
const char* const kDataPath = ":/icons/Icon.dat";
constexpr uint16_t kStandInIcon = 103;
constexpr enumClass kNoClass = 1;

} // namespace

CImgMan g_ImgMan;

CImgMan::CImgMan()
    : m_indexPath(QString::fromLatin1(kIndexPath)), m_dataPath(QString::fromLatin1(kDataPath))
{}

CImgMan::~CImgMan()
{
    qDebug() << "CImgMan::~CImgMan";
    UninstallIcon();
}

// Changes the paths alone: an index already read stays in use until Init, and cached bitmaps stay
// until UninstallIcon.
void CImgMan::SetIconFiles(const QString& indexPath, const QString& dataPath)
{
    m_indexPath = indexPath;
    m_dataPath = dataPath;
}

void CImgMan::Init()
{
    m_loaded = false;
    m_classes.clear();
    LoadIndexFile();
    // The callback works on g_ImgMan, whichever instance runs Init.
    CUserPt::SetIconMgr(&GetIconBitmapForMap);
}

void CImgMan::LoadIndexFile()
{
    m_classes.clear();
    m_firstById.clear();
    qDebug().noquote() << "<<<<<CImgMan::LoadIndexFile: " + m_indexPath;
    QFile file(m_indexPath);
    // A failed open leaves m_loaded false, so the next bitmap request tries the file again.
    if (!file.open(QIODevice::ReadOnly)) {
        qDebug() << "open failed ";
        return;
    }
    qDebug() << "open succeed ";
    qDebug() << "file.seek(16) ";
    qDebug() << "file.read((char*)&usClassCount,sizeof(usClassCount)) ";
    int classCount = 0;
    m_classes = iconfile::readIndex(file, &classCount);
    qDebug() << "usClassCount: " << classCount;
    // Needs m_classes in its final state: the map keeps pointers to its elements, which a later
    // change to the vectors could leave dangling.
    IndexIconIds();
    m_loaded = true;
}

// Every redraw asks for each user point's icon by id alone: the first class holding the id wins,
// as the scan over the classes would find it.
void CImgMan::IndexIconIds()
{
    for (const CImgContainer& c : m_classes) {
        // emplace leaves an existing key alone, which is what lets the first class win.
        for (int i = 0; i < c.Count(); ++i)
            m_firstById.emplace(c[i].m_id, &c[i]);
    }
}

int CImgMan::GetIndexByGroupID(enumClass id) const
{
    for (size_t i = 0; i < m_classes.size(); ++i)
        if (m_classes[i].m_id == id)
            return static_cast<int>(i);
    return -1;
}

enumClass CImgMan::GetGroupIDByIconID(uint16_t iconId) const
{
    for (const CImgContainer& c : m_classes)
        if (c.GetIndexByID(iconId) >= 0)
            return c.m_id;
    return kNoClass;
}

const MAP_BITMAP* CImgMan::GetGUIBitmap(const CImg& icon)
{
    if (!m_loaded)
        LoadIndexFile();
    auto found = m_cache.find(icon.m_offset);
    if (found == m_cache.end()) {
        std::unique_ptr<IconBitmap> loaded;
        QFile data(m_dataPath);
        if (data.open(QIODevice::ReadOnly))
            loaded = iconfile::readBitmap(data, icon.m_offset);
        // Offset 0 means the icon has no bitmap, so an empty result is reported for other offsets
        // only.
        if (icon.m_offset != 0 && !loaded)
            qWarning().noquote() << "CImgMan: no bitmap for icon" << icon.m_id << "at offset"
                                 << icon.m_offset;
        // A failed load stays cached as null until UninstallIcon.
        found = m_cache.emplace(icon.m_offset, std::move(loaded)).first;
    }
    return found->second ? &found->second->bitmap : nullptr;
}

const MAP_BITMAP* CImgMan::GetGUIBitmap(enumClass id, uint16_t iconId)
{
    if (!m_loaded)
        LoadIndexFile();
    for (const CImgContainer& c : m_classes) {
        if (c.m_id != id)
            continue;
        const int at = c.GetIndexByID(iconId);
        // A class with the right id but without the icon does not end the search: a later one with
        // the same id may hold it.
        if (at >= 0)
            return GetGUIBitmap(c[at]);
    }
    return nullptr;
}

const MAP_BITMAP* CImgMan::GetGUIBitmap(uint16_t iconId)
{
    if (!m_loaded)
        LoadIndexFile();
    const auto found = m_firstById.find(iconId);
    return found == m_firstById.end() ? nullptr : GetGUIBitmap(*found->second);
}

const MAP_BITMAP* CImgMan::GetGUIBitmap(int classIndex, int iconIndex)
{
    if (!m_loaded)
        LoadIndexFile();
    if (classIndex < 0 || classIndex >= Count())
        return nullptr;
    const CImgContainer& c = m_classes[static_cast<size_t>(classIndex)];
    if (iconIndex < 0 || iconIndex >= c.Count())
        return nullptr;
    return GetGUIBitmap(c[iconIndex]);
}

void CImgMan::UninstallIcon()
{
    m_cache.clear();
}

QImage* MAP_BITMAP2QImage(const MAP_BITMAP* bitmap)
{
    // Each row copy below takes width bytes, so a shorter source row is refused.
    if (!bitmap || bitmap->bitsPerPixel != 8 || !bitmap->bits || !bitmap->palette ||
        bitmap->bytesPerRow < bitmap->width)
        return nullptr;
    auto image = std::make_unique<QImage>(bitmap->width, bitmap->height, QImage::Format_Indexed8);
    if (image->isNull())
        return nullptr; // empty, or more than the image allocator allows
    const MAP_PALETTE& palette = *bitmap->palette;
    const uint32_t colours = std::min<uint32_t>(palette.count, 256);
    QList<QRgb> table;
    table.reserve(static_cast<int>(colours));
    for (uint32_t i = 0; i < colours; ++i) {
        // 0x00332211 gives red 0x11, green 0x22 and blue 0x33.
        const uint32_t word = palette.colors[i]; // 0x00BBGGRR
        table << qRgb(word & 0xFF, (word >> 8) & 0xFF, (word >> 16) & 0xFF);
    }
    if (palette.transparent && !table.isEmpty())
        table[0] = qRgba(qRed(table[0]), qGreen(table[0]), qBlue(table[0]), 0);
    image->setColorTable(table);
    // Copied row by row because QImage pads its lines to 4 bytes: at width 5 a line takes 8,
    // whatever bytesPerRow is.
    for (int y = 0; y < bitmap->height; ++y)
        std::memcpy(image->scanLine(y), bitmap->bits + static_cast<size_t>(y) * bitmap->bytesPerRow,
                    bitmap->width);
    return image.release();
}

const MAP_BITMAP* GetIconBitmapForMap(int iconNumber)
{
    // 0x20067 becomes 0x67, which is icon 103.
    const auto id = static_cast<uint16_t>(iconNumber & 0xFFFF);
    const MAP_BITMAP* bitmap = g_ImgMan.GetGUIBitmap(id);
    return bitmap ? bitmap : g_ImgMan.GetGUIBitmap(kStandInIcon);
}
