#pragma once

#include "app/libedit/LibEditWords.h"
#include "featurelib/FeatureStyles.h"
#include "framework/core/CPFormBase.h"

#include <string>
#include <vector>

class AttributeItem;
class CPMyLineEdit;
class CPRenderArea;
class CPfrmPopupMenu;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;

// The feature edit page (197): adds a feature type to the library being edited or changes one:
// its name, its kind and that kind's style; its menu deletes the type or opens its attributes.
class modifyFeatureFrm : public CPFormBase, public modifyFeatureFrmWords
{
    Q_OBJECT

public:
    static constexpr int kMaxNameLength = 51;
    // Fill type of a new area: both 16-bit halves hold 2.
    static constexpr int kNewAreaFillType = 0x20002;

    explicit modifyFeatureFrm(QWidget* parent = nullptr);
    ~modifyFeatureFrm() override;

    QString GetTitleName() override;
    void slotBeforeShow() override;
    void slotFinishShow() override {}
    void slotBeforeHide() override {}

    // The icon number of an index within a class of the point symbol page.
    static int IconNumber(int iconClass, int index);

    // The first template of the attribute list with exactly this 8-bit title, or null.
    AttributeItem* FindPropertyByName(const std::string& title) const;
    std::vector<AttributeItem*>& attributeList() { return m_attributes; }

    CPMyLineEdit* nameEdit() const { return m_nameEdit; }
    QComboBox* typeBox() const { return m_typeBox; }
    QPushButton* saveButton() const { return m_okBtn; }
    QPushButton* menuButton() const { return m_menuBtn; }
    QPushButton* pointIconButton() const { return m_pointIconBtn; }
    CPRenderArea* linePreview() const { return m_linePreview; }
    CPRenderArea* areaPreview() const { return m_areaPreview; }
    CPfrmPopupMenu* popupMenu() const { return m_popMenu; }
    const FeaturePoint& pointStyle() const { return m_point; }
    const FeatureLine& lineStyle() const { return m_line; }
    const FeatureArea& areaStyle() const { return m_area; }

public slots:
    void Point_IconChanged(int iconClass, int index);
    void LineIconUpdate();
    void PolygonIconUpdate();
    void showPointIconFrm();
    void showLineIconFrm();
    void showPolygonIconFrm();
    void SaveData();
    void DeleteData();
    void dealWithNameEdit();
    void GoBack();
    void showFeaturePropertyList();
    void dealWithComboBox(int index);
    void ShowPopMenu();
    void PopMenuClicked(int index);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void retranslate();
    void buildLayout();
    void RefreshFeature();
    void loadFeature();
    void reset();
    void redrawPreviews();
    void drawPointIcon();
    void drawLinePreview();
    void drawAreaPreview();
    void setMenuEnabled(bool enabled);
    bool saveFeature();
    bool isDefaultLib() const;
    bool typeInUseByRecorder() const;
    void releaseAttributes();
    void leave();
    static void showMessage(const QString& text);

    FeaturePoint m_point;
    FeatureLine m_line;
    FeatureArea m_area;
    // Kind index of the type box when the feature type was loaded, and its stored kind.
    int m_loadedKindIndex = 0;
    unsigned m_loadedKind = 0;
    bool m_bReturning = false;
    bool m_bSaved = false;
    std::vector<AttributeItem*> m_attributes;

    QGroupBox* m_group = nullptr;
    CPMyLineEdit* m_nameEdit = nullptr;
    QLabel* m_nameLabel = nullptr;
    QLabel* m_typeLabel = nullptr;
    QComboBox* m_typeBox = nullptr;
    QGroupBox* m_groupPoint = nullptr;
    QGroupBox* m_groupLine = nullptr;
    QGroupBox* m_groupPolygon = nullptr;
    QLabel* m_pointLabel = nullptr;
    QLabel* m_lineLabel = nullptr;
    QLabel* m_polygonLabel = nullptr;
    QPushButton* m_pointIconBtn = nullptr;
    CPRenderArea* m_linePreview = nullptr;
    CPRenderArea* m_areaPreview = nullptr;
    QPushButton* m_backBtn = nullptr;
    QPushButton* m_menuBtn = nullptr;
    QPushButton* m_okBtn = nullptr;
    CPfrmPopupMenu* m_popMenu = nullptr;
};
