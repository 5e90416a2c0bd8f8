#pragma once

#include "mapengine/MapTypes.h"
#include "ostrel_export.h"

#include <QByteArray>

#include <cstdint>
#include <memory>
#include <vector>

class CDispEnv;

// Base of the user's overlay objects: identity, flags and an optional 8-bit name.
class OSTREL_EXPORT CUserData
{
public:
    CUserData();
    virtual ~CUserData() = default;
    virtual void Draw(CDispEnv& env, bool, bool) = 0;
    virtual void SetSelected() { m_selected = 1; }
    virtual void SetUnSelected() { m_selected = 0; }
    // The name with its zero byte, or null when there is none.
    virtual const char* GetName() const;
    virtual void SetName(const char* text);
    virtual void GetRect(MAP_RECT& r) const = 0;

    std::uint32_t m_id;
    std::uint8_t m_visible = 1;
    std::uint8_t m_highlight = 0;
    std::uint8_t m_selected = 0;

    static std::uint32_t uiDataID;

private:
    QByteArray m_name;
};

// A layer of overlay objects, owned, in insertion order.
class OSTREL_EXPORT CUserLayer
{
public:
    explicit CUserLayer(std::int32_t id = 0) : m_id(id) {}
    virtual ~CUserLayer() = default;

    std::int32_t GetID() const { return m_id; }
    void AddUserData(CUserData* object);
    CUserData* operator[](int index) const;
    int count() const { return static_cast<int>(m_objects.size()); }
    void Draw(CDispEnv& env);
    // Widens the layer's rectangle by every object's and returns it.
    const MAP_RECT& GetRect();
    void SetVisible(bool visible) { m_visible = visible ? 1 : 0; }
    bool IsVisible() const { return m_visible != 0; }

private:
    std::int32_t m_id;
    std::vector<std::unique_ptr<CUserData>> m_objects;
    MAP_RECT m_rect = kEmptyRect;
    std::uint8_t m_visible = 1;
};

// The user map: the overlay layers over the base map.
class OSTREL_EXPORT CUserMap
{
public:
    CUserMap() = default;
    virtual ~CUserMap() = default;

    CUserLayer* AddUserLayer(std::int32_t id);
    CUserLayer* GetUserLayer(std::int32_t id) const;
    int GetLayerCount() const { return static_cast<int>(m_layers.size()); }
    // Draws every layer whose identity is not negative, in order.
    void Draw(CDispEnv& env);
    void Prepare();
    const MAP_RECT& GetRect() const { return m_rect; }

private:
    MAP_RECT m_rect = kEmptyRect;
    std::vector<std::unique_ptr<CUserLayer>> m_layers;
};
