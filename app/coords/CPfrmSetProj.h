#pragma once

#include "app/coords/ProjectionRows.h"
#include "framework/core/CPFormBase.h"
#include "framework/core/CoordRecords.h"

#include <QFont>

#include <array>
#include <vector>

class CSetCoord;
class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

// Projection page (231): the projection of the current datum slot and the parameters it uses.
// A new choice replaces the slot's projection at once; the parameter values are stored on return.
class CPfrmSetProj : public CPFormBase
{
    Q_OBJECT

public:
    explicit CPfrmSetProj(QWidget* parent = nullptr);
    ~CPfrmSetProj() override;

    QString GetTitleName() override;
    void slotBeforeShow() override;

    QComboBox* projectionBox() const { return m_projBox; }
    QTableWidget* table() const { return m_table; }

private slots:
    void slotReturnBtnClick();
    void OnPrjectionChanged(int index);

private:
    struct EntryRange
    {
        double value;
        double minimum;
        double maximum;
        int decimals;
    };

    void buildForm();
    void applyTexts();
    void fillProjections();
    void loadRows();
    CSetCoord* coord() const;

    // Kept for the class: ranges and decimals, and the values last shown.
    static std::array<EntryRange, ProjectionRows::EntryCount> s_entries;

    std::vector<ST_NATION_PROJECTION> m_projList;
    std::vector<ProjectionRows::Row> m_rows;
    QFont m_labelFont;
    QLabel* m_typeLabel = nullptr;
    QComboBox* m_projBox = nullptr;
    QTableWidget* m_table = nullptr;
    QPushButton* m_backBtn = nullptr;
};
