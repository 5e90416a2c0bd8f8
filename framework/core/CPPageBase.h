#pragma once

#include "kelvane_export.h"

#include <QEasingCurve>
#include <QGraphicsWidget>
#include <QParallelAnimationGroup>
#include <QString>

class CPDocument;
class QGraphicsProxyWidget;

// A base for pages built as a graphics widget: places child widgets on the page and plays slide
// and fade effects on them together in one parallel group. Effects added stay in the group, so
// a later StartTransition runs them again unless the page clears the group.
class KELVANE_EXPORT CPPageBase : public QGraphicsWidget
{
    Q_OBJECT

public:
    explicit CPPageBase(QGraphicsItem* parent = nullptr, Qt::WindowFlags flags = {});
    ~CPPageBase() override;

    virtual QString GetTitleName();

    CPDocument* GetDoc() const;
    QGraphicsProxyWidget* AddWidget(QWidget* widget);
    QGraphicsProxyWidget* GetProxyWidget(QWidget* widget) const;
    void RemoveWidget(QWidget* widget);
    void RemoveWidget(QGraphicsWidget* widget);

    void SetFillAllSpace(bool fill);
    bool IsFillAllSpace() const { return m_fillAllSpace; }
    void SetShowTitlebar(bool show);
    bool IsTitlebarShowed() const { return m_showTitlebar; }
    bool MainWindowIsActived() const;

    // Whether the effects of the last StartTransition are still running.
    bool isTransitionRunning() const;
    bool IsInTransition() const { return m_inTransition; }

public slots:
    virtual void OnScreenResized(int width, int height);
    virtual void BeforeShow();
    virtual void FinishedShow();
    virtual void BeforeHide();
    virtual void FinishedHide();
    virtual void MainWindowActiveStateChange(bool active);

signals:
    void FillAllSpaceChanged(CPPageBase* page, bool fill);
    void ShowTitlebarChanged(CPPageBase* page, bool show);
    // The effects started by StartTransition have all ended.
    void transitionFinished();

protected:
    void AddShowSlideFromLeftEffect(QGraphicsWidget* widget, float opacity);
    void AddShowSlideFromRightEffect(QGraphicsWidget* widget, float opacity);
    void AddShowSlideFromTopEffect(QGraphicsWidget* widget, float opacity);
    void AddShowSlideFromBottomEffect(QGraphicsWidget* widget, float opacity);
    void AddShowFadeInEffect(QGraphicsWidget* widget);
    void AddHideSlideToLeftEffect(QGraphicsWidget* widget);
    void AddHideSlideToRightEffect(QGraphicsWidget* widget);
    void AddHideSlideToTopEffect(QGraphicsWidget* widget);
    void AddHideSlideToBottomEffect(QGraphicsWidget* widget);
    void AddHideFadeOutEffect(QGraphicsWidget* widget);
    void ShowWidgetWithoutEffect(QGraphicsWidget* widget, float opacity);
    void HideWidgetWithoutEffect(QGraphicsWidget* widget);
    void StartTransition();

    void resizeEvent(QGraphicsSceneResizeEvent* event) override;

private:
    void PrepareShown(QGraphicsWidget* widget, float opacity);
    void AddAnimation(QGraphicsWidget* widget, const QByteArray& property, const QVariant& start,
                      const QVariant& end, QEasingCurve::Type easing);

    QParallelAnimationGroup m_transition;
    bool m_fillAllSpace = false;
    bool m_showTitlebar = true;
    bool m_inTransition = true;
};
