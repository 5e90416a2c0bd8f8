/*
 * Looks an icon up by a linear scan in file order.
 */
#include "framework/widgets/CImgContainer.h"

int CImgContainer::GetIndexByID(uint16_t iconId) const
{
    for (size_t i = 0; i < m_imgs.size(); ++i)
        if (m_imgs[i].m_id == iconId)
            return static_cast<int>(i);
    return -1;
}
