#pragma once

#include "framework/core/CPFormBase.h"

class CPImageItem;

// Page 102: the collection menu, three large picture buttons in a centred column that open the
// point, line and area recording pages, and a back button.
class CPGisCollection : public CPFormBase
{
    Q_OBJECT

public:
    // Which pictures the buttons show.
    enum ImageSet
    {
        NoImages = 0,
        EnglishImages = 1,
        ChineseImages = 2
    };

    explicit CPGisCollection(QWidget* parent = nullptr);
    ~CPGisCollection() override;

    QString GetTitleName() override;
    // Loads the pictures of the current language when it changed since the last showing.
    void slotBeforeShow() override;

    int imageSet() const { return m_imageSet; }
    CPImageItem* pointButton() const { return m_ptColtBtn; }
    CPImageItem* lineButton() const { return m_lnColtBtn; }
    CPImageItem* areaButton() const { return m_pgColtBtn; }
    CPImageItem* backButton() const { return m_backBtn; }

private slots:
    void ptColtBtnClick();
    void lnColtBtnClick();
    void pgColtBtnClick();
    void backBtnClick();

private:
    CPImageItem* m_ptColtBtn;
    CPImageItem* m_lnColtBtn;
    CPImageItem* m_pgColtBtn;
    CPImageItem* m_backBtn = nullptr;
    int m_imageSet = NoImages;
};
