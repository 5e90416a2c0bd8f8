#pragma once

#include "framework/core/CPFormBase.h"

#include <QStringList>
#include <QTimer>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

// GNSS settings (182): the receiver's port and baud rate, opening or closing it, and the
// machine type. Every change is stored, written and applied at once.
class CPfrmSetGpsCom : public CPFormBase
{
    Q_OBJECT

public:
    explicit CPfrmSetGpsCom(QWidget* parent = nullptr);
    ~CPfrmSetGpsCom() override;

    QString GetTitleName() override;
    void slotBeforeShow() override;

signals:
    // True: the machine has the raw recorder; the title bar shows its item accordingly.
    void startHermisphere(bool bstart);

public slots:
    void GoBack();
    void SaveComName(const QString& name);
    // The recorded receiver stream of the settings in place of a port.
    void SaveReplayChosen();
    void SaveGPSStatus();
    void SaveComBaudRate(const QString& rate);
    void SaveMachineTypeChangeed(int index);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    // The replay entry follows the width of the port list.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Form
    {
        QGroupBox* groupBox;
        QGroupBox* groupBox_2;
        QLabel* label;
        QComboBox* portName;
        QLabel* label_2;
        QComboBox* portBaudrate;
        QLabel* label_3;
        QLabel* promptLabel;
        QPushButton* gpsEnable;
        QLabel* label_4;
        QComboBox* machType;
        QPushButton* backpushBtn;
    };

    void setupForm();
    void retranslateForm();
    void FillPorts();
    // The port names and, last, the replay entry, as the port box shows them.
    QStringList PortItems() const;
    QString ReplayItemText() const;
    // Lists the ports again while the page shows: a receiver plugged in appears at once.
    void RefreshPorts();
    void PortChosen(int index);
    void FillBaudRates();
    void FillMachineTypes();
    void RefreshReceiverState();
    void UpdateButton();
    void ReapplyPort();

    Form m_ui{};
    bool m_opened = false;
    QTimer m_portPoll;
};
