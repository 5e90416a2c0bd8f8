#pragma once

#include "kelvane_export.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>

class QTimer;

// The live values an info box can show.
enum CPInfoType : int32_t
{
    InfoLatitude = 0,
    InfoLongitude = 1,
    InfoGpsHeight = 2,
    InfoPdop = 3,
    InfoHeight = 4,
    InfoSpeed = 5,
    InfoDirection = 6,
    InfoCurrentTime = 10,
    InfoCurrentDate = 11,
    InfoMaxSpeed = 13,
    InfoMoveAverageSpeed = 14,
    InfoTotalAverageSpeed = 15,
    InfoJourney = 16,
    InfoStillTime = 17,
    InfoMoveTime = 18,
    InfoBearing = 19,
    InfoDistance = 20,
    InfoTurn = 21,
    InfoEffectiveSpeed = 22,
    InfoNaviUnused = 23,
    InfoSteerCourse = 24,
    InfoTarget = 25,
};

// The kinds of info panel; each offers its own list of values.
enum enumShowInfoCtrlType : int32_t
{
    InfoCtrlMap1 = 1,
    InfoCtrlMap2 = 2,
    InfoCtrlLongitudeDate = 3,
    InfoCtrlLatitudeTime = 4,
    InfoCtrlTrip1 = 5,
    InfoCtrlTrip2 = 6,
    InfoCtrlTrip3 = 7,
    InfoCtrlTrip4 = 8,
    InfoCtrlGpsHeight = 9,
};

// One item of an info panel's list.
struct infoStuct
{
    QString title;
    CPInfoType type = InfoLatitude;
    int32_t reserved = 0;
};

// Texts of the live values the info boxes show, the lists the panels offer, and the compass
// heading polled once a second for the receiver manager. GUI thread only: the lists are shared
// by every caller and hold the answer to the last request.
class KELVANE_EXPORT CPRlTimeParamCalc : public QObject
{
    Q_OBJECT

public:
    static constexpr int kCompassPollMs = 1000;

    // The poll timer is made here, once the application exists, and not at library load.
    static CPRlTimeParamCalc* InitInstance();
    static void ReleaseInstance();

    // The heading of the last poll and whether that poll succeeded.
    static bool GetCompassData(int16_t& azimuth);
    // The receiver's course while its fix is valid, else the polled compass heading.
    static bool GetAzimuthData(int16_t& azimuth);
    // Title of a coordinate row by the current coordinate type ("Latitude:" / "X:" ...).
    static QString GetCoordString(bool second);
    static QString GetInfo(CPInfoType type);
    static QVector<infoStuct>& GetinfoStructs(enumShowInfoCtrlType kind);
    static QStringList& GetInfoTitleList(enumShowInfoCtrlType kind);

    // The compass point of a whole-degree azimuth; a single blank outside 0 .. 360.
    static QString CompassPoint(int azimuth);

private slots:
    void OnGetCpsTimer();

private:
    CPRlTimeParamCalc();
    ~CPRlTimeParamCalc() override;

    static QString TitleOf(CPInfoType type);
    static QString HeightText(double metres);
    static QString SpeedText(double metresPerSecond);
    static QString JourneyText(double metres);
    static QString PositionText(bool second);
    static QString TripText(CPInfoType type);
    static QString NaviText(CPInfoType type);

    static CPRlTimeParamCalc* s_instance;
    static int16_t s_compassAzimuth;
    static bool s_compassRead;
    static QStringList s_titleList;
    static QVector<infoStuct> s_items;

    QTimer* m_timer;
};
