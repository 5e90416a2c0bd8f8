/*
 * Plays entry and exit effects on the widgets of a graphics page and embeds ordinary QWidgets in
 * it through proxies. A derived page calls the effect methods, which queue property animations in
 * m_transition, and then StartTransition, which runs them side by side; transitionFinished follows
 * when the group ends. Changes to the fill and title bar settings go out as signals. The slots
 * from BeforeShow to FinishedHide keep m_inTransition, a flag separate from the running state of
 * the animation group.
 */
#include "framework/core/CPPageBase.h"

#include "framework/core/CPMainFrame.h"

#include <QGraphicsProxyWidget>
#include <QGraphicsSceneResizeEvent>
#include <QPropertyAnimation>
#include <QtDebug>

CPPageBase::CPPageBase(QGraphicsItem* parent, Qt::WindowFlags flags)
    : QGraphicsWidget(parent, flags)
{
    // Clipping hides whatever lies beyond the page's edges, so a sliding widget starts or ends
    // unseen just outside them.
    setFlags(QGraphicsItem::ItemClipsChildrenToShape);
    setCacheMode(QGraphicsItem::NoCache);
    connect(&m_transition, &QAbstractAnimation::finished, this, &CPPageBase::transitionFinished);
}

// Deletes the queued animations before the base class destroys the child items they act on.
CPPageBase::~CPPageBase()
{
    m_transition.stop();
    m_transition.clear();
}

QString CPPageBase::GetTitleName()
{
    return tr("");
}

// Null while g_MainFrm is unset, which includes the time the frame's own constructor runs.
CPDocument* CPPageBase::GetDoc() const
{
    return g_MainFrm ? g_MainFrm->GetDoc() : nullptr;
}

// A widget can sit in one proxy only, so one that already has a proxy gets that one back, its
// parent unchanged. A new proxy takes ownership of the widget.
QGraphicsProxyWidget* CPPageBase::AddWidget(QWidget* widget)
{
    if (!widget)
        return nullptr;
    if (QGraphicsProxyWidget* existing = widget->graphicsProxyWidget())
        return existing;
    auto* proxy = new QGraphicsProxyWidget(this);
    proxy->setWidget(widget);
    return proxy;
}

QGraphicsProxyWidget* CPPageBase::GetProxyWidget(QWidget* widget) const
{
    return widget ? widget->graphicsProxyWidget() : nullptr;
}

// Deletes the widget along with its proxy, which owns it; a widget that was never embedded is left
// alone. Deletion waits for the event loop, so a handler of the widget itself can ask for it.
void CPPageBase::RemoveWidget(QWidget* widget)
{
    QGraphicsProxyWidget* proxy = GetProxyWidget(widget);
    if (!proxy)
        return;
    proxy->setParentItem(nullptr);
    proxy->deleteLater();
}

void CPPageBase::RemoveWidget(QGraphicsWidget* widget)
{
    if (!widget)
        return;
    widget->setParentItem(nullptr);
    widget->deleteLater();
}

// Stores the value before emitting, so a slot that asks IsFillAllSpace gets the new one. Setting
// the same value again emits nothing.
void CPPageBase::SetFillAllSpace(bool fill)
{
    if (fill == m_fillAllSpace)
        return;
    m_fillAllSpace = fill;
    emit FillAllSpaceChanged(this, fill);
}

void CPPageBase::SetShowTitlebar(bool show)
{
    if (show == m_showTitlebar)
        return;
    m_showTitlebar = show;
    emit ShowTitlebarChanged(this, show);
}

bool CPPageBase::MainWindowIsActived() const
{
    return g_MainFrm ? g_MainFrm->WindowActived() : false;
}

bool CPPageBase::isTransitionRunning() const
{
    return m_transition.state() == QAbstractAnimation::Running;
}

void CPPageBase::OnScreenResized(int, int) {}

// An override of this or the next three slots has to call the base version, or IsInTransition goes
// stale. The flag is already true in a new page.
void CPPageBase::BeforeShow()
{
    m_inTransition = true;
}

void CPPageBase::FinishedShow()
{
    m_inTransition = false;
}

void CPPageBase::BeforeHide()
{
    m_inTransition = true;
}

void CPPageBase::FinishedHide()
{
    m_inTransition = false;
}

void CPPageBase::MainWindowActiveStateChange(bool) {}

void CPPageBase::PrepareShown(QGraphicsWidget* widget, float opacity)
{
    widget->setParentItem(this);
    widget->setOpacity(opacity);
    widget->setCacheMode(QGraphicsItem::NoCache);
    // Lifts the widget above siblings left at the default Z value of 0.
    widget->setZValue(1.0);
}

// The property must be a Qt property of the widget, with start and end of its type; a wrong name
// shows up only at run time. No duration is set, so an effect lasts Qt's default of 250 ms. The
// group owns the animation.
void CPPageBase::AddAnimation(QGraphicsWidget* widget, const QByteArray& property,
                              const QVariant& start, const QVariant& end, QEasingCurve::Type easing)
{
    auto* animation = new QPropertyAnimation(widget, property);
    animation->setStartValue(start);
    animation->setEndValue(end);
    animation->setEasingCurve(easing);
    m_transition.addAnimation(animation);
}

// The slide ends at the widget's present geometry, so lay it out before the call. One 200 wide at
// (30, 50) is put at (-200, 50) and slides back to (30, 50).
void CPPageBase::AddShowSlideFromLeftEffect(QGraphicsWidget* widget, float opacity)
{
    const QRectF g = widget->geometry();
    PrepareShown(widget, opacity);
    const QPointF start(-g.width(), g.top());
    // Moves it out now; otherwise it would show at its final place until StartTransition.
    widget->setPos(start);
    AddAnimation(widget, "pos", start, g.topLeft(), QEasingCurve::OutQuart);
}

void CPPageBase::AddShowSlideFromRightEffect(QGraphicsWidget* widget, float opacity)
{
    const QRectF g = widget->geometry();
    // Unlike the other slides, this one leaves the widget's cache mode as it is.
    widget->setParentItem(this);
    widget->setZValue(1.0);
    widget->setOpacity(opacity);
    // Needs the page's size to be set already: on a page 800 wide, x starts at 800.
    const QPointF start(size().width(), g.top());
    widget->setPos(start);
    AddAnimation(widget, "pos", start, g.topLeft(), QEasingCurve::OutQuart);
}

void CPPageBase::AddShowSlideFromTopEffect(QGraphicsWidget* widget, float opacity)
{
    const QRectF g = widget->geometry();
    PrepareShown(widget, opacity);
    const QPointF start(g.left(), -g.height());
    widget->setPos(start);
    AddAnimation(widget, "pos", start, g.topLeft(), QEasingCurve::OutQuart);
}

void CPPageBase::AddShowSlideFromBottomEffect(QGraphicsWidget* widget, float opacity)
{
    const QRectF g = widget->geometry();
    PrepareShown(widget, opacity);
    const QPointF start(g.left(), size().height());
    widget->setPos(start);
    AddAnimation(widget, "pos", start, g.topLeft(), QEasingCurve::OutQuart);
}

// The opacity stays as it is until StartTransition, when the animation takes it to 0 and up from
// there.
void CPPageBase::AddShowFadeInEffect(QGraphicsWidget* widget)
{
    widget->setParentItem(this);
    widget->setCacheMode(QGraphicsItem::NoCache);
    widget->setZValue(1.0);
    AddAnimation(widget, "opacity", 0.0, 1.0, QEasingCurve::OutCubic);
}

// The path starts from the position read here, not from where the widget is when the transition
// starts. The widget ends past the edge but is not hidden.
void CPPageBase::AddHideSlideToLeftEffect(QGraphicsWidget* widget)
{
    const QRectF g = widget->geometry();
    AddAnimation(widget, "pos", g.topLeft(), QPointF(-g.width(), g.top()), QEasingCurve::OutCubic);
}

void CPPageBase::AddHideSlideToRightEffect(QGraphicsWidget* widget)
{
    const QRectF g = widget->geometry();
    AddAnimation(widget, "pos", g.topLeft(), QPointF(size().width(), g.top()),
                 QEasingCurve::OutCubic);
}

void CPPageBase::AddHideSlideToTopEffect(QGraphicsWidget* widget)
{
    const QRectF g = widget->geometry();
    AddAnimation(widget, "pos", g.topLeft(), QPointF(g.left(), -g.height()),
                 QEasingCurve::OutCubic);
}

void CPPageBase::AddHideSlideToBottomEffect(QGraphicsWidget* widget)
{
    const QRectF g = widget->geometry();
    AddAnimation(widget, "pos", g.topLeft(), QPointF(g.left(), size().height()),
                 QEasingCurve::OutCubic);
}

// Starts from full opacity, whatever the widget had before.
void CPPageBase::AddHideFadeOutEffect(QGraphicsWidget* widget)
{
    AddAnimation(widget, "opacity", 1.0, 0.0, QEasingCurve::OutCubic);
}

void CPPageBase::ShowWidgetWithoutEffect(QGraphicsWidget* widget, float opacity)
{
    PrepareShown(widget, opacity);
}

void CPPageBase::HideWidgetWithoutEffect(QGraphicsWidget* widget)
{
    widget->hide();
}

// Does nothing while the group is already running; after it has ended, it plays again from the
// beginning.
void CPPageBase::StartTransition()
{
    m_transition.start();
}

void CPPageBase::resizeEvent(QGraphicsSceneResizeEvent* event)
{
    qDebug("CPPageBase::resizeEvent: %f, %f", event->newSize().width(), event->newSize().height());
    QGraphicsWidget::resizeEvent(event);
}
