/*
 * Turns a line or area record into a drawable object on the user layer. Each add creates an object
 * without vertices, styles it, loads the vertices of the current project's collecting line or
 * polygon, and hands it to the layer once id and name are set. The lookups later find the object
 * again by that id.
 */
#include "framework/mapview/CPMapActivityLayer.h"

#include "mapengine/ActivityLine.h"
#include "projectdb/CPGpsPolygon.h"
#include "projectdb/CPProject.h"

namespace {

constexpr int kActivityCapacity = 100000;
constexpr uint8_t kActivityLineWidth = 3;

} // namespace

CPMapActivityLayer::CPMapActivityLayer(CUserLayer* layer, QObject* parent)
    : CPMapUserLayer(layer, parent)
{}

int CPMapActivityLayer::AddActivityLine(CPGpsLine* line, unsigned id)
{
    if (!m_layer || !line)
        return 0;
    auto* object = new CActivityLine(kActivityCapacity);
    object->SetPtCount(0);
    SetLineStyle(object, line->m_lineWidth, line->m_lineStyle, line->m_color);
    // Set after the style call, so the fixed width of 3 holds whatever width the record carries.
    object->m_width = kActivityLineWidth;
    // Without a current project nothing is loaded, and the object joins the layer with no
    // vertices.
    if (CPProject* project = CurrentProject())
        AddDataToMapStepByPaging(project, object, DataActivityLine,
                                 static_cast<unsigned>(project->GetCollectingLineID()));
    // Loaded vertices were thinned by the engine; what the recorder appends from now on stays.
    object->m_keepAll = 1;
    object->m_id = id;
    SetObjectName(object, line->m_name);
    m_layer->AddUserData(object);
    return 0;
}

int CPMapActivityLayer::AddActivityPolygon(CPGpsPolygon* area, unsigned id)
{
    if (!m_layer || !area)
        return 0;
    auto* object = new CActivityArea(kActivityCapacity);
    object->SetPtCount(0);
    SetLineStyle(object, area->m_lineWidth, area->m_lineStyle, area->m_color);
    object->m_fillColor = ToRgb565(area->m_fillColor);
    // The project's collecting polygon id selects the vertices to load; the id parameter only
    // labels the object on the layer.
    if (CPProject* project = CurrentProject())
        AddDataToMapStepByPaging(project, object, DataActivityArea,
                                 static_cast<unsigned>(project->GetCollectingPolygonID()));
    object->m_id = id;
    SetObjectName(object, area->m_name);
    m_layer->AddUserData(object);
    return 0;
}

CActivityLine* CPMapActivityLayer::GetActivityLine(unsigned id) const
{
    // The cast gives null when the id belongs to an object of another class, so callers must check
    // the result even for an id that exists.
    return m_layer ? dynamic_cast<CActivityLine*>(m_layer->GetUserData(id)) : nullptr;
}

CActivityArea* CPMapActivityLayer::GetActivityPolygon(unsigned id) const
{
    return m_layer ? dynamic_cast<CActivityArea*>(m_layer->GetUserData(id)) : nullptr;
}
