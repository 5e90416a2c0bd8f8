/*
 * Keeps the layers and splits them by the sign of their identity: Draw and DrawSim take those at 0
 * or above, the activity calls the negative ones, so the two groups can be redrawn separately.
 * Both groups share one list, so lookup, deletion and searching treat them alike, in the order the
 * layers were added.
 */
#include "mapengine/UserMap.h"

#include "mapengine/DispEnv.h"
#include "mapengine/RectOps.h"

#include <algorithm>

namespace {

constexpr uint32_t kActivityBit = 0x80000000u;

// The bit is set in unsigned arithmetic and makes the identity negative: 5 becomes 0x80000005. An
// identity that already has it is unchanged, so GetActivityLayer accepts either form.
int32_t ActivityId(int32_t id)
{
    return static_cast<int32_t>(static_cast<uint32_t>(id) | kActivityBit);
}

} // namespace

CUserLayer* CUserMap::AddUserLayer(int32_t id)
{
    m_layers.push_back(std::make_unique<CUserLayer>(id));
    return m_layers.back().get();
}

CUserLayer* CUserMap::GetUserLayer(int32_t id) const
{
    for (const auto& layer : m_layers) {
        if (layer->GetID() == id)
            return layer.get();
    }
    return nullptr;
}

CUserLayer* CUserMap::GetActivityLayer(int32_t id)
{
    const int32_t activity = ActivityId(id);
    if (CUserLayer* layer = GetUserLayer(activity))
        return layer;
    return AddUserLayer(activity);
}

void CUserMap::DeleteUserLayer(int32_t id)
{
    auto it = std::find_if(m_layers.begin(), m_layers.end(),
                           [&](const std::unique_ptr<CUserLayer>& l) { return l->GetID() == id; });
    if (it != m_layers.end())
        m_layers.erase(it);
}

void CUserMap::DeleteUserLayer()
{
    m_layers.clear();
}

void CUserMap::SetDisplayMask(int bit, bool on)
{
    // Shifting a 32-bit value by 32 or more, or by a negative count, is undefined.
    if (bit < 0 || bit >= 32)
        return;
    if (on)
        m_displayMask |= 1u << bit;
    else
        m_displayMask &= ~(1u << bit);
}

void CUserMap::Draw(CDispEnv& view)
{
    for (const auto& layer : m_layers) {
        if (layer->GetID() >= 0)
            layer->Draw(view);
    }
}

void CUserMap::DrawSim(CSimpleDispEnv& view)
{
    for (const auto& layer : m_layers) {
        if (layer->GetID() >= 0)
            layer->DrawSim(view);
    }
}

void CUserMap::DrawActivityLayer(CDispEnv& view)
{
    for (const auto& layer : m_layers) {
        if (layer->GetID() < 0)
            layer->Draw(view);
    }
    if (m_pExtra)
        m_pExtra->Draw(view, false, false);
}

void CUserMap::DrawActivityLayerSim(CSimpleDispEnv& view)
{
    for (const auto& layer : m_layers) {
        if (layer->GetID() < 0)
            layer->DrawSim(view);
    }
}

CUserData* CUserMap::Find(CDispEnv& view, int x, int y)
{
    MAP_POINT pt{};
    view.WinToMap(x, y, pt.x, pt.y);
    for (const auto& layer : m_layers) {
        // The low byte picks the mask bit, so layers 3 and 0x80000003 share bit 3. A low byte of
        // 32 or more, such as 40, has no bit and the layer is skipped.
        const uint32_t low = static_cast<uint32_t>(layer->GetID()) & 0xFF;
        if (low >= 32 || !(m_displayMask & (1u << low)))
            continue;
        if (CUserData* hit = layer->Find(view, pt))
            return hit;
    }
    return nullptr;
}

void CUserMap::Prepare()
{
    for (const auto& layer : m_layers)
        UnionRect(m_rect, m_rect, layer->GetRect());
}
