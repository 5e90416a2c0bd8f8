#pragma once

#include "app/tools/RawRecorder.h"
#include "framework/core/CPFormBase.h"
#include "framework/core/Platform.h"
#include "framework/widgets/CPRawRecorderTitleItem.h"

#include <QDateTime>
#include <QStringList>
#include <QTimer>

class QLabel;
class QListWidget;
class QPushButton;

// Static raw recording page (500): records the board's raw binary messages into a ".raw" file of
// the current project and marks point occupations in it. The page lives for the whole run and a
// recording outlives leaving it; the title bar's raw-recorder item and the main frame's flag show
// that one runs.
class CStaticRecordFrm : public CPFormBase
{
    Q_OBJECT

public:
    explicit CStaticRecordFrm(QWidget* parent = nullptr);
    ~CStaticRecordFrm() override;

    QString GetTitleName() override;
    void slotBeforeShow() override;
    void slotBeforeHide() override;

    // "12.5KB", "1.5MB", "2.0GB" of a size in KB; the free space in MB as "512.0MB" or "2.0GB".
    static QString SizeText(double kilobytes);
    static QString FreeText(double megabytes);

    bool isRecording() const { return m_recording; }
    const RawRecorder& recorder() const { return m_recorder; }
    QPushButton* startButton() const { return m_start; }
    QPushButton* exitButton() const { return m_exit; }
    QListWidget* fileList() const { return m_fileListWidget; }
    QLabel* elapsedLabel() const { return m_continueTime; }
    QLabel* sizeLabel() const { return m_fileSize; }

signals:
    void RecordStateChaged(CPRawRecorderTitleItem::enumRawRecorder state);
    void RawRecorderState(bool recording);

public slots:
    void StartRawRecorder();
    void CountObserverTime();
    void SetSize();
    void GPSBINUpdated(const QByteArray& bytes);
    void ptRecordStart(int kind);
    void ptRecordStop();
    void CancelRawRecorder();
    void QuitRecorder();

private:
    void buildLayout();
    void ResizeLayout();
    void StopRecording();
    void RefreshFileList();
    void FillFileWidget();
    void ShowElapsed(qint64 seconds);
    void OnWriteFailed();
    QString RecordFolder() const;
    void ConnectFeeds(bool on);

    QLabel* m_continueTime = nullptr;
    QListWidget* m_fileListWidget = nullptr;
    QLabel* m_fileSize = nullptr;
    QPushButton* m_start = nullptr;
    QPushButton* m_exit = nullptr;

    RawRecorder m_recorder;
    Platform m_platform;
    QTimer m_elapsedTimer;
    QTimer m_sizeTimer;
    QDateTime m_startTime;
    QString m_recordFolder;
    QString m_previousFolder;
    QStringList m_fileList;
    bool m_recording = false;
    QList<QMetaObject::Connection> m_feeds;
};
