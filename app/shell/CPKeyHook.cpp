/*
 * Catches key presses for the whole application and turns the mapped ones into device codes.
 * eventFilter looks the key up in m_keyMap, lets a repeated visit of the same event pass and gives
 * the rest to OnKeyDown, whose answer decides whether the key stops there. The map works with its
 * defaults from construction on; loading replaces it as a whole.
 */
#include "app/shell/CPKeyHook.h"

#include "framework/core/CPDocument.h"
#include "framework/core/CPFormBase.h"
#include "framework/core/CPMainFrame.h"
#include "framework/core/frameGlobal.h"
#include "platform/StoredVariantScreen.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QSettings>
#include <QtDebug>

namespace {

constexpr int kPhotoPage = 140;

bool isRecordingPage(int page)
{
    return page == CPPageMgr::kPointPage || page == CPPageMgr::kLinePage ||
           page == CPPageMgr::kPolygonPage;
}

// "F3", "Camera Shutter" or a number; 0 when the text names no key.
int keyFromText(const QString& text)
{
    bool isNumber = false;
    // A number is a Qt key code, not a digit key: "16777266" is F3, and the digit 5 has to be
    // given as 53.
    const int number = text.toInt(&isNumber);
    if (isNumber)
        return number > 0 ? number : 0;
    const QKeySequence sequence = QKeySequence::fromString(text, QKeySequence::PortableText);
    // "Ctrl+K, Ctrl+C" counts two strokes and is refused. Of a single stroke only the key is kept,
    // so "Ctrl+F3" reads as F3.
    if (sequence.count() != 1 || sequence[0].key() == Qt::Key_unknown)
        return 0;
    return sequence[0].key();
}

} // namespace

CPKeyHook::CPKeyHook(QObject* parent)
    : QObject(parent),
      cameraRunning(&CPDocument::IsCameraRuning), m_keyMap{{Qt::Key_F3, kTalkKey},
                                                           {Qt::Key_F4, kEndKey},
                                                           {Qt::Key_Camera, kCameraKey}}
{}

CPKeyHook::~CPKeyHook()
{
    RemoveKeyHook();
}

void CPKeyHook::LoadKeyMap(QSettings& settings)
{
    // Built aside and assigned at the end, so keys of an earlier map do not linger.
    std::map<int, int> keyMap;
    const std::pair<int, int> defaults[] = {
        {kTalkKey, Qt::Key_F3}, {kEndKey, Qt::Key_F4}, {kCameraKey, Qt::Key_Camera}};
    for (const auto& [code, fallback] : defaults) {
        const QString entry = QStringLiteral("KeyMap/%1").arg(code);
        int key = fallback;
        if (settings.contains(entry)) {
            const int read = keyFromText(settings.value(entry).toString());
            if (read != 0)
                key = read;
            else
                qWarning() << "key map: no key in" << entry << "- keeping the default";
        }
        // One key holds one code and the later entry wins: with F3 given for both 114 and 115, it
        // stands for 115 and 114 has no key.
        keyMap[key] = code;
    }
    m_keyMap = keyMap;
}

void CPKeyHook::LoadKeyMapFrom(const QString& path)
{
    // Read past the lines the start could not keep aside: the user's keys stand beside them.
    platform::readScreenedSettings(path, [this](QSettings& settings) { LoadKeyMap(settings); });
}

int CPKeyHook::deviceCode(int qtKey) const
{
    const auto found = m_keyMap.find(qtKey);
    return found == m_keyMap.end() ? 0 : found->second;
}

bool CPKeyHook::InstallKeyHook()
{
    if (m_installed)
        return true;
    if (!QCoreApplication::instance())
        return false;
    QCoreApplication::instance()->installEventFilter(this);
    m_installed = true;
    return true;
}

void CPKeyHook::RemoveKeyHook()
{
    if (!m_installed)
        return;
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
    m_installed = false;
}

bool CPKeyHook::eventFilter(QObject* watched, QEvent* event)
{
    // m_delivering lets the photo key sent by OnKeyDown through to the page, even when the map
    // names 195 as a Qt key too.
    if (event->type() != QEvent::KeyPress || m_delivering)
        return QObject::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    const int code = deviceCode(key->key());
    if (code == 0)
        return false;
    // An unhandled key travels up the parents and passes the filter at each; act once.
    if (event == m_lastEvent && key->timestamp() == m_lastTimestamp)
        return false;
    // The address is only compared, not followed. A later event may reuse it, so the timestamp is
    // kept beside it.
    m_lastEvent = event;
    m_lastTimestamp = key->timestamp();
    return OnKeyDown(code);
}

bool CPKeyHook::OnKeyDown(int code)
{
    if (!g_MainFrm)
        return false;
    CPFormBase* current = g_MainFrm->GetCurrentView();
    const int page = g_MainFrm->GetTypeFromPage(current);
    if (code == kTalkKey || code == kEndKey) {
        // cameraRunning can be replaced and may be empty, hence the test before the call.
        if (page == kPhotoPage &&
            (g_MainFrm->GetActiveState() || (cameraRunning && cameraRunning())))
            return true;
        // Give way to the desktop: the window goes to the back and the key goes on.
        frameGlobal::ShowWin(g_MainFrm, false, true);
        return false;
    }
    if (isRecordingPage(page) && current) {
        g_MainFrm->HideMyKeyboard();
        // The page receives the device code 195 as its key, not the Qt key that was pressed. The
        // event lives on the stack, which suits sendEvent: it returns after the page has handled
        // it.
        QKeyEvent photo(QEvent::KeyPress, kCameraKey, Qt::NoModifier, QString(), false, 1);
        m_delivering = true;
        QCoreApplication::sendEvent(current, &photo);
        m_delivering = false;
    }
    return true;
}
