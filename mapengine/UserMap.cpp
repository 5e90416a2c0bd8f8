#include "mapengine/UserMap.h"

#include "mapengine/RectOps.h"

#include <algorithm>
#include <cstring>

std::uint32_t CUserData::uiDataID = 0;

CUserData::CUserData() : m_id(uiDataID++) {}

const char* CUserData::GetName() const
{
    return m_name.isEmpty() ? nullptr : m_name.constData();
}

void CUserData::SetName(const char* text)
{
    m_name = text ? QByteArray(text, static_cast<qsizetype>(std::strlen(text))) : QByteArray();
}

void CUserLayer::AddUserData(CUserData* object)
{
    if (object)
        m_objects.emplace_back(object);
}

CUserData* CUserLayer::operator[](int index) const
{
    if (index < 0 || index >= count())
        return nullptr;
    return m_objects[static_cast<std::size_t>(index)].get();
}

void CUserLayer::Draw(CDispEnv& env)
{
    if (!m_visible)
        return;
    for (const auto& object : m_objects)
        if (object->m_visible)
            object->Draw(env, false, false);
}

const MAP_RECT& CUserLayer::GetRect()
{
    for (const auto& object : m_objects) {
        MAP_RECT r;
        object->GetRect(r);
        UnionRect(m_rect, m_rect, r);
    }
    return m_rect;
}

CUserLayer* CUserMap::AddUserLayer(std::int32_t id)
{
    m_layers.push_back(std::make_unique<CUserLayer>(id));
    return m_layers.back().get();
}

CUserLayer* CUserMap::GetUserLayer(std::int32_t id) const
{
    for (const auto& layer : m_layers)
        if (layer->GetID() == id)
            return layer.get();
    return nullptr;
}

void CUserMap::Draw(CDispEnv& env)
{
    for (const auto& layer : m_layers)
        if (layer->GetID() >= 0)
            layer->Draw(env);
}

void CUserMap::Prepare()
{
    for (const auto& layer : m_layers)
        UnionRect(m_rect, m_rect, layer->GetRect());
}
