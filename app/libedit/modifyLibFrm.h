#pragma once

#include "app/libedit/LibEditWords.h"
#include "framework/core/CPFormBase.h"

#include <vector>

class CPRenderArea;
class FeatureItem;
class FlickCharm;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

// The feature list (196): the feature types of one library in id order, each with a preview of
// its style, and the way to add a feature type or edit one on page 197.
class modifyLibFrm : public CPFormBase, public modifyLibFrmWords
{
    Q_OBJECT

public:
    // Side of the line and area samples drawn as list icons.
    static constexpr int kSampleSize = 30;

    explicit modifyLibFrm(QWidget* parent = nullptr);
    ~modifyLibFrm() override;

    QString GetTitleName() override;
    void slotBeforeShow() override;
    void slotBeforeHide() override;

    QListWidget* featureList() const { return m_list; }

public slots:
    void GoBack();
    void addFeature();
    void modifyFeature(QListWidgetItem* item);
    void setLibID(int id);

private:
    void retranslate();
    void RefreshFeatureList();
    QIcon rowIcon(const FeatureItem& item);
    QIcon sampleIcon(CPRenderArea* renderer) const;

    std::vector<FeatureItem*> m_features;
    CPRenderArea* m_lineRenderer;
    CPRenderArea* m_areaRenderer;
    FlickCharm* m_flick;
    QLabel* m_label;
    QListWidget* m_list;
    QPushButton* m_backBtn;
    QPushButton* m_editBtn;
    QPushButton* m_addBtn;
};
