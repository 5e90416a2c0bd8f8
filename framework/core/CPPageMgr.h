#pragma once

#include "kelvane_export.h"

#include <QList>
#include <QObject>

#include <functional>
#include <map>

class CPFormBase;

// The pages of the application: a factory per page id, the pages created so far and the history
// of page ids shown, each with the reverse of the effect it was entered with. Owns its pages;
// they go by deferred deletion. GUI thread only.
class KELVANE_EXPORT CPPageMgr : public QObject
{
    Q_OBJECT

public:
    enum SwitchEffect
    {
        NoEffect = 0,
        SlideLeft = 1,
        SlideRight = 2,
        Fade = 3,
    };
    using PageFactory = std::function<CPFormBase*()>;
    using RegisterFormsFun = void (*)();

    // Pages that live as long as the program and are never pruned.
    static constexpr int kMapPage = 100;
    static constexpr int kPointPage = 103;
    static constexpr int kLinePage = 104;
    static constexpr int kPolygonPage = 105;
    static constexpr int kRawRecordPage = 500;

    explicit CPPageMgr(QObject* parent = nullptr);
    ~CPPageMgr() override;

    void SetRegsterFormCallFun(RegisterFormsFun fun) { m_registerForms = fun; }
    void RegsterAppForms();

    void RegisterPage(int type, PageFactory factory);
    void UnregisterPage(int type);

    // The page of the id, created by its factory on first use; null when it cannot be had.
    CPFormBase* GetPageFromType(int type);
    // The id under which the page is held, 0 when it is not held.
    int GetTypeFromPage(const CPFormBase* page) const;
    void RemovePage(int type);
    void RemoveAllPages();
    void CreateCommonPages();
    // With five or more pages, deletes those other than the top of the history, keepType and
    // the pages that live as long as the program.
    void RemoveAllButNeededPages(int keepType);

    void SetCurrentPage(int type, SwitchEffect effect);
    int GetCurrentPageType() const;
    int GetBackPageType() const;
    // Pops the current entry; effect receives the effect stored with it. The id now on top, or 0.
    int GoBack(SwitchEffect& effect);
    // Cuts the history behind the latest entry of type; effect receives that entry's effect.
    // An id not in the history changes nothing. Returns the id on top, or 0.
    int GoBackTo(int type, SwitchEffect& effect);

    // The reverse of an effect, as stored in the history.
    static SwitchEffect ReverseEffect(SwitchEffect effect);

    QList<int> History() const { return m_history; }
    QList<SwitchEffect> Effects() const { return m_effects; }
    int PageCount() const { return static_cast<int>(m_pages.size()); }

private:
    static bool LivesAsLongAsProgram(int type);

    std::map<int, PageFactory> m_factories;
    std::map<int, CPFormBase*> m_pages;
    QList<int> m_history;
    QList<SwitchEffect> m_effects;
    RegisterFormsFun m_registerForms = nullptr;
};
