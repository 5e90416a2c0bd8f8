#pragma once

#include "framework/core/CPFormBase.h"
#include "framework/core/CoordRecords.h"

#include <array>
#include <vector>

class CPMyLineEdit;
class CPfrmPopupMenu;
class QPushButton;

// Calibration result (245): the seven parameters a calibration on page 400 computed for a datum
// slot. Stores them into that slot ("Applay"), exports them with the pairs and residuals as
// "Datum<N>.xml", and opens the residual page 246.
class CPfrmAdjustPtRlt : public CPFormBase
{
    Q_OBJECT

public:
    explicit CPfrmAdjustPtRlt(QWidget* parent = nullptr);
    ~CPfrmAdjustPtRlt() override;

    QString GetTitleName() override;
    void slotBeforeShow() override;

    void SetBursaParams(const ST_BURSA_PARA& params) { m_params = params; }
    void SetResidual(const std::vector<ST_PT>& residuals) { m_residuals = residuals; }
    void SetDatumIndex(int index) { m_datumIndex = index; }
    // The pairs that entered the calibration, in the order of the residuals.
    void SetControlPoints(const std::vector<ST_CTRLPT>& points) { m_points = points; }

    CPMyLineEdit* valueEdit(int index) const { return m_edits[size_t(index)]; }
    CPfrmPopupMenu* popupMenu() const { return m_menu; }
    QPushButton* menuButton() const { return m_menuBtn; }

public slots:
    void ExportDatumXml();
    void ShowResidualPage();

private slots:
    void GoBack();
    void popMenuClicked(int index);
    void ShowPopMenu();
    void SaveRlt();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildForm();
    void applyTexts();
    void ShowParams();
    void showMessage(const QString& text);

    ST_BURSA_PARA m_params;
    std::vector<ST_PT> m_residuals;
    std::vector<ST_CTRLPT> m_points;
    int m_datumIndex = 0;
    std::array<CPMyLineEdit*, 7> m_edits{};
    std::array<class QLabel*, 7> m_labels{};
    QPushButton* m_backBtn = nullptr;
    QPushButton* m_menuBtn = nullptr;
    QPushButton* m_saveBtn = nullptr;
    CPfrmPopupMenu* m_menu = nullptr;
};

// Asks "Save Adjust Pt Result?" and, on OK only, stores the parameters into the slot and writes
// "app.ini". Shared by the result and residual pages.
void applyCalibration(const ST_BURSA_PARA& params, int datumIndex);
