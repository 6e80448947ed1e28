#include "SkypeService.h"
#include "SkypeService_p.h"

#include "platform/addressbook/ABAddressBook.h"
#include "platform/addressbook/ABGlobals.h"
#include "platform/addressbook/ABMultiValue.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QMutex>
#include <QPainter>
#include <QTimer>
#include <QUrlQuery>
#include <QUuid>

namespace {

const QString kSkypeNamesProperty = QStringLiteral("kWCKIMSkypeProperty");

std::unique_ptr<SkypeService> &sharedService()
{
    static std::unique_ptr<SkypeService> service;
    return service;
}

// No white space or control character: the name stays one word of a command.
bool isSingleWord(const QString &name)
{
    for (const QChar c : name) {
        if (c.isSpace() || c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            return false;
    }
    return !name.isEmpty();
}

} // namespace

// --- class operations --------------------------------------------------------

SkypeService *SkypeService::sharedInstance()
{
    // No client on this system has a version that must be refused: the
    // service is always made, over the transport that finds no client.
    static QMutex lock;
    QMutexLocker locker(&lock);
    auto &service = sharedService();
    if (!service)
        service = std::make_unique<SkypeService>(std::make_unique<SkypeUnavailableTransport>());
    return service.get();
}

void SkypeService::setSharedInstance(std::unique_ptr<SkypeService> service)
{
    sharedService() = std::move(service);
}

QList<SkypeService *> SkypeService::allServices()
{
    SkypeService *service = sharedInstance();
    return service ? QList<SkypeService *>{service} : QList<SkypeService *>{};
}

SkypeService *SkypeService::serviceWithName(const QString &name)
{
    return name == QLatin1String("Skype") ? sharedInstance() : nullptr;
}

platform::NotificationCenter *SkypeService::notificationCenter()
{
    SkypeService *service = sharedInstance();
    return service ? service->center() : nullptr;
}

QImage SkypeService::imageForStatus(int status)
{
    QColor colour;
    switch (status) {
    case SkypeStatusUnknown:
    case SkypeStatusOffline: colour = QColor(150, 150, 150); break;
    case SkypeStatusIdle: colour = QColor(236, 196, 40); break;
    case SkypeStatusAway: colour = QColor(240, 140, 30); break;
    case SkypeStatusAvailable: colour = QColor(70, 180, 60); break;
    default: return {};
    }
    QImage image(12, 12, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour.darker(140), 1));
    painter.setBrush(colour);
    painter.drawEllipse(QRectF(1.5, 1.5, 9, 9));
    return image;
}

QUrl SkypeService::imageURLForStatus(int status)
{
    const char *name = nullptr;
    switch (status) {
    case SkypeStatusUnknown:
    case SkypeStatusOffline: name = "status-offline12"; break;
    case SkypeStatusIdle: name = "status-idle12"; break;
    case SkypeStatusAway: name = "status-away12"; break;
    case SkypeStatusAvailable: name = "status-available12"; break;
    default: return {};
    }
    // The images are drawn, and written once where callers can read them by URL.
    const QString folder = platform::paths::cachesFolder() + QStringLiteral("/WexaSkypeKit");
    const QString path = folder + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png");
    if (!QFile::exists(path)) {
        QDir().mkpath(folder);
        if (!imageForStatus(status).save(path))
            return {};
    }
    return QUrl::fromLocalFile(path);
}

// --- the service -------------------------------------------------------------

SkypeService::SkypeService(std::unique_ptr<SkypeTransport> transport, QObject *parent)
    : QObject(parent)
    , d(new Private)
{
    d->q = this;
    d->transport = std::move(transport);
    d->screenNameToInfosCache.insert(d->myScreenName, Private::defaultUserInfo(d->myScreenName));
    SkypeTransport *t = d->transport.get();
    connect(t, &SkypeTransport::notificationReceived, this, &SkypeService::enqueueResponse);
    connect(t, &SkypeTransport::attachResponse, this, [this](int code) { d->attachResponse(code); });
    connect(t, &SkypeTransport::becameAvailable, this, [this] { d->becameAvailable(); });
    connect(t, &SkypeTransport::becameUnavailable, this, [this] { d->becameUnavailable(); });
    if (t->isSkypeRunning())
        QTimer::singleShot(0, t, &SkypeTransport::connectToSkype);
}

SkypeService::~SkypeService() = default;

SkypeTransport *SkypeService::transport() const { return d->transport.get(); }
platform::NotificationCenter *SkypeService::center() const { return &d->center; }
int SkypeService::status() const { return d->connStatus; }
QString SkypeService::myScreenName() const { return d->myScreenName; }
bool SkypeService::canSendCommandToSkype() const { return d->canSendCommandToSkype; }
void SkypeService::setReattachDelay(int milliseconds) { d->reattachDelay = milliseconds; }

int SkypeService::myStatus() const
{
    return d->screenNameToInfosCache.value(d->myScreenName).value(SkypePersonStatusKey).toInt();
}

QVariantMap SkypeService::infoForScreenName(const QString &screenName) const
{
    return d->screenNameToInfosCache.value(screenName);
}

QList<QVariantMap> SkypeService::infoForAllScreenNames() const
{
    return d->screenNameToInfosCache.values();
}

QString SkypeService::clientApplicationName() const
{
    const QString name = QCoreApplication::applicationName();
    return name.isEmpty() ? QStringLiteral("WexaSkypeKit Framework") : name;
}

QList<platform::ABPersonPtr> SkypeService::peopleWithScreenName(const QString &screenName) const
{
    Q_ASSERT_X(!screenName.isNull(), "SkypeService::peopleWithScreenName", "can't pass a nil screenName!");
    QList<platform::ABPersonPtr> found;
    platform::ABAddressBook *book = platform::ABAddressBook::sharedAddressBook();
    if (!book || screenName.isEmpty())
        return found;
    for (const platform::ABPersonPtr &person : book->people()) {
        const auto names = platform::ABMultiValue::fromVariant(person->valueForProperty(kSkypeNamesProperty));
        if (names && names->values().contains(QVariant(screenName)))
            found << person;
    }
    return found;
}

QStringList SkypeService::screenNamesForPerson(const platform::ABPerson *person)
{
    QStringList names;
    if (!person)
        return names;
    if (const auto skype = platform::ABMultiValue::fromVariant(person->valueForProperty(kSkypeNamesProperty))) {
        for (int i = skype->count() - 1; i >= 0; --i) {
            const QString name = skype->valueAtIndex(i).toString();
            if (isValidSkypeScreenName(name))
                names << name;
        }
    }
    if (!names.isEmpty())
        return names;
    if (const auto phones = platform::ABMultiValue::fromVariant(person->valueForProperty(platform::kABPhoneProperty))) {
        for (int i = phones->count() - 1; i >= 0; --i) {
            const QString name = phones->valueAtIndex(i).toString();
            if (phones->labelAtIndex(i).contains(QLatin1String("skype"), Qt::CaseInsensitive)
                && isValidSkypeScreenName(name))
                names << name;
        }
    }
    return names;
}

bool SkypeService::callTo(const QString &screenName)
{
    if (!isValidSkypeScreenName(screenName)) {
        platform::log(QStringLiteral("SkypeService,callTo: refused a Skype name that is not valid"));
        return false;
    }
    if (!d->transport->isSkypeRunning())
        return d->openSkypeUrl(screenName, QStringLiteral("call"));
    enqueueCommand(QStringLiteral("CALL %1").arg(screenName));
    return true;
}

bool SkypeService::videoChatWith(const QString &screenName)
{
    if (!isValidSkypeScreenName(screenName)) {
        platform::log(QStringLiteral("SkypeService,videoChatWith: refused a Skype name that is not valid"));
        return false;
    }
    if (!d->transport->isSkypeRunning())
        return d->openSkypeUrl(screenName, QStringLiteral("call&video=true"));
    // Video sending starts once the call is in progress.
    if (SkypeResponsePtr response = enqueueCommand(QStringLiteral("CALL %1").arg(screenName)))
        response->userInfo.insert(QStringLiteral("ALTER"), QStringLiteral("START_VIDEO_SEND"));
    return true;
}

bool SkypeService::chatWith(const QString &screenName)
{
    if (!isValidSkypeScreenName(screenName)) {
        platform::log(QStringLiteral("SkypeService,chatWith: refused a Skype name that is not valid"));
        return false;
    }
    if (!d->transport->isSkypeRunning())
        return d->openSkypeUrl(screenName, QStringLiteral("chat"));
    enqueueCommand(QStringLiteral("CHAT CREATE %1").arg(screenName), false, false);
    // The chat opens in the client's window: it comes to the front.
    if (const std::optional<QString> error = d->transport->activateSkype())
        platform::log(QStringLiteral("SkypeService::chatWith - an error occured:%1").arg(*error));
    return true;
}

SkypeResponsePtr SkypeService::enqueueCommand(const QString &command, bool sendImmediately)
{
    return enqueueCommand(command, true, sendImmediately);
}

SkypeResponsePtr SkypeService::enqueueCommand(const QString &command, bool prefixCommand, bool sendImmediately)
{
    SkypeResponsePtr response;
    QString text = command;
    if (prefixCommand) {
        const auto [prefix, prefixed] = Private::prefixMessage(command);
        response = std::make_shared<SkypeResponse>();
        response->responseID = prefix;
        response->message = command;
        d->responsesForID.insert(prefix, response);
        text = prefixed;
    }
    d->commands.append(text);
    // Commands made before the client accepted us wait for the next enqueue.
    while (d->canSendCommandToSkype && !d->commands.isEmpty())
        sendCommandToSkypeImmediately(sendImmediately);
    return response;
}

QString SkypeService::dequeueCommand()
{
    return d->commands.isEmpty() ? QString() : d->commands.takeFirst();
}

QString SkypeService::dequeueResponse()
{
    return d->responses.isEmpty() ? QString() : d->responses.takeFirst();
}

QStringList SkypeService::pendingCommands() const
{
    return d->commands;
}

std::optional<QString> SkypeService::sendCommandToSkypeImmediately(bool immediately)
{
    if (d->commands.isEmpty())
        return std::nullopt;
    const std::optional<QString> reply = d->transport->sendSkypeCommand(dequeueCommand());
    if (reply) {
        const QString text = *reply;
        QTimer::singleShot(0, this, [this, text] { enqueueResponse(text); });
    }
    if (immediately) {
        // Lets replies arrive before the caller goes on.
        QEventLoop loop;
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return reply;
}

void SkypeService::enqueueResponse(const QString &text)
{
    d->responses.append(text);
    // A reply that arrives while one is processed waits for the outer loop,
    // which re-reads the queue on every pass.
    if (d->processing)
        return;
    d->processing = true;
    while (!d->responses.isEmpty()) {
        const QString reply = dequeueResponse();
        const auto [prefix, rest] = Private::unprefixMessage(reply);
        if (!prefix.isEmpty()) {
            const SkypeResponsePtr waiting = d->responsesForID.value(prefix);
            if (!waiting || waiting->answered) {
                // The client's text is not logged: it names people.
                platform::log(QStringLiteral("SkypeService,enqueueResponse: a dequeued response (%1) does not match "
                                             "any sent message, dropped").arg(prefix));
                continue;
            }
            waiting->response = rest;
            waiting->answered = true;
            d->processResponse(*waiting);
            d->responsesForID.remove(prefix);
            Q_EMIT skypeResponseReceived(waiting);
        } else {
            auto notification = std::make_shared<SkypeResponse>();
            notification->response = reply;
            notification->answered = true;
            d->processResponse(*notification);
            Q_EMIT skypeResponseReceived(notification);
        }
    }
    d->processing = false;
}

// --- private -----------------------------------------------------------------

QVariantMap SkypeService::Private::defaultUserInfo(const QString &screenName)
{
    Q_ASSERT_X(!screenName.isNull(), "SkypeService", "can't pass a nil user screen name!");
    return {
        {SkypePersonServiceNameKey, QStringLiteral("Skype")},
        {SkypePersonScreenNameKey, screenName},
        {SkypePersonStatusKey, 0},
        {SkypePersonCapabilitiesKey, QStringList{SkypeCapabilityText, SkypeCapabilityDirectIM,
                                                 SkypeCapabilityFileTransfer, SkypeCapabilityFileSharing}},
    };
}

int SkypeService::Private::personStatusForWord(const QString &word)
{
    if (word == QLatin1String("ONLINE"))
        return SkypeStatusAvailable;
    if (word == QLatin1String("OFFLINE") || word == QLatin1String("SKYPEME"))
        return SkypeStatusOffline;
    if (word == QLatin1String("AWAY") || word == QLatin1String("NA") || word == QLatin1String("DND"))
        return SkypeStatusAway;
    if (word == QLatin1String("INVISIBLE"))
        return SkypeStatusInvisible;
    return SkypeStatusUnknown;
}

std::pair<QString, QString> SkypeService::Private::prefixMessage(const QString &message)
{
    Q_ASSERT_X(!message.isNull(), "SkypeService", "trying to prefix a nil message!");
    const QString prefix = QLatin1Char('#') + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    return {prefix, prefix + QLatin1Char(' ') + message};
}

std::pair<QString, QString> SkypeService::Private::unprefixMessage(const QString &message)
{
    const int space = message.indexOf(QLatin1Char(' '));
    if (!message.startsWith(QLatin1Char('#')) || space < 0)
        return {};
    return {message.left(space), message.mid(space + 1)};
}

void SkypeService::Private::post(const QString &name, const QVariantMap &userInfo)
{
    center.postNotification(name, q, QVariant::fromValue<QObject *>(q), userInfo);
}

void SkypeService::Private::askMyInfos()
{
    // The entry of the handle known so far stays until the client tells the
    // handle again and the placeholder's entry takes its place.
    myScreenName = kSkypeMyScreenNamePlaceholder;
    screenNameToInfosCache.insert(myScreenName, defaultUserInfo(myScreenName));
    if (transport->isSkypeAvailable()) {
        q->enqueueCommand(QStringLiteral("GET CURRENTUSERHANDLE"));
        q->enqueueCommand(QStringLiteral("GET USERSTATUS"));
    }
}

void SkypeService::Private::attachResponse(int code)
{
    if (code == 1) {
        canSendCommandToSkype = true;
        if (const auto reply = transport->sendSkypeCommand(QStringLiteral("GET CONNSTATUS")))
            QTimer::singleShot(0, q, [this, text = *reply] { q->enqueueResponse(text); });
        askMyInfos();
        // Its "USERS" reply starts the queries of every friend.
        if (const auto reply = transport->sendSkypeCommand(QStringLiteral("SEARCH FRIENDS")))
            QTimer::singleShot(0, q, [this, text = *reply] { q->enqueueResponse(text); });
    } else if (code == 0) {
        const bool running = transport->isSkypeRunning();
        platform::log(QStringLiteral("SkypeService,skypeAttachResponse: can't connect to skype! %1")
                          .arg(running ? QStringLiteral("Will retry to connect in 30 seconds...") : QString()));
        if (running)
            QTimer::singleShot(reattachDelay, transport.get(), &SkypeTransport::connectToSkype);
    }
}

void SkypeService::Private::becameAvailable()
{
    transport->connectToSkype();
    screenNameToInfosCache.clear();
    askMyInfos();
}

void SkypeService::Private::becameUnavailable()
{
    transport->disconnectFromSkype();
    canSendCommandToSkype = false;
    screenNameToInfosCache.clear();
    connStatus = 0;
    post(SkypeServiceStatusChangedNotification);
}

void SkypeService::Private::processResponse(const SkypeResponse &response)
{
    if (response.response.isEmpty())
        return;
    // Split at single spaces: runs of spaces in a mood text are kept.
    const QStringList words = response.response.split(QLatin1Char(' '));
    const QString &first = words.first();
    if (first == QLatin1String("CONNSTATUS")) {
        const QString value = words.value(1);
        connStatus = value == QLatin1String("ONLINE")       ? 4
                     : value == QLatin1String("CONNECTING") ? 3
                     : value == QLatin1String("PAUSING")    ? 2
                                                            : 0;
        post(SkypeServiceStatusChangedNotification);
    } else if (first == QLatin1String("CURRENTUSERHANDLE")) {
        const QString handle = words.value(1);
        if (myScreenName != kSkypeMyScreenNamePlaceholder || handle.isEmpty())
            return;
        QVariantMap info = screenNameToInfosCache.take(kSkypeMyScreenNamePlaceholder);
        if (info.isEmpty())
            info = defaultUserInfo(handle);
        info.insert(SkypePersonScreenNameKey, handle);
        screenNameToInfosCache.insert(handle, info);
        myScreenName = handle;
    } else if (first == QLatin1String("USERSTATUS")) {
        auto entry = screenNameToInfosCache.find(myScreenName);
        if (entry == screenNameToInfosCache.end()) {
            platform::log(QStringLiteral("SkypeService: no cached informations for the Me screenName, status dropped"));
            return;
        }
        entry->insert(SkypePersonStatusKey, personStatusForWord(words.value(1)));
        post(SkypeServiceStatusChangedNotification);
    } else if (first == QLatin1String("USER")) {
        processUser(words);
    } else if (first == QLatin1String("USERS")) {
        for (qsizetype i = words.size() - 1; i >= 1; --i) {
            QString name = words.at(i);
            if (name.endsWith(QLatin1Char(',')))
                name.chop(1);
            if (!isSingleWord(name))
                continue;
            for (const char *property : {"HASCALLEQUIPMENT", "IS_VIDEO_CAPABLE", "ONLINESTATUS", "MOOD_TEXT"})
                q->enqueueCommand(QStringLiteral("GET USER %1 %2").arg(name, QLatin1String(property)));
        }
    } else if (first == QLatin1String("CALL")) {
        if (words.size() <= 3 || words.at(2) != QLatin1String("STATUS"))
            return;
        const QString &number = words.at(1);
        const QString &state = words.at(3);
        if (state == QLatin1String("UNPLACED")) {
            const QString alter = response.userInfo.value(QStringLiteral("ALTER")).toString();
            if (!response.message.isEmpty() && !response.responseID.isEmpty() && !alter.isEmpty())
                callNumbersToAlterCommands.insert(number, alter);
        } else if (state == QLatin1String("INPROGRESS")) {
            const QString alter = callNumbersToAlterCommands.take(number);
            if (!alter.isEmpty() && isSingleWord(number))
                q->enqueueCommand(QStringLiteral("ALTER CALL %1 %2").arg(number, alter), true);
        }
    } else if (first == QLatin1String("CHAT")) {
        if (words.size() >= 2 && isSingleWord(words.at(1)))
            q->enqueueCommand(QStringLiteral("OPEN CHAT %1").arg(words.at(1)), true);
    }
}

void SkypeService::Private::processUser(const QStringList &words)
{
    if (words.size() < 3)
        return;
    const QString &name = words.at(1);
    const QString &property = words.at(2);
    const QString value = words.value(3);
    if (!screenNameToInfosCache.contains(name))
        screenNameToInfosCache.insert(name, defaultUserInfo(name));
    QVariantMap &info = screenNameToInfosCache[name];
    if (property == QLatin1String("HASCALLEQUIPMENT") || property == QLatin1String("IS_VIDEO_CAPABLE")) {
        const bool on = value == QLatin1String("TRUE") || value == QLatin1String("True");
        setCapability(name, property == QLatin1String("HASCALLEQUIPMENT") ? SkypeCapabilityAudioConference
                                                                           : SkypeCapabilityVideoConference,
                      on);
    } else if (property == QLatin1String("ONLINESTATUS")) {
        const int status = personStatusForWord(value);
        info.insert(SkypePersonStatusKey, status);
        post(SkypePersonStatusChangedNotification, {{SkypePersonStatusKey, status}, {SkypePersonScreenNameKey, name}});
    } else if (property == QLatin1String("MOOD_TEXT")) {
        const QString mood = words.mid(3).join(QLatin1Char(' '));
        info.insert(SkypePersonStatusMessageKey, mood);
        post(SkypePersonInfoChangedNotification, {{SkypePersonStatusMessageKey, mood}, {SkypePersonScreenNameKey, name}});
    }
}

void SkypeService::Private::setCapability(const QString &screenName, const QString &capability, bool on)
{
    QVariantMap &info = screenNameToInfosCache[screenName];
    QStringList capabilities = info.value(SkypePersonCapabilitiesKey).toStringList();
    if (on && !capabilities.contains(capability))
        capabilities << capability;
    else if (!on)
        capabilities.removeAll(capability);
    info.insert(SkypePersonCapabilitiesKey, capabilities);
    post(SkypePersonInfoChangedNotification,
         {{SkypePersonCapabilitiesKey, capabilities}, {SkypePersonScreenNameKey, screenName}});
}

bool SkypeService::Private::openSkypeUrl(const QString &screenName, const QString &query)
{
    QUrl url;
    url.setScheme(QStringLiteral("skype"));
    url.setPath(screenName);
    url.setQuery(query);
    return QDesktopServices::openUrl(url);
}
