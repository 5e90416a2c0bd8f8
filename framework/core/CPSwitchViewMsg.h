#pragma once

#include "kelvane_export.h"

#include "common/MyRect.h"
#include "projectdb/Attachment.h"

// The message one page leaves for the page it switches to. The frame holds one and empties it
// at the end of every switch, so the payload is meant for the hooks of that one switch.
class KELVANE_EXPORT CPSwitchViewMsg
{
public:
    enum Type
    {
        Empty = 0,
        MapRect = 1,
        Photo = 2,
    };
    // The kind of object a photo is for.
    enum PhotoForObject
    {
        NoObject = 0,
        PointObject = 1,
        LineObject = 2,
        PolygonObject = 3,
    };

    CPSwitchViewMsg();
    CPSwitchViewMsg(const CPSwitchViewMsg& other) = default;
    CPSwitchViewMsg& operator=(const CPSwitchViewMsg& other) = default;
    virtual ~CPSwitchViewMsg();

    void SetType(Type type) { m_type = type; }
    Type GetType() const { return m_type; }
    // Back to empty; the payload stays but is ignored.
    void Clear() { m_type = Empty; }

    // Type 1 only: the rectangle's left, top, right, bottom; otherwise false, nothing written.
    bool GetMapRect(double& left, double& top, double& right, double& bottom) const;

    // Type 2 only; otherwise false, 0 or null and nothing changes.
    bool SetPhotoServerObject(PhotoForObject object);
    PhotoForObject GetPhotoServerObject() const;
    Attachment* GetPicInfo();
    // Copy the picture's name, position texts, both images and creation time; ids, media type
    // and file type of the target are left alone.
    bool GetPicInfo(Attachment& info) const;
    bool SetPicInfo(const Attachment& info);

    // Public as pages write the rectangle directly.
    MyRect m_rect;
    Type m_type = Empty;
    Attachment m_picInfo;
    PhotoForObject m_photoObject = NoObject;
};
