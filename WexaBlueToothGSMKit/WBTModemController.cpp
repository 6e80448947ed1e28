#include "WBTModemController.h"
#include "WBTModemController_p.h"

#include "WBTDeviceChooser.h"
#include "WFKDialString.h"
#include "WFKModemLine.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/UserDefaults.h"

#include <QBluetoothAddress>
#include <QBluetoothLocalDevice>
#include <QBluetoothServiceDiscoveryAgent>
#include <QBluetoothSocket>
#include <QFile>
#include <QMutex>
#include <QSerialPort>
#include <QUuid>

namespace {

// Phone answers are not logged unless asked for: they hold callers' numbers.
bool debugEnabled()
{
    return platform::UserDefaults::standardUserDefaults().boolForKey(QStringLiteral("WBTModemDebugEnabled"));
}

QVariant readTable(const QString &name)
{
    QFile file(QStringLiteral(":/WexaBlueToothGSMKit/%1.plist").arg(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return platform::PropertyList::read(file.readAll());
}

bool isFinalResult(const QString &line)
{
    return line == QLatin1String("OK") || line == QLatin1String("NO CARRIER") || line.contains(QLatin1String("ERROR"))
        || line == QLatin1String("BUSY") || line == QLatin1String("NO ANSWER") || line == QLatin1String("NO DIALTONE");
}

// The text between the first occurrence of `before` and the next `after`.
QString textBetween(const QString &text, const QString &before, const QString &after)
{
    const int start = text.indexOf(before);
    if (start < 0)
        return {};
    const int from = start + before.size();
    const int end = text.indexOf(after, from);
    if (end < 0)
        return {};
    return text.mid(from, end - from);
}

QString internationalised(const QString &number, const QString &line)
{
    if (line.contains(QLatin1String(",145")) && !number.startsWith(QLatin1Char('+')))
        return QLatin1Char('+') + number;
    return number;
}

} // namespace

// --- creation ----------------------------------------------------------------

WBTModemController *WBTModemController::sharedInstance()
{
    static QMutex lock;
    static WBTModemController *instance = nullptr;
    QMutexLocker locker(&lock);
    if (!instance)
        instance = new WBTModemController(currentEnvironment());
    return instance;
}

WBTModemController::Environment WBTModemController::currentEnvironment()
{
    Environment environment;
    environment.hasBluetoothAdapter = !QBluetoothLocalDevice::allDevices().isEmpty();
    environment.serialDevice
        = platform::UserDefaults::standardUserDefaults().stringForKey(QStringLiteral("WBTSerialDevice"));
    return environment;
}

WBTModemController::WBTModemController(const Environment &environment, QObject *parent)
    : QObject(parent)
    , d(new Private)
{
    d->q = this;
    d->environment = environment;
    // Without an adapter or a device there is no phone to reach: creation
    // stops here and every command is dropped.
    if (!environment.hasBluetoothAdapter && environment.serialDevice.isEmpty())
        return;
    d->usable = true;
    d->commandMgr = std::make_unique<BTModemCommandManager>([this] { executeCommand(); });
    d->loadTables();
    d->ringTimer.setSingleShot(true);
    d->commandTimer.setSingleShot(true);
    connect(&d->ringTimer, &QTimer::timeout, this, [this] { d->ringDetected(); });
    connect(&d->commandTimer, &QTimer::timeout, this, [this] { d->commandTimedOut(); });
    connect(&d->reconnectionTimer, &QTimer::timeout, this, [this] {
        d->post(QStringLiteral("WBTConnectionOpeningRetry"));
        openModemConnection();
    });
}

WBTModemController::~WBTModemController()
{
    if (d->device)
        d->device->disconnect(this);
}

void WBTModemController::Private::loadTables()
{
    commands = readTable(QStringLiteral("Commands")).toMap();
    profiles = readTable(QStringLiteral("Profiles")).toMap();
}

bool WBTModemController::isUsable() const { return d->usable; }
QString WBTModemController::mainBTDevice() const { return d->mainBTDevice; }
QString WBTModemController::mainDeviceName() const { return d->mainDeviceName; }
QString WBTModemController::manufacturer() const { return d->manufacturer; }
void WBTModemController::setManufacturer(const QString &manufacturer) { d->manufacturer = manufacturer; }
QString WBTModemController::model() const { return d->model; }
void WBTModemController::setModel(const QString &model) { d->model = model; }
QString WBTModemController::phone() const { return d->phone; }
void WBTModemController::setPhone(const QString &phone) { d->phone = phone; }
QVariantMap WBTModemController::lastIncomingCall() const { return d->lastIncomingCall; }
void WBTModemController::setLastIncomingCall(const QVariantMap &call) { d->lastIncomingCall = call; }
QVariantMap WBTModemController::lastOutgoingCall() const { return d->lastOutgoingCall; }
void WBTModemController::setLastOutgoingCall(const QVariantMap &call) { d->lastOutgoingCall = call; }

void WBTModemController::setLastCall(const QVariantMap &call)
{
    const int direction = call.isEmpty() ? -1 : call.value(QStringLiteral("direction"), -1).toInt();
    if (direction == 0)
        d->lastIncomingCall = call;
    else if (direction == 1)
        d->lastOutgoingCall = call;
    d->lastCallDirection = direction == 0 || direction == 1 ? direction : -1;
}

QVariantMap WBTModemController::lastCall() const
{
    if (d->lastCallDirection == 0)
        return d->lastIncomingCall;
    if (d->lastCallDirection == 1)
        return d->lastOutgoingCall;
    return {};
}

void WBTModemController::setClock(std::function<QDateTime()> clock)
{
    d->clock = std::move(clock);
}

void WBTModemController::setTimings(int commandTimeoutMs, int ringTimeoutMs, int reconnectMs)
{
    d->commandTimeoutMs = commandTimeoutMs;
    d->ringTimeoutMs = ringTimeoutMs;
    d->reconnectionTimer.setInterval(reconnectMs);
}

void WBTModemController::Private::post(const QString &name, const QVariantMap &userInfo)
{
    platform::NotificationCenter::defaultCenter().postNotification(name, q, QVariant::fromValue<QObject *>(q),
                                                                   userInfo);
}

// --- choosing and opening the phone -----------------------------------------

bool WBTModemController::selectPhoneDeviceWithUI(QWidget *parent)
{
    if (!d->usable)
        return false;
    WBTDeviceChooser chooser(WBTPairedDevices::query(), parent);
    if (chooser.exec() != QDialog::Accepted) {
        platform::log(QStringLiteral("User has cancelled the device selection.\n"));
        return false;
    }
    const std::optional<WBTPairedDevice> chosen = chooser.selectedDevice();
    if (!chosen) {
        platform::log(QStringLiteral("No device selected !"));
        return false;
    }
    setMainBTDevice(chosen->address);
    if (!openModemConnection())
        return false;
    platform::log(chosen->isCellularPhone() ? QStringLiteral("the choosed device seems to be a telephony device :-D")
                                            : QStringLiteral("the choosed device DO NOT seems to be a telephony device :-("));
    return true;
}

void WBTModemController::setMainBTDevice(const QString &address)
{
    // A phone already set is let go first, even when it is chosen again.
    if (!d->mainBTDevice.isEmpty()) {
        closeModemConnection();
        d->channelReleaseWait.setRemainingTime(2000);
    }
    d->mainBTDevice = address;
}

bool WBTModemController::openModemConnection()
{
    if (!d->usable)
        return false;
    if (!d->mainBTDevice.isEmpty() && d->environment.hasBluetoothAdapter) {
        d->openBluetoothChannel();
        return true;
    }
    const QString path = d->environment.serialDevice;
    if (path.isEmpty())
        return false;
    auto *port = new QSerialPort(path, this);
    if (!port->open(QIODevice::ReadWrite)) {
        platform::log(QStringLiteral("WBTModemController error: error when opening connection to BT device named:%1")
                          .arg(path));
        delete port;
        return false;
    }
    openOnDevice(port, path);
    return true;
}

void WBTModemController::Private::openBluetoothChannel()
{
    // A phone just let go needs a moment before its channel can be opened
    // again; the wait runs on the event loop, not by blocking it.
    if (!channelReleaseWait.hasExpired()) {
        QTimer::singleShot(channelReleaseWait.remainingTime(), q, [this] {
            if (!mainBTDevice.isEmpty())
                openBluetoothChannel();
        });
        return;
    }
    // The phone's dial-up networking service (0x1103) names the RFCOMM channel.
    delete discovery;
    discovery = new QBluetoothServiceDiscoveryAgent(q);
    discovery->setRemoteAddress(QBluetoothAddress(mainBTDevice));
    discovery->setUuidFilter(QBluetoothUuid(quint16(0x1103)));
    const QVariantMap device{{QStringLiteral("BTDevice"), mainBTDevice}};
    auto found = std::make_shared<bool>(false);
    QObject::connect(discovery, &QBluetoothServiceDiscoveryAgent::serviceDiscovered, q,
                     [this, found, device](const QBluetoothServiceInfo &info) {
        if (*found)
            return;
        *found = true;
        const int channel = info.serverChannel();
        platform::log(QStringLiteral("proposed RFRCOMMChannelID:%1").arg(channel));
        auto *socket = new QBluetoothSocket(QBluetoothServiceInfo::RfcommProtocol, q);
        QObject::connect(socket, &QBluetoothSocket::connected, q, [this, socket, info] {
            const QString name = info.device().name();
            q->openOnDevice(socket, name.isEmpty() ? QStringLiteral("Device:%1").arg(mainBTDevice) : name);
        });
        QObject::connect(socket, &QBluetoothSocket::errorOccurred, q, [this, socket, channel, device] {
            if (socket == this->device.data())
                return; // losses of an open channel are handled with the device
            platform::log(QStringLiteral("WBTModemController error: opening a  RFCOMMChannel(%1) failed ! it may be used "
                                         "by another App ?! or the phone still  use this channel, please wait few minutes")
                              .arg(channel));
            socket->deleteLater();
            // The phone refused its channel: it is let go and forgotten, and
            // the failure names no device.
            q->setMainBTDevice(QString());
            mainDeviceName = QStringLiteral("Unknown");
            post(QStringLiteral("WBTConnectionDidFail"));
        });
        socket->connectToService(info);
    });
    QObject::connect(discovery, &QBluetoothServiceDiscoveryAgent::finished, q, [this, found, device] {
        if (!*found)
            post(QStringLiteral("WBTConnectionDidFail"), device);
    });
    QObject::connect(discovery, &QBluetoothServiceDiscoveryAgent::errorOccurred, q, [this, found, device] {
        if (!*found)
            post(QStringLiteral("WBTConnectionDidFail"), device);
    });
    discovery->start(QBluetoothServiceDiscoveryAgent::FullDiscovery);
}

void WBTModemController::openOnDevice(QIODevice *device, const QString &deviceName)
{
    if (!d->usable || !device) {
        delete device;
        return;
    }
    d->channelOpened(device, deviceName);
}

void WBTModemController::Private::channelOpened(QIODevice *opened, const QString &name)
{
    if (device && device != opened) {
        device->disconnect(q);
        device->deleteLater();
    }
    opened->setParent(q);
    device = opened;
    QObject::connect(opened, &QIODevice::readyRead, q, [this] { dataReceived(); });
    if (auto *port = qobject_cast<QSerialPort *>(opened)) {
        QObject::connect(port, &QSerialPort::errorOccurred, q, [this](QSerialPort::SerialPortError error) {
            if (error == QSerialPort::ResourceError)
                deviceLost();
        });
    } else if (auto *socket = qobject_cast<QBluetoothSocket *>(opened)) {
        QObject::connect(socket, &QBluetoothSocket::disconnected, q, [this] { deviceLost(); });
    }
    reconnectionTimer.stop();
    shouldCloseBTDeviceConnection = false;
    mainDeviceName = name;
    initCommandCounter = -1;
    buffer.clear();
    awaitingPrompt = false;
    commandMgr->flush();
    for (const char *step : {"SetEcho", "FetchManufacturer", "FetchModel"})
        commandMgr->pushCommand({command(step), std::nullopt});
}

void WBTModemController::Private::deviceLost()
{
    if (!device)
        return;
    device->disconnect(q);
    device->deleteLater();
    device = nullptr;
    commandTimer.stop();
    commandMgr->flush();
    const QVariantMap info{{QStringLiteral("mainBTDevice"), mainBTDevice},
                           {QStringLiteral("mainDeviceName"), mainDeviceName}};
    if (shouldCloseBTDeviceConnection) {
        post(QStringLiteral("WBTConnectionDidClose"), info);
        mainBTDevice.clear();
        mainDeviceName = QStringLiteral("No Bluetooth Device Connected");
        return;
    }
    post(QStringLiteral("WBTConnectionDidCloseUnexpectedly"));
    if (!reconnectionTimer.isActive()) {
        if (reconnectionTimer.interval() <= 0)
            reconnectionTimer.setInterval(15000);
        reconnectionTimer.start();
    }
}

void WBTModemController::closeModemConnection()
{
    d->shouldCloseBTDeviceConnection = true;
    d->reconnectionTimer.stop();
    d->commandTimer.stop();
    d->ringTimer.stop();
    if (d->device) {
        d->device->disconnect(this);
        d->device->close();
        d->device->deleteLater();
        d->device = nullptr;
    }
    if (d->commandMgr)
        d->commandMgr->flush();
    d->post(QStringLiteral("WBTConnectionDidClose"));
    d->mainBTDevice.clear();
}

// --- commands ----------------------------------------------------------------

void WBTModemController::dial(const QString &number)
{
    const QString dialable = WFKDialableNumber(number);
    if (dialable.isEmpty()) {
        platform::log(QStringLiteral("WBTModemController: a number without dialling characters was not dialled"));
        return;
    }
    pushCommand(QStringLiteral("ATD%1;\r").arg(dialable));
}

void WBTModemController::hook() { pushCommand(QStringLiteral("AT+CHUP\r")); }
void WBTModemController::hangup() { pushCommand(QStringLiteral("ATH\r")); }
void WBTModemController::answer() { pushCommand(QStringLiteral("ATA\r")); }

void WBTModemController::sendSMS(const QString &text, const QString &number)
{
    const QString dialable = WFKDialableNumber(number);
    if (!d->usable || dialable.isEmpty())
        return;
    // The message follows at the phone's prompt (see sendMessageBody).
    d->commandMgr->pushCommand({QStringLiteral("AT+CMGS=\"%1\"\r").arg(dialable), text});
}

void WBTModemController::pushCommand(const QString &text)
{
    if (!d->usable || text.isEmpty())
        return;
    d->commandMgr->pushCommand({text.contains(QLatin1Char('\r')) ? text : text + QLatin1Char('\r'), std::nullopt});
}

QStringList WBTModemController::pendingCommands() const
{
    QStringList texts;
    if (!d->commandMgr)
        return texts;
    BTModemCommandManager copy = *d->commandMgr;
    while (const auto command = copy.popCommand())
        texts << command->text;
    return texts;
}

bool WBTModemController::executeCommand()
{
    if (!d->usable)
        return false;
    const std::optional<BTModemCommand> current = d->commandMgr->topCommand();
    if (!current)
        return false;
    QString text = current->text;
    if (!text.contains(QLatin1Char('\r')))
        text += QLatin1Char('\r');
    d->awaitingPrompt = current->message.has_value();
    d->commandTimer.start(d->commandTimeoutMs);
    return sendData(text.toLatin1());
}

bool WBTModemController::sendData(const QByteArray &data)
{
    if (!d->device || !d->device->isOpen())
        return false;
    return data.isEmpty() || d->device->write(data) == data.size();
}

void WBTModemController::Private::sendMessageBody()
{
    const std::optional<BTModemCommand> current = commandMgr->topCommand();
    if (!current || !current->message)
        return;
    // Ctrl-Z ends the message and Escape cancels it: neither may come early.
    QString body = *current->message;
    body.remove(QChar(0x1A));
    body.remove(QChar(0x1B));
    commandTimer.start(commandTimeoutMs);
    q->sendData(body.toLatin1() + '\x1A');
}

// --- reading -----------------------------------------------------------------

void WBTModemController::Private::dataReceived()
{
    if (!device)
        return;
    buffer.append(device->readAll());
    for (;;) {
        int skip = 0;
        while (skip < buffer.size() && (buffer.at(skip) == '\r' || buffer.at(skip) == '\n'))
            ++skip;
        buffer.remove(0, skip);
        if (awaitingPrompt && buffer.startsWith('>')) {
            buffer.remove(0, buffer.startsWith("> ") ? 2 : 1);
            awaitingPrompt = false;
            sendMessageBody();
            continue;
        }
        const std::optional<QString> line = WFKTakeModemLine(buffer);
        if (!line)
            break;
        processLine(*line);
    }
    // A phone that never ends its line does not fill the memory.
    if (buffer.size() > 65536)
        buffer.clear();
}

void WBTModemController::Private::processLine(const QString &line)
{
    if (line.isEmpty())
        return;
    const std::optional<BTModemCommand> current = commandMgr->topCommand();
    if (debugEnabled())
        platform::log(QStringLiteral("DEVICE ANSWERED: #%1# for command: #%2#")
                          .arg(line, current ? current->text.trimmed() : QString()));
    // The phone's echo of the command.
    if (current && line == current->text.trimmed())
        return;
    if (isFinalResult(line)) {
        finalResult(!line.contains(QLatin1String("ERROR")) && line != QLatin1String("NO CARRIER"));
        return;
    }
    q->readSollicitedCode(line);
    q->readUnSollicitedCode(line);
}

void WBTModemController::Private::finalResult(bool answered)
{
    commandTimer.stop();
    awaitingPrompt = false;
    if (initCommandCounter >= 0) {
        const int was = initCommandCounter--;
        if (was == 0) {
            post(QStringLiteral("WBTConnectionDidOpen"), {{QStringLiteral("BTDevice"), mainBTDevice}});
            initCommandCounter = -1;
        }
    }
    const bool wasLineState = lineStateCheck && currentCommandIs("FetchLineState");
    commandMgr->popCommand();
    if (wasLineState)
        decideLineState(answered);
    q->executeCommand();
}

void WBTModemController::Private::commandTimedOut()
{
    platform::log(QStringLiteral("WBTModemController: the phone did not answer a command in time; going on"));
    finalResult(false);
}

bool WBTModemController::Private::currentCommandIs(const char *name) const
{
    const std::optional<BTModemCommand> current = commandMgr->topCommand();
    const QString text = command(name);
    return current && !text.isEmpty() && current->text.trimmed() == text;
}

bool WBTModemController::Private::phoneHasCallEvents() const
{
    const QVariantMap profile = profiles.value(QStringLiteral("Profiles")).toMap().value(phone).toMap();
    return profile.value(QStringLiteral("Capabilities")).toMap().value(QStringLiteral("CallEvents")).toBool();
}

QVariantMap WBTModemController::Private::newCallRecord(int direction) const
{
    const QDateTime seen = now();
    QVariantMap record{
        {QStringLiteral("date"), seen},
        {QStringLiteral("creationDate"), seen},
        {QStringLiteral("direction"), direction},
        {QStringLiteral("deviceType"), 2},
        {QStringLiteral("deviceName"), mainDeviceName.isEmpty() ? QStringLiteral("Unknown") : mainDeviceName},
    };
    if (direction == 0)
        record.insert(QStringLiteral("uniqueId"), QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper());
    return record;
}

void WBTModemController::readSollicitedCode(const QString &line)
{
    if (d->currentCommandIs("FetchManufacturer")) {
        d->manufacturer = line.contains(QLatin1String("Motorola CE")) ? QStringLiteral("Motorola CE") : line;
    } else if (d->currentCommandIs("FetchModel")) {
        if (d->initCommandCounter >= 0)
            return; // the model was read already
        if (d->manufacturer == QLatin1String("Motorola CE")) {
            const QStringList parts = line.split(QStringLiteral(",\""));
            if (parts.size() > 1)
                d->model = QString(parts.last()).remove(QLatin1Char('"'));
        } else {
            d->model = line;
        }
        const QString key = QStringLiteral("%1@%2").arg(d->manufacturer, d->model);
        d->phone = d->profiles.value(QStringLiteral("Phones")).toMap().value(key).toString();
        if (d->phone.isEmpty()) {
            d->phone = QStringLiteral("Unknown");
            platform::log(QStringLiteral("This phone (%1) is not known ! NOTHING IS GUARANTEED FROM THERE !").arg(key));
        }
        const QString listName = d->profiles.value(QStringLiteral("Profiles")).toMap().value(d->phone).toMap()
                                     .value(QStringLiteral("Initialize")).toString();
        const QStringList list
            = d->profiles.value(QStringLiteral("Initialize")).toMap().value(listName).toStringList();
        d->initCommandCounter = int(list.size());
        for (const QString &name : list)
            d->commandMgr->pushCommand({d->commands.value(name).toString(), std::nullopt});
    } else if (d->currentCommandIs("FetchLineState") && line.contains(QLatin1String("+CLCC: "))) {
        if (d->lineStateCheck)
            d->readLineStateEntry(line);
        d->readCallerNumber(line, textBetween(line, QStringLiteral(",\""), QStringLiteral("\",")));
    }
}

void WBTModemController::readUnSollicitedCode(const QString &line)
{
    if (line.contains(QLatin1String("RING"))) {
        const bool callEvents = d->phoneHasCallEvents();
        d->ringTimer.stop();
        if (d->moreThan8SecondsAgo(d->lastIncomingCallDate)) {
            d->lastIncomingCall = d->newCallRecord(0);
            d->lastCallDirection = 0;
            d->post(QStringLiteral("WBTIncomingCallIncomplete"), {{QStringLiteral("IncomingCall"), d->lastIncomingCall}});
            if (d->manufacturer == QLatin1String("Motorola CE"))
                pushCommand(QStringLiteral("AT+CLCC"));
        }
        if (!callEvents) {
            platform::log(QStringLiteral("this phone does not support call events :("));
            d->ringTimer.start(d->ringTimeoutMs);
        }
        d->lastIncomingCallDate = d->now();
        return;
    }
    if (line.contains(QLatin1String("+CLIP:"))) {
        d->readCallerNumber(line, textBetween(line, QStringLiteral("+CLIP: \""), QStringLiteral("\"")));
        return;
    }
    if (line.contains(QLatin1String("*ECAV: 1,")) && d->manufacturer.contains(QLatin1String("Ericsson"), Qt::CaseInsensitive)) {
        bool ok = false;
        const int state = textBetween(line, QStringLiteral("ECAV: 1,"), QStringLiteral(",")).toInt(&ok);
        if (!ok)
            return;
        switch (state) {
        case 0:
            if (d->lastCallDirection >= 0)
                d->closeCall(d->lastCallDirection);
            break;
        case 1: {
            QVariantMap record = d->newCallRecord(1);
            record.insert(QStringLiteral("mode"), 1);
            d->lastOutgoingCall = record;
            d->lastCallDirection = 1;
            d->lastOutgoingCallDate = d->now();
            const QString number = textBetween(line, QStringLiteral(",\""), QStringLiteral("\","));
            if (!number.isEmpty()) {
                d->lastOutgoingCall.insert(QStringLiteral("phoneNumber"), internationalised(number, line));
                d->post(QStringLiteral("WBTOutgoingCallCalling"), {{QStringLiteral("OutgoingCall"), d->lastOutgoingCall}});
            }
            d->lastCallerIDDate = d->now();
            break;
        }
        case 2:
            d->lastOutgoingCall.insert(QStringLiteral("mode"), 1);
            d->post(QStringLiteral("WBTOutgoingCallConnecting"), {{QStringLiteral("OutgoingCall"), d->lastOutgoingCall}});
            break;
        case 3:
            d->talking();
            break;
        case 6:
            break;
        default:
            platform::log(QStringLiteral("Unrecognized unsolicited code: %1").arg(state));
        }
        return;
    }
    static const struct
    {
        const char *code;
        const char *maker;
        bool talking;
    } indicators[] = {
        {"+CIEV: 1,1", "Nokia", true},       {"+CIEV: 1,0", "Nokia", false},
        {"+CIEV: 5,1", "SIEMENS", true},     {"+CIEV: 5,0", "SIEMENS", false},
        {"+CIEV: 3,1", "Motorola CE", true}, {"+CIEV: 3,0", "Motorola CE", false},
    };
    for (const auto &indicator : indicators) {
        if (!line.contains(QLatin1String(indicator.code))
            || !d->manufacturer.contains(QLatin1String(indicator.maker), Qt::CaseInsensitive))
            continue;
        if (indicator.talking) {
            d->talking();
        } else {
            d->ringTimer.stop();
            if (d->lastCallDirection >= 0)
                d->closeCall(d->lastCallDirection);
        }
        return;
    }
}

// The caller's number, unless one was read in the last 8 seconds.
void WBTModemController::Private::readCallerNumber(const QString &line, const QString &number)
{
    if (moreThan8SecondsAgo(lastCallerIDDate) && !lastIncomingCall.isEmpty() && !number.isEmpty()) {
        lastIncomingCall.insert(QStringLiteral("phoneNumber"), internationalised(number, line));
        post(QStringLiteral("WBTIncomingCallComplete"), {{QStringLiteral("IncomingCall"), lastIncomingCall}});
    }
    lastCallerIDDate = now();
}

void WBTModemController::Private::setDurationUntilNow(QVariantMap &record) const
{
    const QDateTime start = record.value(QStringLiteral("date")).toDateTime();
    record.insert(QStringLiteral("duration"), start.isValid() ? std::max<qint64>(0, start.secsTo(now())) : 0);
}

void WBTModemController::Private::talking()
{
    ringTimer.stop();
    if (lastCallDirection == 0) {
        lastIncomingCall.insert(QStringLiteral("mode"), 2);
        post(QStringLiteral("WBTIncomingCallTalking"), {{QStringLiteral("IncomingCall"), lastIncomingCall}});
    } else if (lastCallDirection == 1) {
        lastOutgoingCall.insert(QStringLiteral("mode"), 2);
        post(QStringLiteral("WBTOutgoingCallTalking"), {{QStringLiteral("OutgoingCall"), lastOutgoingCall}});
    }
}

void WBTModemController::Private::closeCall(int direction)
{
    QVariantMap &record = direction == 0 ? lastIncomingCall : lastOutgoingCall;
    setDurationUntilNow(record);
    record.insert(QStringLiteral("mode"), 3);
    if (direction == 0)
        post(QStringLiteral("WBTIncomingCallClosed"), {{QStringLiteral("IncomingCall"), record}});
    else
        post(QStringLiteral("WBTOutgoingCallClosed"), {{QStringLiteral("OutgoingCall"), record}});
}

// A phone without call events says nothing when the call is answered or
// ends: 10 s after the last ring the line state is asked, and it decides.
void WBTModemController::Private::ringDetected()
{
    if (lastCallDirection != 0 || lastIncomingCall.value(QStringLiteral("mode")).toInt() == 3)
        return;
    lineStateCheck = true;
    listedCalls.clear();
    commandMgr->pushCommand({command("FetchLineState"), std::nullopt});
}

void WBTModemController::Private::readLineStateEntry(const QString &line)
{
    // +CLCC: <id>,<dir>,<stat>,<mode>,<mpty>[,<number>,<type>]
    const QStringList fields = line.mid(line.indexOf(QLatin1String("+CLCC: ")) + 7).split(QLatin1Char(','));
    bool okDirection = false, okState = false;
    const int direction = fields.value(1).trimmed().toInt(&okDirection);
    const int state = fields.value(2).trimmed().toInt(&okState);
    if (okDirection && okState)
        listedCalls.append({direction, state});
}

void WBTModemController::Private::decideLineState(bool answered)
{
    lineStateCheck = false;
    if (!answered) {
        platform::log(QStringLiteral("WBTModemController: the line state is unknown; the call is left as it is"));
        return;
    }
    bool active = false, ringing = false;
    for (const auto &[direction, state] : listedCalls) {
        if (direction != 1)
            continue; // calls made from the phone
        active = active || state == 0 || state == 1;
        ringing = ringing || state == 4 || state == 5;
    }
    if (active) {
        if (lastIncomingCall.value(QStringLiteral("mode")).toInt() != 2)
            talking();
        ringTimer.start(ringTimeoutMs);
    } else if (ringing) {
        ringTimer.start(ringTimeoutMs);
    } else if (lastIncomingCall.value(QStringLiteral("mode")).toInt() == 2) {
        closeCall(0);
    } else {
        // A missed call has ended like any other: the phone host starts its
        // next record after a call in mode 3.
        setDurationUntilNow(lastIncomingCall);
        lastIncomingCall.insert(QStringLiteral("mode"), 3);
        post(QStringLiteral("WBTIncomingCallMissed"), {{QStringLiteral("IncomingCall"), lastIncomingCall}});
    }
}
