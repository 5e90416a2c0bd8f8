#pragma once

#include "harnex_export.h"
#include "tracks/TckPtList.h"

#include <cstdint>
#include <string>

// The interface of every track: the in-memory track, the log track and the stored-track proxy.
// Times are UTC seconds since 1970 in 32 bits; names are 8-bit text of the device.
class HARNEX_EXPORT ITrack
{
public:
    ITrack() = default;
    ITrack(const ITrack& other) = default;
    ITrack& operator=(const ITrack& other) = default;
    virtual ~ITrack();

    virtual int32_t GetStartTime() = 0;
    virtual int32_t GetEndTime() = 0;
    virtual double GetLength() = 0;
    virtual double GetArea() = 0;
    virtual uint32_t GetPtCount() = 0;
    virtual const std::string& GetName();
    virtual void SetName(const char* name) = 0;
    virtual uint32_t GetColor() = 0;
    virtual void SetColor(uint32_t color) = 0;
    virtual bool GetVisible() = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual void GetKeyPtList(TckPtList& out) = 0;
    // Binary forms through an open C stream (FILE*).
    virtual bool Save(void* stream) = 0;
    virtual bool Load(void* stream) = 0;
    virtual void Init() = 0;

protected:
    std::string m_strName;    // shown and chosen by; the file's base name for a loaded track
    std::string m_strTrkName; // written into and read from the track's file
};
