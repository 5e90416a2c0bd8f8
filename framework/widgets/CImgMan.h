#pragma once

#include "kelvane_export.h"

#include "framework/widgets/CImgContainer.h"
#include "framework/widgets/IconFile.h"

#include <QString>

#include <memory>
#include <unordered_map>
#include <vector>

class QImage;

// The icon manager: reads the icon index once, loads each bitmap from the data file at its first
// use and keeps it until UninstallIcon. The one instance is g_ImgMan.
class KELVANE_EXPORT CImgMan
{
public:
    CImgMan();
    virtual ~CImgMan();
    CImgMan(const CImgMan&) = delete;
    CImgMan& operator=(const CImgMan&) = delete;

    // Reads the index and gives the map engine its icon callback.
    virtual void Init();

    int Count() const { return static_cast<int>(m_classes.size()); }
    const CImgContainer& operator[](int index) const
    {
        return m_classes.at(static_cast<size_t>(index));
    }
    int GetIndexByGroupID(enumClass id) const;
    // The id of the first class holding the icon id; 1 when none does.
    enumClass GetGroupIDByIconID(uint16_t iconId) const;

    const MAP_BITMAP* GetGUIBitmap(const CImg& icon);
    const MAP_BITMAP* GetGUIBitmap(enumClass id, uint16_t iconId);
    const MAP_BITMAP* GetGUIBitmap(uint16_t iconId);
    const MAP_BITMAP* GetGUIBitmap(int classIndex, int iconIndex);

    // Frees every cached bitmap; later requests read the data file again.
    void UninstallIcon();

    // The index and data files; the resource files ":/icons/Icon.idx" and ":/icons/Icon.dat"
    // unless tests point elsewhere.
    void SetIconFiles(const QString& indexPath, const QString& dataPath);

private:
    void LoadIndexFile();
    void IndexIconIds();

    std::vector<CImgContainer> m_classes;
    // Keyed by the record's offset: two classes may use one icon id for different pictures.
    std::unordered_map<uint32_t, std::unique_ptr<IconBitmap>> m_cache;
    // Icon id to its record in the first class that holds it; points into m_classes.
    std::unordered_map<uint16_t, const CImg*> m_firstById;
    bool m_loaded = false;
    QString m_indexPath;
    QString m_dataPath;
};

KELVANE_EXPORT extern CImgMan g_ImgMan;

// A new 8-bit indexed image of the bitmap, owned by the caller; null for a null bitmap or
// another depth. Palette colours are opaque; with the transparent flag colour 0 has alpha 0.
KELVANE_EXPORT QImage* MAP_BITMAP2QImage(const MAP_BITMAP* bitmap);

// The map engine's icon callback: the bitmap of the number's low 16 bits, else icon 103's.
KELVANE_EXPORT const MAP_BITMAP* GetIconBitmapForMap(int iconNumber);
