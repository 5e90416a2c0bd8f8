#pragma once

#include "framework/core/CPFormBase.h"
#include "framework/core/CoordRecords.h"

#include <vector>

class QPushButton;
class QTableWidget;

// Residual analysis (246): per pair of the last calibration, how far its target lies from its
// source carried over by the parameters; can store the parameters as page 245 does.
class CPfrmAdjustPtAnalyse : public CPFormBase
{
    Q_OBJECT

public:
    explicit CPfrmAdjustPtAnalyse(QWidget* parent = nullptr);
    ~CPfrmAdjustPtAnalyse() override;

    QString GetTitleName() override;
    void slotBeforeShow() override;

    // A copy: the page does not depend on the result page staying alive.
    void SetResidual(const std::vector<ST_PT>& residuals) { m_residuals = residuals; }
    void SetBursaParams(const ST_BURSA_PARA& params, int datumIndex);

    QTableWidget* table() const { return m_table; }

private slots:
    void GoBack();
    void Applay();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildForm();
    void applyTexts();
    void FillResidualTable();

    std::vector<ST_PT> m_residuals;
    ST_BURSA_PARA m_params;
    int m_datumIndex = 0;
    QTableWidget* m_table = nullptr;
    QPushButton* m_backBtn = nullptr;
    QPushButton* m_applyBtn = nullptr;
};
