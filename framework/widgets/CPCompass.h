#pragma once

#include "kelvane_export.h"

#include "framework/core/CPDocument.h"
#include "framework/widgets/QCompassAnimate.h"

#include <QPointF>
#include <QVariant>
#include <QWidget>

class QPainter;

struct Angle_Struct
{
    double compassAngle = 0; // degrees
    double courseAngle = 0;  // degrees
    double travelAngle = 0;  // degrees
};

// The compass dial: a white disc with 72 ticks and the direction letters turned by the compass
// angle, and a needle along the course angle while point navigation runs. Each change of angles
// glides to the new values along the shorter way.
class KELVANE_EXPORT CPCompass : public QWidget
{
    Q_OBJECT

public:
    explicit CPCompass(QWidget* parent = nullptr);

    // Clears every angle and reloads the language from the settings.
    void init();

    void setCompassAngle(double degrees);
    void setCourseAngle(double degrees);
    void setTravelAngle(double degrees);
    // Course and travel are offsets from the compass angle.
    void setAngleInformation(double compass, double course, double travel);

    Angle_Struct AngleInformation() const { return m_info; }
    double CompassAngle() const { return m_targetCompass; }
    double CourseAngle() const { return m_targetCourse; }
    double TravelAngle() const { return m_targetTravel; }

    // What the dial draws now, between start and target while an animation runs.
    double shownCompassAngle() const { return m_shownCompass; }
    double shownCourseAngle() const { return m_shownCourse; }
    double shownTravelAngle() const { return m_shownTravel; }
    double startCompassAngle() const { return m_startCompass; }
    const QCompassAnimate& animation() const { return m_animation; }

    void setLanguage(LanguageType language) { m_language = language; }
    LanguageType Language() const { return m_language; }

    // Remainder of value modulo n with the fraction kept; 0 when n is 0.
    static double ArithmeticalCompliment(double value, int n);

public slots:
    // Glides from the recorded start angles to the targets; call after setAngleInformation.
    void StartAnimation();
    void UpdateCompass(const QVariant& value);

protected:
    void paintEvent(QPaintEvent* event) override;

    QPointF CompassFontPosition(QPainter& painter, double x, double y) const;
    // text is the untranslated letter.
    void DrawTextW(QPainter& painter, double x, double y, const char* text) const;

private:
    // The three angles share the rule that keeps start and target within half a turn; shown is
    // where the dial draws that angle now.
    void setAngle(double degrees, double shown, double& target, double& start, double& info);
    void drawTicks(QPainter& painter, double scale) const;
    void drawLetters(QPainter& painter, double scale) const;
    void drawNeedle(QPainter& painter, double scale) const;

    double m_targetCompass = 0;
    double m_targetCourse = 0;
    double m_targetTravel = 0;
    double m_startCompass = 0;
    double m_startCourse = 0;
    double m_startTravel = 0;
    double m_shownCompass = 0;
    double m_shownCourse = 0;
    double m_shownTravel = 0;
    Angle_Struct m_info;
    LanguageType m_language = LanguageChinese;
    QCompassAnimate m_animation;
    const int m_baseSize = 155;
};
