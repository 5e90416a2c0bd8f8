/*
 * Creates pages on demand from registered factories and keeps the trail of page ids for going
 * back. The trail is two lists, m_history and m_effects, which must stay equal in length, as an
 * index means the same entry in both. It holds ids, not pages, so deleting a page leaves its
 * entries, and GetPageFromType builds the page anew when it is next wanted.
 */
#include "framework/core/CPPageMgr.h"

#include "framework/core/CPFormBase.h"
#include "framework/core/PageFonts.h"
#include "framework/core/frameGlobal.h"

#include <QCoreApplication>
#include <QtDebug>

#include <vector>

CPPageMgr::CPPageMgr(QObject* parent) : QObject(parent) {}

CPPageMgr::~CPPageMgr()
{
    RemoveAllPages();
}

void CPPageMgr::RegsterAppForms()
{
    if (m_registerForms)
        m_registerForms();
}

// Replaces an earlier factory of the same id; a page it already made stays in use.
void CPPageMgr::RegisterPage(int type, PageFactory factory)
{
    m_factories[type] = std::move(factory);
}

void CPPageMgr::UnregisterPage(int type)
{
    m_factories.erase(type);
}

CPFormBase* CPPageMgr::GetPageFromType(int type)
{
    const auto existing = m_pages.find(type);
    if (existing != m_pages.end())
        return existing->second;
    const auto factory = m_factories.find(type);
    if (factory == m_factories.end() || !factory->second)
        return nullptr;
    CPFormBase* page = factory->second();
    if (!page) {
        qCritical().nospace() << "Can not create page:" << type << "  Memory Out!";
        return nullptr;
    }
    // Runs once per page, since later calls return the held page above. A failed creation stores
    // nothing, so the next call tries again.
    PageFonts::scale(page, frameGlobal::GetResizeY());
    m_pages[type] = page;
    return page;
}

int CPPageMgr::GetTypeFromPage(const CPFormBase* page) const
{
    for (const auto& [type, held] : m_pages) {
        if (held == page)
            return type;
    }
    return 0;
}

// The id is free at once, though the object lives until the event loop deletes it.
void CPPageMgr::RemovePage(int type)
{
    const auto found = m_pages.find(type);
    if (found == m_pages.end())
        return;
    found->second->deleteLater();
    m_pages.erase(found);
}

void CPPageMgr::RemoveAllPages()
{
    for (const auto& [type, page] : m_pages)
        page->deleteLater();
    m_pages.clear();
}

void CPPageMgr::CreateCommonPages()
{
    GetPageFromType(kPointPage);
    GetPageFromType(kLinePage);
    GetPageFromType(kPolygonPage);
}

// Guards against pruning only: RemovePage and RemoveAllPages delete these pages too.
bool CPPageMgr::LivesAsLongAsProgram(int type)
{
    return type == kPointPage || type == kLinePage || type == kPolygonPage || type == kMapPage ||
           type == kRawRecordPage;
}

void CPPageMgr::RemoveAllButNeededPages(int keepType)
{
    // Walk a copy of the ids: removing erases from the map.
    std::vector<int> types;
    for (const auto& entry : m_pages)
        types.push_back(entry.first);
    const int currentType = GetCurrentPageType();
    int removed = 0;
    // Ids come in ascending order. With pages 1, 2, 3, 100, 103, 104 and 105, 2 on top and
    // keepType 0, pages 1 and 3 go and five remain.
    for (const int type : types) {
        qDebug() << "map size" << PageCount();
        if (PageCount() < 5)
            break;
        if (type == currentType || type == keepType || LivesAsLongAsProgram(type))
            continue;
        RemovePage(type);
        ++removed;
    }
    // Events posted meanwhile run now. A removed page itself goes only when control returns to
    // the loop that posted its deletion, so the page whose handler asked outlives this call.
    if (removed > 0)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                        QEventLoop::ExcludeSocketNotifiers);
}

// The effect is stored as given, so the caller passes it already reversed. Repeating the id on top
// adds nothing, or GoBack would lead to the page just left; an id deeper down may occur again.
void CPPageMgr::SetCurrentPage(int type, SwitchEffect effect)
{
    if (!m_history.isEmpty() && m_history.last() == type)
        return;
    m_history.append(type);
    m_effects.append(effect);
}

int CPPageMgr::GetCurrentPageType() const
{
    return m_history.isEmpty() ? 0 : m_history.last();
}

int CPPageMgr::GetBackPageType() const
{
    return m_history.size() < 2 ? 0 : m_history.at(m_history.size() - 2);
}

// Popping the only entry empties the history and returns 0.
int CPPageMgr::GoBack(SwitchEffect& effect)
{
    if (m_history.isEmpty()) {
        effect = NoEffect;
        return 0;
    }
    effect = m_effects.takeLast();
    m_history.removeLast();
    return GetCurrentPageType();
}

// With history 1, 2, 1, 3 and type 1, the match is index 2 and 1, 2, 1 remains. When the id is not
// found in a non-empty history, effect is not written, so the caller should set it beforehand.
int CPPageMgr::GoBackTo(int type, SwitchEffect& effect)
{
    if (m_history.isEmpty()) {
        effect = NoEffect;
        return 0;
    }
    const qsizetype found = m_history.lastIndexOf(type);
    if (found >= 0) {
        effect = m_effects.at(found);
        m_history.resize(found + 1);
        m_effects.resize(found + 1);
    }
    return GetCurrentPageType();
}

CPPageMgr::SwitchEffect CPPageMgr::ReverseEffect(SwitchEffect effect)
{
    switch (effect) {
    case SlideLeft:
        return SlideRight;
    case SlideRight:
        return SlideLeft;
    case Fade:
        return Fade;
    default:
        return NoEffect;
    }
}
