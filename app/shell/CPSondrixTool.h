#pragma once

#include "framework/core/CPFormBase.h"

#include <QVector>

class CPImageItem;
class QSignalMapper;

// The tool launcher (240): seven field tools as large picture buttons, three at a time, with an
// up/down button between the groups. Group and direction outlive the page.
class CPSondrixTool : public CPFormBase
{
    Q_OBJECT

public:
    explicit CPSondrixTool(QWidget* parent = nullptr);
    ~CPSondrixTool() override;

    QString GetTitleName() override;
    // Loads the tool pictures of the language when it changed since the last load.
    void slotBeforeShow() override;

    CPImageItem* upDownButton() const { return m_upDownBtn; }
    CPImageItem* backButton() const { return m_backBtn; }
    const QVector<CPImageItem*>& toolButtons() const { return m_toolButtons; }

public slots:
    void clicked(int pageId);
    void backBtnClick();
    void UpDownBtnClicked();

private:
    void ShowGroup(int first);
    void SetUpDownPictures();

    QSignalMapper* m_mapper;
    CPImageItem* m_upDownBtn = nullptr;
    CPImageItem* m_backBtn = nullptr;
    QVector<CPImageItem*> m_toolButtons;
    int m_pictureLanguage = -1;
};
