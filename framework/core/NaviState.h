#pragma once

#include "kelvane_export.h"

#include "gnss/CPGpsInfo.h"

#include <QObject>
#include <QString>

#include <memory>

// The values of the last navigation step.
struct NaviData
{
    double distance = 0;       // metres, great circle from the fix to the target
    double effectiveSpeed = 0; // m/s made good toward the target; negative when moving away
    double turn = 0;           // degrees, bearing minus course in -180 .. 180
    double bearing = 0;        // degrees, initial great-circle bearing to the target
    double steerCourse = 0;    // degrees, the bearing to the target in 0 .. 360
    double course = 0;         // degrees, the fix's course over ground
};

struct TARGRT_POS
{
    QString name;
    double x = 0; // longitude, degrees
    double y = 0; // latitude, degrees
};

// Point navigation: the target, the values recomputed on every fix while navigating, arrival.
// One instance, a child of the main frame: it goes with the frame and the next Inst makes anew.
class KELVANE_EXPORT NaviState : public QObject
{
    Q_OBJECT

public:
    static NaviState* Inst();
    ~NaviState() override;

    void SetNavPt(double x, double y, const QString& name);
    void StartNavi();
    void StopNavi();
    bool IsNavi() const { return m_navigating; }
    // The values belong to the receiver's current fix: false until the first fix after
    // StartNavi, and again while the receiver has no fix.
    bool HasCurrentValues() const { return m_navigating && m_current; }
    const NaviData& getInfo() const;
    TARGRT_POS GetNavPt() const;

    // Turn angle: bearing minus course, brought into -180 .. 180.
    static double TurnAngle(double bearing, double course);
    // Steer course: the bearing brought into 0 .. 360.
    static double SteerCourse(double bearing);

signals:
    void OnNaviUpdate();
    void OnNaviArrivedDest();
    void OnStopNavi();

public slots:
    void OnNewPos(CPGpsInfo fix);

private:
    explicit NaviState(QObject* parent);

    struct Computation
    {
        CPGpsInfo target;
        NaviData data;
    };

    std::unique_ptr<Computation> m_computation;
    bool m_navigating = false;
    bool m_arrived = false;
    bool m_current = false;
    QString m_targetName;
    double m_targetX = 0;
    double m_targetY = 0;
};
