#pragma once

#include <QObject>

#include <functional>
#include <map>

class QKeyEvent;
class QSettings;
class QString;

// The device's hardware keys, decided before any page sees them: an application-wide event
// filter. Talk (114) and end (115) give way to the desktop except while a photo is taken; the
// camera key (195) takes a photo on the recording pages and is swallowed everywhere else. The
// keyboard keys that stand for them come from the "KeyMap" group of app.ini.
class CPKeyHook : public QObject
{
    Q_OBJECT

public:
    static constexpr int kTalkKey = 114;
    static constexpr int kEndKey = 115;
    static constexpr int kCameraKey = 195;

    explicit CPKeyHook(QObject* parent = nullptr);
    ~CPKeyHook() override;

    // Reads "KeyMap/114", "KeyMap/115" and "KeyMap/195" (a key name such as "F3", or a Qt key
    // code); missing or unreadable entries keep F3, F4 and the camera key.
    void LoadKeyMap(QSettings& settings);
    // The same from the settings file at path, its lines that no setting may hold left out and
    // the file left as it is; the defaults when it cannot be read.
    void LoadKeyMapFrom(const QString& path);
    // The device code a Qt key stands for, 0 when none.
    int deviceCode(int qtKey) const;

    // Installs the filter on the application once; false when there is no application.
    bool InstallKeyHook();
    void RemoveKeyHook();
    bool isInstalled() const { return m_installed; }

    // Whether the camera program runs (tests replace it).
    std::function<bool()> cameraRunning;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // True when the key is swallowed.
    bool OnKeyDown(int code);

    std::map<int, int> m_keyMap; // Qt key -> device code
    bool m_installed = false;
    bool m_delivering = false;
    const QEvent* m_lastEvent = nullptr;
    quint64 m_lastTimestamp = 0;
};
