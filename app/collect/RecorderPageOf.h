#pragma once

#include "app/collect/CPRecorderPage.h"
#include "framework/mapview/record/CPVertexRecorder.h"

#include <type_traits>

// The hooks of CPRecorderPage that only read or write the object a recorder collects: the same
// for the point, line and area pages, given the recorder's class and its object accessor. The
// page sets m_pRecorder in its constructor.
template <class RecorderClass, auto ObjectOf>
class RecorderPageOf : public CPRecorderPage
{
protected:
    explicit RecorderPageOf(QWidget* parent) : CPRecorderPage(parent) {}

    CPGisRecorder* Recorder() const override { return m_pRecorder; }
    bool ObjectInProgress() const override { return m_pRecorder && m_pRecorder->IsRecording(); }
    QString DataName() const override
    {
        return m_pRecorder ? (m_pRecorder->*ObjectOf)().m_name : QString();
    }
    void SetDataName(const QString& name) override
    {
        if (!m_pRecorder)
            return;
        if constexpr (std::is_base_of_v<CPVertexRecorder, RecorderClass>)
            m_pRecorder->KeepDataName(name);
        else
            (m_pRecorder->*ObjectOf)().m_name = name;
    }
    int ObservedSeconds() const override
    {
        return m_pRecorder ? (m_pRecorder->*ObjectOf)().m_observeTime : 0;
    }
    int CurFeatureTypeId() override { return m_pRecorder ? m_pRecorder->GetCurFeatureTypeID() : 0; }
    void SetFeatureType(const QString& title) override
    {
        if (m_pRecorder)
            m_pRecorder->SetFeatureType(title);
    }
    bool HasPicAttach() override { return m_pRecorder && m_pRecorder->HasPicAttach(); }
    void SendPicAttachToShow() override
    {
        if (m_pRecorder)
            m_pRecorder->SendPicAttachToShow();
    }

    RecorderClass* m_pRecorder = nullptr;
};
