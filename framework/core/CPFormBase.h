#pragma once

#include "kelvane_export.h"

#include <QString>
#include <QWidget>

class CPDocument;
class QComboBox;

// The base of every page. The main frame calls the hooks in a fixed order during a switch;
// pages refresh their contents there and read the switch message.
class KELVANE_EXPORT CPFormBase : public QWidget
{
    Q_OBJECT

public:
    explicit CPFormBase(QWidget* parent = nullptr);
    ~CPFormBase() override;

    // The page's title, shown in the title bar's "capture" item; empty in the base.
    virtual QString GetTitleName();
    virtual void UpdateTitleBarPageName();
    virtual void slotBeforeShow();
    virtual void slotFinishShow();
    virtual void slotBeforeHide();
    virtual void slotFinishHide();
    virtual void slotWindowActiveStateChange(bool active);

    // The document of g_MainFrm, null without a frame.
    CPDocument* GetDoc() const;
    // Loads a style sheet (normally from the resources) as Latin-1; a file that cannot be read
    // leaves the page with an empty style sheet.
    void setFormStyleSheet(const QString& path);
    // Gives every item of the combo box the size hint 100 x height; nothing for a null box or a
    // height below 1.
    static void ReSetComboxItemHeight(int height, QComboBox* combo);
    bool saveToImage(const QString& path);

public slots:
    virtual void SaveFormImage();

signals:
    void ShowTitlebarChanged(CPFormBase* page, bool show);

protected:
    float GetResizeX() const;
    float GetResizeY() const;
    void CloseInput();
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
};
