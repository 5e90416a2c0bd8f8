#pragma once

#include "kelvane_export.h"

#include "framework/widgets/CImg.h"

#include <QByteArray>

#include <cstdint>
#include <vector>

// The class id of an icon class, as the index gives it.
using enumClass = uint16_t;

// One icon class: its id, a name (empty from the index) and its icons in file order.
class KELVANE_EXPORT CImgContainer
{
public:
    CImgContainer() = default;

    int Count() const { return static_cast<int>(m_imgs.size()); }
    const CImg& operator[](int index) const { return m_imgs.at(static_cast<size_t>(index)); }
    // Position of the first icon with the id; -1 when none.
    int GetIndexByID(uint16_t iconId) const;
    void AddImg(const CImg& img) { m_imgs.push_back(img); }
    void clear() { m_imgs.clear(); }

    QByteArray m_name;
    enumClass m_id = 0;

private:
    std::vector<CImg> m_imgs;
};
