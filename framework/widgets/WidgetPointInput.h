#pragma once

#include "framework/core/CoordRecords.h"
#include "kelvane_export.h"

#include <QWidget>

#include <array>

class CPMyLineEdit;
class QHBoxLayout;
class QLabel;

// The block of fields in which a point is typed by its coordinates: latitude, longitude and
// height in one of three angle formats, or plane x, y, h in the distance and height units of
// the settings. The page sets the public fields, calls initView and resizeEx, and on
// confirmation saveData, then reads m_point.
class KELVANE_EXPORT WidgetPointInput : public QWidget
{
    Q_OBJECT

public:
    explicit WidgetPointInput(QWidget* parent = nullptr);
    ~WidgetPointInput() override;

    void initView();
    void resizeEx();
    void saveData();

    // The three edits and unit labels of the E (first coordinate) and W rows.
    CPMyLineEdit* Edit(int row, int index) const { return m_edits[size_t(row)][size_t(index)]; }
    QLabel* UnitLabel(int row, int index) const { return m_units[size_t(row)][size_t(index)]; }
    QLabel* NameLabel(int row) const { return m_names[size_t(row)]; }
    CPMyLineEdit* HeightEdit() const { return m_heightEdit; }
    QLabel* HeightUnit() const { return m_heightUnit; }

    int m_poiFormat = PoiDegree;
    int m_coordType = CoordGeographic;
    ST_PT m_point;

public slots:
    void CheckEditE();
    void CheckEditW();

protected:
    void GetEditWidth(int& edit1, int& edit2, int& edit3, int& heightEdit) const;

private:
    enum Row
    {
        RowE = 0,
        RowW = 1
    };

    void buildForm();
    void applyTexts();
    QHBoxLayout* buildRow(int row);
    void showPlane();
    void showGeographic();
    void showAngle(int row, double angle, int limit);
    void showHeight();
    void clearDependents(int row, double limit);
    double readRow(int row) const;

    std::array<QLabel*, 2> m_names{};
    std::array<std::array<CPMyLineEdit*, 3>, 2> m_edits{};
    std::array<std::array<QLabel*, 3>, 2> m_units{};
    QLabel* m_heightName = nullptr;
    CPMyLineEdit* m_heightEdit = nullptr;
    QLabel* m_heightUnit = nullptr;
};
