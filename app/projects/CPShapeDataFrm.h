#pragma once

#include "app/collect/PageHandOver.h"
#include "framework/core/CPFormBase.h"

class CPGisRecordCtrl;
class CPGpsLine;
class CPMyLineEdit;
class CPProject;
class CPRenderArea;
class CPfrmPopupMenu;
class QLineEdit;
class QPushButton;

// What the line (191) and area (192) data pages share: one stored object of the current
// project with its name, feature type, style sample and photo button on top, a page-specific
// value block in the middle, and back, menu and save below. The popup offers Delete, Property
// and, unless the map page opened the page, Show On Map as the last entry.
class CPShapeDataFrm : public CPFormBase, public CPDataListWords
{
    Q_OBJECT

public:
    enum PopupEntry
    {
        EntryDelete = 0,
        EntryProperty = 1,
        EntryShowOnMap = 2
    };

    explicit CPShapeDataFrm(CPRenderArea* sample, QWidget* parent = nullptr);
    ~CPShapeDataFrm() override;

    void slotBeforeShow() override;
    void slotFinishShow() override {}
    void slotBeforeHide() override {}

    // The map page turns "Show On Map" off before it opens the page.
    void SetShowOnMapEntry(bool show) { m_bShowOnMapEntry = show; }

    CPMyLineEdit* nameEdit() const { return m_namelineEdit; }
    QLineEdit* typeEdit() const { return m_typeLineEdit; }
    QPushButton* saveButton() const { return m_savepushBtn; }
    QPushButton* menuButton() const { return m_menuBtn; }
    QPushButton* photoButton() const { return m_photoBtn; }
    QPushButton* backButton() const { return m_returnpushBtn; }
    CPfrmPopupMenu* popupMenu() const { return m_pPopMenu; }
    CPRenderArea* styleSample() const { return m_pStyleSample; }

public slots:
    void GoBack();
    void ShowPopMenu();
    void PopMenuClicked(int iIndex);
    void ShowPhoto();

protected:
    // Builds the page around the value block of the subclass.
    void BuildPage(const QString& formName, QWidget* values, int sampleMargin);
    // Trims and checks the name, stores the object and goes back; the subclass's save slot.
    void SaveShape();
    void keyPressEvent(QKeyEvent* event) override;

    virtual CPGpsLine& Shape() = 0;
    virtual bool ReadShape(CPProject& project, int id) = 0;
    virtual bool SameNameExists(CPProject& project) = 0;
    virtual bool StoreShape(CPProject& project) = 0;
    virtual void ShowShapeInMap(CPGisRecordCtrl& ctrl) = 0;
    virtual void ShowStyleAndValues() = 0;
    virtual int PropertyKind() const = 0;
    virtual QString DeleteQuestion() const = 0;
    virtual QString DeleteFailedText() const = 0;

    CPProject* m_pProject = nullptr;
    CPRenderArea* m_pStyleSample;

private:
    void LoadShape();
    void DeleteShape();
    void ShowProperty();
    void ShowOnMap();

    CPMyLineEdit* m_namelineEdit = nullptr;
    QLineEdit* m_typeLineEdit = nullptr;
    QPushButton* m_photoBtn = nullptr;
    QPushButton* m_returnpushBtn = nullptr;
    QPushButton* m_menuBtn = nullptr;
    QPushButton* m_savepushBtn = nullptr;
    CPfrmPopupMenu* m_pPopMenu = nullptr;
    bool m_bShowOnMapEntry = true;
};
