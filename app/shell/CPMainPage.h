#pragma once

#include "framework/core/CPFormBase.h"

class CPImageItem;

// The home page (101): two large picture buttons to GIS collection and the map, and a column of
// small buttons for the tools, the settings and leaving the program.
class CPMainPage : public CPFormBase
{
    Q_OBJECT

public:
    using ExitFun = void (*)(int code);

    explicit CPMainPage(QWidget* parent = nullptr);
    ~CPMainPage() override;

    QString GetTitleName() override;
    // Sets the large buttons' pictures for the current language.
    void slotBeforeShow() override;

    // How a confirmed exit ends the program; tests replace it. Null restores the default.
    static void SetExitFun(ExitFun fun);

    CPImageItem* gisButton() const { return m_gisCjBtn; }
    CPImageItem* mapButton() const { return m_mapBtn; }

protected:
    void paintEvent(QPaintEvent* event) override;

private slots:
    void gisCjBtnClick();
    void exitBtnClick();
    void mapBtnClick();
    void toolBtnClick();
    void settingBtnClick();

private:
    CPImageItem* smallButton(const QString& name, int y);

    CPImageItem* m_gisCjBtn;
    CPImageItem* m_mapBtn;
};
