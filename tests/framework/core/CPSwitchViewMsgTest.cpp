/*
 * Checks the message that carries data from one view to the next. Its type decides which payload
 * can be read or written: a map rectangle, a photo, or nothing when it is Empty. A call that does
 * not fit the type returns false or a null pointer and leaves its arguments and the stored payload
 * alone.
 */
#include "framework/core/CPSwitchViewMsg.h"

#include <gtest/gtest.h>

namespace CPSwitchViewMsgTest_cpp {

namespace {

TEST(CPSwitchViewMsgTest, EmptyMessageWritesNothing)
{
    CPSwitchViewMsg message;
    EXPECT_EQ(message.GetType(), CPSwitchViewMsg::Empty);
    // Four different non-zero values, so that a write to one of the outputs would show.
    double left = 1, top = 2, right = 3, bottom = 4;
    EXPECT_FALSE(message.GetMapRect(left, top, right, bottom));
    EXPECT_EQ(left, 1);
    EXPECT_EQ(top, 2);
    EXPECT_EQ(right, 3);
    EXPECT_EQ(bottom, 4);
    EXPECT_EQ(message.GetPicInfo(), nullptr);
    EXPECT_EQ(message.GetPhotoServerObject(), CPSwitchViewMsg::NoObject);
}

TEST(CPSwitchViewMsgTest, MapRectangleComesOutLeftTopRightBottom)
{
    CPSwitchViewMsg message;
    // The constructor and GetMapRect order the sides differently: the second argument, 20, comes
    // out as right and the third, 30, as top.
    message.m_rect = MyRect(10.0, 20.0, 30.0, 40.0); // left, right, top, bottom
    message.SetType(CPSwitchViewMsg::MapRect);
    double left = 0, top = 0, right = 0, bottom = 0;
    ASSERT_TRUE(message.GetMapRect(left, top, right, bottom));
    EXPECT_EQ(left, 10.0);
    EXPECT_EQ(top, 30.0);
    EXPECT_EQ(right, 20.0);
    EXPECT_EQ(bottom, 40.0);
    // Clear resets the type alone. The rectangle can no longer be fetched, although its numbers
    // are still stored.
    message.Clear();
    EXPECT_FALSE(message.GetMapRect(left, top, right, bottom));
    EXPECT_EQ(message.m_rect.Left(), 10.0) << "Clear keeps the payload";
}

TEST(CPSwitchViewMsgTest, PhotoPayloadOnlyForTypeTwo)
{
    CPSwitchViewMsg message;
    message.SetType(CPSwitchViewMsg::MapRect);
    Attachment photo;
    photo.name = QStringLiteral("1.jpg");
    // With the type MapRect both photo setters must refuse and store nothing.
    EXPECT_FALSE(message.SetPhotoServerObject(CPSwitchViewMsg::LineObject));
    EXPECT_FALSE(message.SetPicInfo(photo));
    EXPECT_EQ(message.m_photoObject, CPSwitchViewMsg::NoObject);
    EXPECT_TRUE(message.m_picInfo.name.isEmpty());

    message.SetType(CPSwitchViewMsg::Photo);
    photo.id = 5;
    photo.lat = QStringLiteral("30.5");
    photo.lon = QStringLiteral("114.2");
    photo.picBlob = "big";
    photo.picBlobSmall = "small";
    photo.createTime = QDateTime::fromSecsSinceEpoch(1000, Qt::UTC);
    ASSERT_TRUE(message.SetPicInfo(photo));
    ASSERT_TRUE(message.SetPhotoServerObject(CPSwitchViewMsg::PolygonObject));
    EXPECT_EQ(message.GetPhotoServerObject(), CPSwitchViewMsg::PolygonObject);
    EXPECT_EQ(message.GetPicInfo()->id, 0) << "ids are not copied";

    Attachment out;
    // The id and file type are set beforehand to show that GetPicInfo fills in the photo's other
    // fields and leaves these two as the caller had them.
    out.id = 9;
    out.file_type = QStringLiteral("png");
    // A copied message carries its photo along, and reading it works on a const object.
    const CPSwitchViewMsg copy = message;
    ASSERT_TRUE(copy.GetPicInfo(out));
    EXPECT_EQ(out.name, photo.name);
    EXPECT_EQ(out.lat, photo.lat);
    EXPECT_EQ(out.lon, photo.lon);
    EXPECT_EQ(out.picBlob, photo.picBlob);
    EXPECT_EQ(out.picBlobSmall, photo.picBlobSmall);
    EXPECT_EQ(out.createTime, photo.createTime);
    EXPECT_EQ(out.id, 9);
    EXPECT_EQ(out.file_type, QStringLiteral("png"));
}

} // namespace

} // namespace CPSwitchViewMsgTest_cpp
