#pragma once

#include "app/coords/CalibPtPair.h"
#include "framework/core/CPFormBase.h"

#include <vector>

class CSetCoord;
class QComboBox;
class QPushButton;
class QTableWidget;

// Control-point list (400): the pairs of a datum calibration, added one by one on page 401,
// imported from or exported to "calibrationpts<N>.csv", ticked, and fitted into the seven
// parameters of the chosen datum slot, whose result page 245 shows.
class FormCalibration : public CPFormBase
{
    Q_OBJECT

public:
    static constexpr int kMinRows = 6;

    explicit FormCalibration(QWidget* parent = nullptr);
    ~FormCalibration() override;

    QString GetTitleName() override;

    const std::vector<CalibPtPair>& GetPtPairs() const { return m_pairs; }
    QTableWidget* table() const { return m_list; }
    QComboBox* datumBox() const { return m_datumBox; }

private slots:
    void onBtnAdd();
    void onBtnDel();
    void onBtnImport();
    void onBtnExport();
    void onBtnCalibration();
    void onBtnBack();
    void onBtnAddComplete();

private:
    void buildForm();
    QPushButton* addButton(const char* name, const char* text, int row, int column);
    // Shows pair p in row r with the units of the settings and the selected slot's type.
    void ShowPtPair(const CalibPtPair& pair, int row);
    // Appends the pair below the last one, adding a row once the six empty ones are used.
    void appendPair(const CalibPtPair& pair);
    void showAllPairs();
    void showMessage(const QString& text);
    CSetCoord* coord() const;

    std::vector<CalibPtPair> m_pairs;
    QComboBox* m_datumBox = nullptr;
    QTableWidget* m_list = nullptr;
};
