/*
 * Guards the payload of a page-switch message by its type. The type has to be set first: with
 * another type the methods here refuse, so a rectangle is handed out for MapRect, and a picture or
 * its object kind for Photo. Changing the type erases neither payload.
 */
#include "framework/core/CPSwitchViewMsg.h"

namespace {

void copyPicture(const Attachment& from, Attachment& to)
{
    to.name = from.name;
    to.lat = from.lat;
    to.lon = from.lon;
    to.picBlob = from.picBlob;
    to.picBlobSmall = from.picBlobSmall;
    to.createTime = from.createTime;
}

} // namespace

CPSwitchViewMsg::CPSwitchViewMsg() = default;

CPSwitchViewMsg::~CPSwitchViewMsg() = default;

bool CPSwitchViewMsg::GetMapRect(double& left, double& top, double& right, double& bottom) const
{
    if (m_type != MapRect)
        return false;
    left = m_rect.Left();
    top = m_rect.Top();
    right = m_rect.Right();
    bottom = m_rect.Bottom();
    return true;
}

bool CPSwitchViewMsg::SetPhotoServerObject(PhotoForObject object)
{
    if (m_type != Photo)
        return false;
    m_photoObject = object;
    return true;
}

CPSwitchViewMsg::PhotoForObject CPSwitchViewMsg::GetPhotoServerObject() const
{
    return m_type == Photo ? m_photoObject : NoObject;
}

// The pointer leads into the message itself, so writing through it changes the payload, and it
// must not outlive the message.
Attachment* CPSwitchViewMsg::GetPicInfo()
{
    return m_type == Photo ? &m_picInfo : nullptr;
}

bool CPSwitchViewMsg::GetPicInfo(Attachment& info) const
{
    if (m_type != Photo)
        return false;
    copyPicture(m_picInfo, info);
    return true;
}

bool CPSwitchViewMsg::SetPicInfo(const Attachment& info)
{
    if (m_type != Photo)
        return false;
    copyPicture(info, m_picInfo);
    return true;
}
