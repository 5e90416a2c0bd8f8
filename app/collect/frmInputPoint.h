#pragma once

#include "app/collect/PageHandOver.h"
#include "framework/core/CPFormBase.h"

class QPushButton;
class WidgetPointInput;

// The manual point page (110): the position of a point typed by its coordinates in the format
// and coordinate type of the settings. OK hands the point to the opener through completed().
class frmInputPoint : public CPFormBase, public frmInputPointWords
{
    Q_OBJECT

public:
    explicit frmInputPoint(QWidget* parent = nullptr);
    ~frmInputPoint() override;

    QString GetTitleName() override;
    void slotBeforeShow() override;

    WidgetPointInput* pointInput() const { return m_ptInput; }
    QPushButton* okButton() const { return m_saveBtn; }
    QPushButton* cancelButton() const { return m_returnBtn; }

signals:
    // OK was pressed; val is the typed point, metres for heights and plane coordinates.
    void completed(ST_PT& val);

public slots:
    void OnBackClicked();
    void OnOKBtnClicked();

private:
    void ResizeForm();

    WidgetPointInput* m_ptInput = nullptr;
    QPushButton* m_returnBtn = nullptr;
    QPushButton* m_menuBtn = nullptr;
    QPushButton* m_saveBtn = nullptr;
};
