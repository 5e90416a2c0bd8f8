/*
 * Lets the user pick the receiver's port, speed and machine type and switch the receiver on or
 * off, each choice taking effect at once. Port, replay and speed changes write their setting and
 * then go through ReapplyPort, which reopens the receiver, shows the outcome and saves the
 * configuration. m_opened holds the state the button shows: the wish at first, then the result of
 * InitGPS once RefreshReceiverState has run. A timer keeps the port list current while the page is
 * visible. The lists must be filled without triggering the save slots, otherwise just showing them
 * would reopen the receiver.
 */
#include "app/shell/CPfrmSetGpsCom.h"

#include "app/shell/SettingsForm.h"
#include "common/CPSound.h"
#include "framework/core/CPAppSettings.h"
#include "framework/core/CPDocument.h"
#include "framework/core/CPMachTypeConfig.h"
#include "framework/core/CPMainFrame.h"
#include "framework/widgets/CPTitleBar.h"
#include "gnss/CCom.h"
#include "gnss/CPSerialPortEnum.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QVBoxLayout>

namespace {

// The last entry doubles as the default in FillBaudRates, so a rate appended here changes that
// default.
const char* const kBaudRates[] = {"4800",  "9600",  "19200", "28800",
                                  "33600", "38400", "57600", "115200"};
constexpr int kRawRecordingPage = 500;
constexpr int kPortPollMs = 1000;

// Looks the text up in the form's context. Status and button texts use tr() and therefore the
// class context, so the two groups are translated separately.
QString form(const char* text)
{
    return QCoreApplication::translate("frmSetGpsComClass", text);
}

// The returned layout has no parent yet; the caller's addLayout takes ownership of it.
QHBoxLayout* row(QLabel* label, QWidget* field, QWidget* extra = nullptr)
{
    auto* layout = new QHBoxLayout();
    layout->setSpacing(0);
    label->setMinimumSize(75, 20);
    layout->addWidget(label);
    layout->addWidget(field);
    if (extra)
        layout->addWidget(extra);
    return layout;
}

} // namespace

CPfrmSetGpsCom::CPfrmSetGpsCom(QWidget* parent) : CPFormBase(parent)
{
    setupForm();
    setFormStyleSheet(QStringLiteral(":/STYLE/GpsComSetting.qss"));
    const float rx = GetResizeX();
    const float ry = GetResizeY();
    const QSize page(static_cast<int>(240 * rx), static_cast<int>(300 * ry));
    setMinimumSize(page);
    setMaximumSize(page);
    // Widens the 75 pixel minimum that row() gave these labels to the scaled width.
    for (QLabel* label : {m_ui.label, m_ui.label_2, m_ui.label_3, m_ui.label_4})
        label->setMinimumWidth(static_cast<int>(75 * rx));
    m_ui.label_3->setMinimumHeight(static_cast<int>(30 * ry));
    m_ui.gpsEnable->setMinimumWidth(static_cast<int>(55 * rx));
    m_ui.gpsEnable->setMinimumHeight(static_cast<int>(30 * ry));
    m_ui.gpsEnable->setMaximumHeight(static_cast<int>(30 * ry));

    CPDocument* doc = GetDoc();
    // A first guess from the stored setting. slotBeforeShow replaces it with what InitGPS reports.
    m_opened = doc && doc->GetSettings().GetGPSOpened();
    UpdateButton();
    FillPorts();
    FillBaudRates();
    FillMachineTypes();

    // The slots are connected after the lists are filled. FillBaudRates and FillMachineTypes set a
    // current item without blocking signals, so with the connections made earlier, construction
    // alone would save settings and reopen the receiver.
    connect(m_ui.backpushBtn, &QPushButton::clicked, this, &CPfrmSetGpsCom::GoBack);
    connect(m_ui.gpsEnable, &QPushButton::clicked, this, &CPfrmSetGpsCom::SaveGPSStatus);
    connect(m_ui.portName, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &CPfrmSetGpsCom::PortChosen);
    connect(m_ui.portBaudrate, &QComboBox::currentTextChanged, this,
            &CPfrmSetGpsCom::SaveComBaudRate);
    connect(m_ui.machType, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &CPfrmSetGpsCom::SaveMachineTypeChangeed);
    // The title bar receives the start and stop signal sent by SaveMachineTypeChangeed; without
    // one the signal has no receiver from here.
    if (g_MainFrm && g_MainFrm->GetTitlebar())
        connect(this, &CPfrmSetGpsCom::startHermisphere, g_MainFrm->GetTitlebar(),
                &CPTitleBar::startHermisphereModule);
    // Only the interval is set here; showEvent starts the timer and hideEvent stops it.
    m_portPoll.setInterval(kPortPollMs);
    connect(&m_portPoll, &QTimer::timeout, this, &CPfrmSetGpsCom::RefreshPorts);
}

CPfrmSetGpsCom::~CPfrmSetGpsCom() = default;

void CPfrmSetGpsCom::setupForm()
{
    setObjectName(QStringLiteral("frmSetGpsComClass"));
    auto* outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout_3"));
    outer->setSpacing(3);
    outer->setContentsMargins(3, 3, 3, 3);

    m_ui.groupBox = new QGroupBox(this);
    m_ui.groupBox->setObjectName(QStringLiteral("groupBox"));
    m_ui.groupBox->setAlignment(Qt::AlignCenter);
    auto* grid = new QGridLayout(m_ui.groupBox);
    grid->setContentsMargins(3, 3, 3, 3);
    grid->setVerticalSpacing(15);
    auto* ports = new QVBoxLayout();
    ports->setSpacing(15);
    m_ui.label = SettingsForm::label(m_ui.groupBox, QStringLiteral("label"));
    m_ui.portName = SettingsForm::combo(m_ui.groupBox, QStringLiteral("portName"));
    m_ui.portName->setMinimumWidth(110);
    // The list takes its row whatever its entries hold; a long replay entry gives way instead.
    m_ui.portName->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_ui.portName->setSizePolicy(QSizePolicy::Expanding,
                                 m_ui.portName->sizePolicy().verticalPolicy());
    // Resizes of this field are watched because the replay entry is shortened to its width; see
    // eventFilter.
    m_ui.portName->installEventFilter(this);
    m_ui.label_2 = SettingsForm::label(m_ui.groupBox, QStringLiteral("label_2"));
    m_ui.portBaudrate = SettingsForm::combo(m_ui.groupBox, QStringLiteral("portBaudrate"));
    m_ui.portBaudrate->setMinimumWidth(110);
    ports->addLayout(row(m_ui.label, m_ui.portName));
    ports->addLayout(row(m_ui.label_2, m_ui.portBaudrate));
    grid->addLayout(ports, 0, 0);

    m_ui.label_3 = SettingsForm::label(m_ui.groupBox, QStringLiteral("label_3"));
    m_ui.promptLabel = SettingsForm::label(m_ui.groupBox, QStringLiteral("promptLabel"));
    QFont bold = m_ui.promptLabel->font();
    bold.setBold(true);
    m_ui.promptLabel->setFont(bold);
    // "Already opened GPS" takes three lines beside the button on the small screen.
    m_ui.promptLabel->setMinimumHeight(3 * QFontMetrics(bold).lineSpacing() + 2);
    m_ui.promptLabel->setAlignment(Qt::AlignCenter);
    m_ui.promptLabel->setWordWrap(true);
    m_ui.gpsEnable = new QPushButton(m_ui.groupBox);
    m_ui.gpsEnable->setObjectName(QStringLiteral("gpsEnable"));
    m_ui.gpsEnable->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_ui.gpsEnable->setMinimumSize(55, 20);
    m_ui.gpsEnable->setFlat(true);
    QFont buttonFont = m_ui.gpsEnable->font();
    buttonFont.setPointSize(11);
    m_ui.gpsEnable->setFont(buttonFont);
    grid->addLayout(row(m_ui.label_3, m_ui.promptLabel, m_ui.gpsEnable), 1, 0);
    outer->addWidget(m_ui.groupBox);

    m_ui.groupBox_2 = new QGroupBox(this);
    m_ui.groupBox_2->setObjectName(QStringLiteral("groupBox_2"));
    auto* machine = new QVBoxLayout(m_ui.groupBox_2);
    machine->setContentsMargins(3, 3, 3, 3);
    m_ui.label_4 = SettingsForm::label(m_ui.groupBox_2, QStringLiteral("label_4"));
    m_ui.machType = SettingsForm::combo(m_ui.groupBox_2, QStringLiteral("machType"));
    m_ui.machType->setMinimumWidth(110);
    machine->addLayout(row(m_ui.label_4, m_ui.machType));
    outer->addWidget(m_ui.groupBox_2);
    outer->addItem(new QSpacerItem(20, 104, QSizePolicy::Minimum, QSizePolicy::Expanding));

    auto* bottom = new QHBoxLayout();
    bottom->setSpacing(0);
    m_ui.backpushBtn =
        SettingsForm::backButton(this, QStringLiteral("backpushBtn"), GetResizeX(), GetResizeY());
    bottom->addWidget(m_ui.backpushBtn);
    bottom->addItem(new QSpacerItem(168, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    outer->addLayout(bottom);
    retranslateForm();
}

void CPfrmSetGpsCom::retranslateForm()
{
    setWindowTitle(form("Form"));
    m_ui.groupBox->setTitle(QString());
    m_ui.groupBox_2->setTitle(QString());
    m_ui.label->setText(form("COM端口"));
    m_ui.label_2->setText(form("串口波特率"));
    m_ui.label_3->setText(form("GPS"));
    // Status and button texts are blanked here and depend on the current state, so slotBeforeShow
    // has to call RefreshReceiverState and UpdateButton after this method.
    m_ui.promptLabel->setText(QString());
    m_ui.gpsEnable->setText(QString());
    m_ui.label_4->setText(form("机器类型"));
    m_ui.backpushBtn->setText(QString());
}

QString CPfrmSetGpsCom::GetTitleName()
{
    return tr("GNSS Setting");
}

// An empty result means there is no replay to offer, either because no file is set or because it
// does not exist. PortItems and FillPorts both rely on that meaning.
QString CPfrmSetGpsCom::ReplayItemText() const
{
    const QString file = GetDoc() ? GetDoc()->GetSettings().GetGPSDiskFile() : QString();
    if (file.isEmpty() || !QFileInfo::exists(CCom::NativePath(file)))
        return QString();
    // Accepts both kinds of slash, so "D:\logs\run.txt" gives "run.txt". With no slash lastIndexOf
    // returns -1, and mid(0) keeps the whole name.
    static const QRegularExpression separator(QStringLiteral("[\\\\/]"));
    const QString text = tr("Replay %1").arg(file.mid(file.lastIndexOf(separator) + 1));
    // Shortened in its middle to the field, so that both the word and the file's end show.
    QStyleOptionComboBox option;
    // Asks the style for the text area of the combo, which leaves out the frame and the arrow, so
    // the text is fitted to the space it really has.
    option.initFrom(m_ui.portName);
    const QRect field = m_ui.portName->style()->subControlRect(
        QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, m_ui.portName);
    const QString fitted =
        m_ui.portName->fontMetrics().elidedText(text, Qt::ElideMiddle, field.width());
    // An empty text would tell the callers that there is no replay, so the full text is used when
    // nothing fits.
    return fitted.isEmpty() ? text : fitted;
}

// The replay entry, if there is one, is placed last; FillPorts finds it by that position.
QStringList CPfrmSetGpsCom::PortItems() const
{
    const CPSerialPortEnum ports;
    QStringList items;
    for (unsigned i = 0; i < ports.GetCount(); ++i)
        items.append(ports[i]);
    const QString replay = ReplayItemText();
    if (!replay.isEmpty())
        items.append(replay);
    return items;
}

void CPfrmSetGpsCom::FillPorts()
{
    // Clearing and refilling change the current index. Unblocked, that would reach PortChosen,
    // which saves settings and reopens the receiver, and the port poll would set this off without
    // a user's choice.
    const QSignalBlocker quiet(m_ui.portName);
    m_ui.portName->clear();
    const QStringList items = PortItems();
    // With two ports and a replay there are 3 items and the replay is at 2; -1 matches no row.
    const qsizetype replayIndex = ReplayItemText().isEmpty() ? -1 : items.size() - 1;
    const CPAppSettings* settings = GetDoc() ? &GetDoc()->GetSettings() : nullptr;
    // Replay counts as active only while its file can still be offered; otherwise the stored port
    // is looked for instead.
    const bool replaying = settings && settings->GetGPSIsDiskFile() && replayIndex >= 0;
    const QString stored = settings ? settings->GetComName() : QString();
    for (qsizetype i = 0; i < items.size(); ++i) {
        const bool isReplay = i == replayIndex;
        // The item's data is the port name; the replay has none.
        m_ui.portName->addItem(items[i], isReplay ? QString() : items[i]);
        // The replay row is chosen when replaying, a port row when not replaying and its name is
        // the stored one.
        if (isReplay ? replaying : !replaying && items[i] == stored)
            m_ui.portName->setCurrentIndex(static_cast<int>(i));
    }
    ReSetComboxItemHeight(static_cast<int>(GetResizeY() * 23), m_ui.portName);
}

// Called by the timer, on show and on resize. The list is rebuilt only when its texts differ from
// a fresh enumeration, so a steady set of ports leaves the combo untouched. While the popup is
// open nothing happens, and a later tick catches up.
void CPfrmSetGpsCom::RefreshPorts()
{
    if (m_ui.portName->view()->isVisible())
        return; // never under the user's finger
    QStringList shown;
    for (int i = 0; i < m_ui.portName->count(); ++i)
        shown.append(m_ui.portName->itemText(i));
    if (shown != PortItems())
        FillPorts();
}

void CPfrmSetGpsCom::PortChosen(int index)
{
    // A combo without a current item reports -1, which is no choice.
    if (index < 0)
        return;
    // Empty item data is how FillPorts marks the replay entry; ports carry their name.
    const QString port = m_ui.portName->itemData(index).toString();
    if (port.isEmpty())
        SaveReplayChosen();
    else
        SaveComName(port);
}

// Appends without clearing, so it is meant to run once, from the constructor.
void CPfrmSetGpsCom::FillBaudRates()
{
    const QString stored = QString::number(GetDoc() ? GetDoc()->GetSettings().GetComBaudrate() : 0);
    // Starts at the last rate, 115200, which stays if the stored one is not listed or there is no
    // document.
    int current = static_cast<int>(std::size(kBaudRates)) - 1;
    for (const char* rate : kBaudRates) {
        // The count before adding is the position the new item will get: for 9600 one item is
        // already in, so current becomes 1.
        if (stored == QLatin1String(rate))
            current = m_ui.portBaudrate->count();
        m_ui.portBaudrate->addItem(QString::fromLatin1(rate));
    }
    m_ui.portBaudrate->setCurrentIndex(current);
    ReSetComboxItemHeight(static_cast<int>(GetResizeY() * 23), m_ui.portBaudrate);
}

// Rows follow the order of the machine list because SaveMachineTypeChangeed uses the row as an
// index into that same list. A stored type that is not found falls back to row 0, and an empty
// list selects nothing.
void CPfrmSetGpsCom::FillMachineTypes()
{
    const QVector<stctMachine>& machines = CPMachTypeConfig::Instance()->GetList();
    const int stored = GetDoc() ? GetDoc()->GetSettings().GetMachineType() : 0;
    int current = 0;
    for (const stctMachine& machine : machines) {
        if (machine.type == stored)
            current = m_ui.machType->count();
        m_ui.machType->addItem(machine.type == MachineCommon ? tr("common") : machine.name);
    }
    m_ui.machType->setCurrentIndex(machines.isEmpty() ? -1 : current);
    ReSetComboxItemHeight(static_cast<int>(GetResizeY() * 23), m_ui.machType);
}

void CPfrmSetGpsCom::slotBeforeShow()
{
    retranslateForm();
    UpdateTitleBarPageName();
    // Must come before UpdateButton, which draws the m_opened value set here.
    RefreshReceiverState();
    UpdateButton();
}

// Brings m_opened and the status text in line with the setting and the receiver; the document must
// exist. InitGPS runs in both branches, but its result counts only when the setting is on. If
// opening fails, m_opened becomes false while the setting stays on, and it is up to the caller
// whether to write that back.
void CPfrmSetGpsCom::RefreshReceiverState()
{
    CPDocument* doc = GetDoc();
    if (!doc->GetSettings().GetGPSOpened()) {
        m_opened = false;
        doc->InitGPS();
        m_ui.promptLabel->setText(tr("GPS Closed"));
        return;
    }
    m_opened = doc->InitGPS();
    m_ui.promptLabel->setText(m_opened ? tr("Already opened GPS") : tr("Can Not Open GPS"));
}

// Picture and text name what a press will do, so an open receiver shows "Close".
void CPfrmSetGpsCom::UpdateButton()
{
    const char* picture =
        m_opened ? ":/images/giscollect/stopbackimg.png" : ":/images/giscollect/beginbackimg.png";
    m_ui.gpsEnable->setStyleSheet(
        QStringLiteral("QPushButton{background-image: url(%1); border: 1px solid gray; "
                       "color: white;}")
            .arg(QLatin1String(picture)));
    m_ui.gpsEnable->setText(m_opened ? tr("Close") : tr("Open"));
}

// Saves the user's wish before trying it, so a failed opening leaves the setting on, unlike
// ReapplyPort. After such a failure m_opened is false, and the next press tries to open again.
void CPfrmSetGpsCom::SaveGPSStatus()
{
    CPDocument* doc = GetDoc();
    m_opened = !m_opened;
    doc->GetSettings().SetGPSOpened(m_opened);
    doc->SaveConfig();
    RefreshReceiverState();
    UpdateButton();
}

void CPfrmSetGpsCom::SaveComName(const QString& name)
{
    // A port chosen is the receiver to use: the replay makes way for it.
    CPAppSettings& settings = GetDoc()->GetSettings();
    // Both settings change before the single ReapplyPort, so the receiver is set up once with the
    // final pair.
    settings.SetComName(name);
    settings.SetGPSIsDiskFile(false);
    ReapplyPort();
}

void CPfrmSetGpsCom::SaveReplayChosen()
{
    // The stored port name is left alone, so it is still there when the replay is no longer used.
    GetDoc()->GetSettings().SetGPSIsDiskFile(true);
    ReapplyPort();
}

void CPfrmSetGpsCom::SaveComBaudRate(const QString& rate)
{
    GetDoc()->GetSettings().SetComBaudrate(rate.toInt());
    ReapplyPort();
}

// Choosing a port or speed also switches a closed receiver on. Say it is closed and a port is
// chosen: the setting goes on and InitGPS is tried; if that fails, m_opened returns to false, the
// status reads "Can Not Open GPS" and the setting is stored as off.
void CPfrmSetGpsCom::ReapplyPort()
{
    CPDocument* doc = GetDoc();
    CPAppSettings& settings = doc->GetSettings();
    if (!m_opened) {
        m_opened = true;
        // Has to precede RefreshReceiverState, which reads this setting and would otherwise take
        // its closed branch.
        settings.SetGPSOpened(true);
    }
    RefreshReceiverState();
    // Writes the result back, so the configuration saved below holds what was achieved, not what
    // was asked for.
    settings.SetGPSOpened(m_opened);
    UpdateButton();
    doc->SaveConfig();
}

void CPfrmSetGpsCom::SaveMachineTypeChangeed(int index)
{
    const QVector<stctMachine>& machines = CPMachTypeConfig::Instance()->GetList();
    // Covers -1 from an empty combo as well as a row beyond the list.
    if (index < 0 || index >= machines.size())
        return;
    const int type = machines.at(index).type;
    // These two types start the module behind the title bar; the others stop it and lose the raw
    // recording page.
    if (type == MachinePX215LK || type == MachinePX307K) {
        emit startHermisphere(true);
    } else {
        emit startHermisphere(false);
        // A running recording is stopped before its page is removed.
        if (g_MainFrm->getRawRecorderState())
            g_MainFrm->StopRawRecorder();
        g_MainFrm->RemovePage(kRawRecordingPage);
    }
    CPDocument* doc = GetDoc();
    doc->GetSettings().SetMachineType(static_cast<enumMachineType>(type));
    doc->SaveConfig();
}

void CPfrmSetGpsCom::showEvent(QShowEvent* event)
{
    CPFormBase::showEvent(event);
    // Refreshes at once because the first timer tick comes a full second later.
    RefreshPorts();
    m_portPoll.start();
}

bool CPfrmSetGpsCom::eventFilter(QObject* watched, QEvent* event)
{
    // A new width changes how the replay name is shortened, and RefreshPorts notices the changed
    // text. The event is then passed on, so the combo still handles its own resize.
    if (watched == m_ui.portName && event->type() == QEvent::Resize)
        RefreshPorts();
    return CPFormBase::eventFilter(watched, event);
}

void CPfrmSetGpsCom::hideEvent(QHideEvent* event)
{
    // Ports are no longer enumerated while the page is hidden.
    m_portPoll.stop();
    CPFormBase::hideEvent(event);
}

// Stores nothing, since each choice was saved when it was made.
void CPfrmSetGpsCom::GoBack()
{
    CPSound::Beep();
    SaveFormImage();
    g_MainFrm->GoBack(true);
}
