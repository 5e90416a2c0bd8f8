#pragma once

#include "framework/core/CPFormBase.h"

class QSignalMapper;

// The calibration menu (183): the compass and barometer calibrations in the top row of a 3 x 2
// grid whose other cells are blank.
class FrmSetCalib : public CPFormBase
{
    Q_OBJECT

public:
    explicit FrmSetCalib(QWidget* parent = nullptr);
    ~FrmSetCalib() override;

    QString GetTitleName() override;

public slots:
    void clicked(int id);
    void backBtnClick();

private:
    QSignalMapper* m_mapper;
};
