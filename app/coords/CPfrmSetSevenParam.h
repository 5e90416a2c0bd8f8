#pragma once

#include "framework/core/CPFormBase.h"

#include <array>

class CPMyLineEdit;
class CSetCoord;
class QPushButton;

// Seven-parameter page (230): the current slot's datum shift and, for a user-defined ellipsoid,
// its semi-major axis and inverse flattening. Stored and saved to "app.ini" on return.
class CPfrmSetSevenParam : public CPFormBase
{
    Q_OBJECT

public:
    // Rows of the page, top to bottom.
    enum Field
    {
        LongAxis = 0,
        Rate,
        Dx,
        Dy,
        Dz,
        Rx,
        Ry,
        Rz,
        K,
        FieldCount
    };

    explicit CPfrmSetSevenParam(QWidget* parent = nullptr);
    ~CPfrmSetSevenParam() override;

    QString GetTitleName() override;
    void slotBeforeShow() override;

    CPMyLineEdit* edit(Field field) const { return m_edits[size_t(field)]; }

private slots:
    void slotReturnBtnClick();

private:
    void buildForm();
    void showValue(Field field, double value);
    // The edit's value; fallback when it is no finite number.
    double read(Field field, double fallback) const;
    CSetCoord* coord() const;

    std::array<CPMyLineEdit*, FieldCount> m_edits{};
    QPushButton* m_backBtn = nullptr;
};
