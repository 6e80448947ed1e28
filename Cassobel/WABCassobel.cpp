#include "WABCassobel.h"

#include "WABOutgoingCallController.h"
#include "WABSimplePhonePlugin.h"

#include "WCMKConstants.h"
#include "WCMKCoreCall.h"
#include "WFKDialString.h"
#include "WFKModemLine.h"

#include "platform/foundation/LocalizedString.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSerialPort>

namespace {

QString localized(const char *key)
{
    return platform::localizedString(key, QStringLiteral("CassobelStrings"));
}

using platform::defaults;

const char *const kModemError
    = "Error while opening modem, line could be busy. Stop any fax software running, or use the speaker to dial!";

} // namespace

WABCassobel::WABCassobel()
{
    setUniqueId(QStringLiteral("D186E9BB-33A7-460C-97CF-FA6950A291BB"));
    setName(localized("Internal Modem"));
    setIcon(WABPhonePluginIcon(QColor(70, 100, 170), QStringLiteral("AT")));
    setPrefixDefaultsKey(QStringLiteral("WABCassobelPrefix"));
    m_guard.setSingleShot(true);
    m_guard.setInterval(8000);
    connect(&m_guard, &QTimer::timeout, this, &WABCassobel::dialingTimeout);
}

WABCassobel::~WABCassobel()
{
    delete m_port;
}

QString WABCassobel::devicePath()
{
    const QString path = defaults().stringForKey(QStringLiteral("WABCassobelDevice"));
    return path.isEmpty() ? QStringLiteral("/dev/ttyACM0") : path;
}

bool WABCassobel::canBeUsed() const
{
    return QFileInfo::exists(devicePath());
}

QString WABCassobel::status() const
{
    return canBeUsed() ? localized("Available") : localized("No Modem found");
}

void WABCassobel::callPerson(const WCKPersonPtr &person, const QString &labelUid, const QString &number)
{
    WABPhonePluginBase::callPerson(person, labelUid, number);
    m_preferedLabelUid = labelUid;
    if (WCMKCoreCall *call = currentCall())
        call->setValueForProperty(0, kWCMKCallDeviceTypeProperty);
    // A call is already in progress while the device is open. The
    // preferences' check holds it for no call: the call takes the check's
    // reset over, so the modem's answer leads on to dialling (or to the
    // failure report) rather than leaving the call unanswered.
    if (m_port) {
        if (m_command == InitCheck)
            m_command = InitReply;
        return;
    }
    m_command = InitReply;
    phoneInit();
}

void WABCassobel::phoneInit()
{
    if (!m_port) {
        auto *port = new QSerialPort(devicePath(), this);
        if (!port->open(QIODevice::ReadWrite)) {
            // One device stands for both directions: neither can be had.
            platform::log(QStringLiteral("WABCassobel : _phoneInit: can not create NSFileHandle for reading at path:%1")
                              .arg(devicePath()));
            platform::log(QStringLiteral("WABCassobel: _phoneInit: modemWriteHandle can not be created!"));
            delete port;
            initialisationFailed();
            return;
        }
        m_port = port;
        m_buffer.clear();
        connect(port, &QSerialPort::readyRead, this, &WABCassobel::modemDidAnswer);
        // A device that went away (its reads end) ends the wait for answers:
        // it is closed at once, or the dead device would be polled without
        // pause; the guard timer or the host's hang-up then ends the attempt
        // as for a modem that never answers.
        connect(port, &QSerialPort::errorOccurred, this, [this, port](QSerialPort::SerialPortError error) {
            if (error != QSerialPort::ResourceError)
                return;
            disconnect(port, &QSerialPort::readyRead, this, &WABCassobel::modemDidAnswer);
            port->close();
        });
    }
    if (!m_guard.isActive())
        m_guard.start();
    // Factory settings, no echo, 45 s to wait for a carrier, no automatic
    // answer, medium speaker volume.
    if (!write(QByteArrayLiteral("AT&FE0S7=45S0=0L2\r"))) {
        platform::log(QStringLiteral("WABCassobel: _phoneInit: exception while trying to initialize the internal modem!"));
        initialisationFailed();
    }
}

void WABCassobel::modemDidAnswer()
{
    if (!m_port)
        return;
    m_buffer.append(m_port->readAll());
    // Whole lines only: an answer split over several reads is still one answer.
    while (const std::optional<QString> line = WFKTakeModemLine(m_buffer)) {
        const int waitedFor = m_command;
        if (!line->isEmpty())
            handleLine(*line);
        if (!m_port)
            return;
        // What came with the answer in the same read was said before the
        // next command went out: it is no answer to that one.
        if (m_command != waitedFor) {
            m_buffer.clear();
            break;
        }
    }
    if (m_buffer.size() > 4096)
        m_buffer.clear();
}

void WABCassobel::handleLine(const QString &line)
{
    const bool ok = line == QLatin1String("OK");
    const bool failed = line.contains(QLatin1String("ERROR")) || line == QLatin1String("NO DIALTONE")
        || line == QLatin1String("BUSY") || line == QLatin1String("NO CARRIER");
    if (!ok && !failed)
        return;
    WABOutgoingCallController *calls = WABOutgoingCallController::sharedInstance();
    if (m_command == InitCheck) {
        m_guard.stop();
        showStatus(ok, ok ? localized("Modem initialized.") : localized(kModemError));
        shutTheBell();
    } else if (m_command == InitReply) {
        m_guard.stop();
        if (ok) {
            showStatus(true, localized("Modem initialized."));
            calls->pluginGetsReadyToDial(this);
            m_command = DialReply;
            ringTheBell();
        } else {
            // The device is closed again: the next call starts afresh.
            showStatus(false, localized(kModemError));
            shutTheBell();
            reportFailure();
        }
    } else if (m_command == DialReply) {
        m_guard.stop();
        if (ok) {
            m_command = Nothing;
            calls->pluginDidBeginDialing(this, calledContact(), m_preferedLabelUid, phoneNumberPrefix() + dialedNumber());
            // On-hook: the user talks on the telephone set.
            // Asked for in the preferences, the device is let go with the
            // hang-up (for a fax program or the next call), not when the host
            // ends the call.
            if (defaults().boolForKey(QStringLiteral("WABCassobelReleaseOnHangup")))
                shutTheBell();
            else if (!write(QByteArrayLiteral("ATH\r")))
                platform::log(QStringLiteral("WABCassobel: modemDidAnswer: exception while trying to hook internal modem!"));
        } else {
            shutTheBell();
            reportFailure();
        }
    }
}

void WABCassobel::ringTheBell()
{
    const bool tone = defaults().integerForKey(QStringLiteral("WABPhoneTonePulse")) == 0;
    // Only dialling characters reach the modem: a ";" or carriage return in
    // the prefix or the number cannot end the command and start another.
    const QString number = WFKDialableNumber(phoneNumberPrefix() + dialedNumber());
    if (number.isEmpty() || !write(QStringLiteral("%1%2;\r").arg(tone ? QLatin1String("ATDT") : QLatin1String("ATDP"), number).toLatin1())) {
        platform::log(QStringLiteral("WABCassobel: _ringTheBell: exception while trying to dial the internal modem!"));
        shutTheBell();
        reportFailure();
    }
}

void WABCassobel::shutTheBell()
{
    m_command = Closed;
    if (m_port) {
        if (!write(QByteArrayLiteral("ATH\r")))
            platform::log(QStringLiteral("WABCassobel: _shutTheBell: exception while trying to hook internal modem!"));
        m_port->flush();
        m_port->disconnect(this);
        m_port->close();
        m_port->deleteLater();
        m_port = nullptr;
    }
    m_buffer.clear();
}

void WABCassobel::dialingTimeout()
{
    initialisationFailed();
}

// The modem could not be opened or initialised: a call is reported failed;
// the preferences' check only shows it.
void WABCassobel::initialisationFailed()
{
    m_guard.stop();
    const bool check = m_command == InitCheck;
    shutTheBell();
    if (check)
        showStatus(false, localized(kModemError));
    else
        reportFailure();
}

void WABCassobel::terminateCall()
{
    WABPhonePluginBase::terminateCall();
    m_guard.stop();
    shutTheBell();
    WABOutgoingCallController::sharedInstance()->pluginDidFinishConversation(this, calledContact(), dialedNumber());
}

void WABCassobel::phoneModemInitActivated()
{
    if (m_port)
        return;
    m_command = InitCheck;
    phoneInit();
}

void WABCassobel::loadPreferences()
{
    WABPhonePluginBase::loadPreferences();
    // The view is made once; what is stored may have changed since.
    m_deviceField->setText(devicePath());
    m_dialingMode->button(defaults().integerForKey(QStringLiteral("WABPhoneTonePulse")) == 0 ? 0 : 1)->setChecked(true);
    m_releaseBox->setChecked(defaults().boolForKey(QStringLiteral("WABCassobelReleaseOnHangup")));
    const double volume = defaults().doubleForKey(QStringLiteral("PhoneModemValue"));
    m_volumeSlider->setValue(qRound((volume == 0 ? 1.0 : volume) * 10));
}

void WABCassobel::reportFailure()
{
    WABPhoneError error;
    error.domain = QStringLiteral("com.norvale.Cassobel");
    error.localizedDescription = localized(kModemError);
    WABOutgoingCallController::sharedInstance()->pluginDidFailToCall(this, calledContact(),
                                                                     phoneNumberPrefix() + dialedNumber(), error);
}

bool WABCassobel::write(const QByteArray &bytes)
{
    return m_port && m_port->isOpen() && m_port->write(bytes) == bytes.size();
}

void WABCassobel::showStatus(bool on, const QString &text)
{
    if (m_statusText)
        m_statusText->setText(QStringLiteral("%1 %2").arg(on ? QStringLiteral("●") : QStringLiteral("○"), text));
}

void WABCassobel::buildPreferencesView(QWidget *view)
{
    auto *form = qobject_cast<QFormLayout *>(view->layout());
    if (!form)
        return;
    m_deviceField = new QLineEdit(devicePath());
    m_deviceField->setObjectName(QStringLiteral("modemDevice"));
    connect(m_deviceField, &QLineEdit::editingFinished, this, [this] {
        defaults().setObject(m_deviceField->text().trimmed(), QStringLiteral("WABCassobelDevice"));
    });
    form->addRow(localized("Modem device:"), m_deviceField);
    auto *dialing = new QWidget;
    auto *row = new QHBoxLayout(dialing);
    row->setContentsMargins(0, 0, 0, 0);
    auto *tone = new QRadioButton(localized("Tone"));
    auto *pulse = new QRadioButton(localized("Pulse"));
    m_dialingMode = new QButtonGroup(dialing);
    m_dialingMode->addButton(tone, 0);
    m_dialingMode->addButton(pulse, 1);
    (defaults().integerForKey(QStringLiteral("WABPhoneTonePulse")) == 0 ? tone : pulse)->setChecked(true);
    connect(m_dialingMode, &QButtonGroup::idClicked, this,
            [](int id) { defaults().setInteger(id, QStringLiteral("WABPhoneTonePulse")); });
    row->addWidget(tone);
    row->addWidget(pulse);
    row->addStretch();
    form->addRow(localized("Dialing:"), dialing);
    // The speaker volume, 0 to 3 as the modem's L0 to L3, in tenths.
    m_volumeSlider = new QSlider(Qt::Horizontal);
    m_volumeSlider->setObjectName(QStringLiteral("phoneVolumeSlider"));
    m_volumeSlider->setRange(0, 30);
    m_volumeSlider->setValue(10);
    connect(m_volumeSlider, &QSlider::valueChanged, this,
            [](int value) { defaults().setDouble(value / 10.0, QStringLiteral("PhoneModemValue")); });
    form->addRow(localized("Speaker volume:"), m_volumeSlider);
    m_releaseBox = new QCheckBox(localized("Release the modem after dialing"));
    m_releaseBox->setObjectName(QStringLiteral("phonePrefReleaseOnHangupButton"));
    m_releaseBox->setChecked(defaults().boolForKey(QStringLiteral("WABCassobelReleaseOnHangup")));
    connect(m_releaseBox, &QCheckBox::toggled, this,
            [](bool on) { defaults().setBool(on, QStringLiteral("WABCassobelReleaseOnHangup")); });
    form->addRow(QString(), m_releaseBox);
    auto *initialise = new QPushButton(localized("Initialize Modem"));
    initialise->setObjectName(QStringLiteral("phoneModemInit"));
    connect(initialise, &QPushButton::clicked, this, &WABCassobel::phoneModemInitActivated);
    form->addRow(QString(), initialise);
    m_statusText = new QLabel;
    m_statusText->setWordWrap(true);
    form->addRow(QString(), m_statusText);
    showStatus(false, localized(kModemError));
}
