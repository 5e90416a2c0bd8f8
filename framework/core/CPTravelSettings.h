#pragma once

#include "kelvane_export.h"

#include "platform/SettingsFileScreen.h"

#include <QObject>
#include <QString>
#include <QStringList>

class QSettings;

// The track recorder's running trip statistics and the trip page's six panel choices, kept in
// the Qt INI file "travel.ini".
class KELVANE_EXPORT CPTravelSettings : public QObject
{
    Q_OBJECT
public:
    explicit CPTravelSettings(QObject* parent = nullptr);
    ~CPTravelSettings() override;

    void Init();
    // 0 when the file did not exist and was written with the current values, 1 when it was read.
    // Values it would not read are kept aside; where they cannot be, the rest is read and the
    // next save drops them. The trip statistics are worked out from one another (the averages
    // over the distance and the times, the distance checked against the maximum speed): when one
    // of them is not read, or is no finite number of zero or more, they all start again from 0
    // and the file is written so at once, the file as it was kept beside it.
    int Load(const QString& path);
    // Writes all twelve keys; 0, or -1 (the file as it was) when the write fails or the file
    // holds a value it would not read that could neither be kept aside nor be dropped.
    int Save(const QString& path);

    double GetMoveAverageSpeed() const { return m_moveAverageSpeed; }
    void SetMoveAverageSpeed(double value) { m_moveAverageSpeed = value; }
    double GetTotalAverageSpeed() const { return m_totalAverageSpeed; }
    void SetTotalAverageSpeed(double value) { m_totalAverageSpeed = value; }
    double GetMaxSpeed() const { return m_maxSpeed; }
    void SetMaxSpeed(double value) { m_maxSpeed = value; }
    int GetStillTime() const { return m_stillTime; }
    void SetStillTime(int value) { m_stillTime = value; }
    int GetMoveTime() const { return m_moveTime; }
    void SetMoveTime(int value) { m_moveTime = value; }
    double GetDbJourney() const { return m_journey; }
    void SetDbJourney(double value) { m_journey = value; }
    int GetInfoPanelIndex_1() const { return m_infoPanel[0]; }
    void SetInfoPanelIndex_1(int value) { m_infoPanel[0] = value; }
    int GetInfoPanelIndex_2() const { return m_infoPanel[1]; }
    void SetInfoPanelIndex_2(int value) { m_infoPanel[1] = value; }
    int GetInfoPanelIndex_3() const { return m_infoPanel[2]; }
    void SetInfoPanelIndex_3(int value) { m_infoPanel[2] = value; }
    int GetInfoPanelIndex_4() const { return m_infoPanel[3]; }
    void SetInfoPanelIndex_4(int value) { m_infoPanel[3] = value; }
    int GetInfoPanelIndex_5() const { return m_infoPanel[4]; }
    void SetInfoPanelIndex_5(int value) { m_infoPanel[4] = value; }
    int GetInfoPanelIndex_6() const { return m_infoPanel[5]; }
    void SetInfoPanelIndex_6(int value) { m_infoPanel[5] = value; }

    // The keys the last load did not read, with their sections as the file holds them
    // ("TrackRecorder/MoveTime"): those of a type the program does not store, and the trip
    // statistics that were no number.
    const QStringList& GetUnreadKeys() const { return m_unreadKeys; }
    // Where the last load kept the file as it was; empty when it was not kept.
    const QString& GetKeptAs() const { return m_keptAs; }
    // The keys of the trip statistics, within their section, that the last load started again
    // because another one of them was not read (those not read themselves are in
    // GetUnreadKeys()).
    const QStringList& GetRestartedKeys() const { return m_restartedKeys; }

private:
    static constexpr int kPanelCount = 6;

    void LoadKeys(const QSettings& settings);
    // Keeps the file as it was beside it, unless the screen did: the save of the trip started
    // again drops the values that were no number.
    void KeepAsideUnconverted(const QString& file);
    // True when the trip statistics started again: notRead names a key of theirs, with its
    // section, as QSettings names it ("TrackRecorder/MoveTime"); a key of the same name in another
    // section is not theirs.
    bool RestartTripWithout(const QString& file, const QStringList& notRead);

    double m_moveAverageSpeed = 0.0;
    double m_totalAverageSpeed = 0.0;
    double m_maxSpeed = 0.0;
    int m_stillTime = 0;
    int m_moveTime = 0;
    double m_journey = 0.0;
    int m_infoPanel[kPanelCount] = {};
    platform::SettingsFileScreen m_screen;
    // Trip statistics the last load found in the file as no number, with their section.
    QStringList m_unconvertedKeys;
    QStringList m_unreadKeys;
    QString m_keptAs;
    QStringList m_restartedKeys;
};
