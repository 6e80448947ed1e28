#pragma once

// Shared pieces of the engine tests: settings that point every service at a
// test server, contacts in the test's address book, and a recorder of the
// engines' notifications.

#include "CarteplanController.h"
#include "MapTestServer.h"

#include "platform/addressbook/ABAddressBook.h"
#include "platform/addressbook/ABGlobals.h"
#include "platform/addressbook/ABMultiValue.h"
#include "platform/foundation/NotificationCenter.h"

#include <QObject>
#include <QTemporaryDir>
#include <QUuid>

namespace maptest {

using namespace platform;

inline MapServiceSettings settingsFor(const QUrl &server)
{
    MapServiceSettings settings;
    settings.googleGeocoder = server;
    settings.ukGeocoder = server;
    settings.yahooGeocoder = server;
    settings.pageServer = server;
    settings.tileServer = server.toString() + QStringLiteral("/tiles/{z}/{x}/{y}.png");
    settings.geocodingKey = QStringLiteral("SECRETKEY_abc123");
    settings.applicationId = QStringLiteral("APPID_xyz789");
    settings.timeoutMilliseconds = 2000;
    settings.sizeLimit = 64 * 1024;
    return settings;
}

inline QVariantMap address(const QString &street, const QString &city, const QString &zip = QString(),
                           const QString &country = QString(), const QString &code = QString())
{
    QVariantMap map{{kABAddressStreetKey, street}, {kABAddressCityKey, city}};
    if (!zip.isNull())
        map.insert(kABAddressZIPKey, zip);
    if (!country.isNull())
        map.insert(kABAddressCountryKey, country);
    if (!code.isNull())
        map.insert(kABAddressCountryCodeKey, code);
    return map;
}

// A contact with these addresses, added to the test's book.
inline platform::ABPersonPtr addContact(const QString &first, const QString &last, const QList<QVariantMap> &addresses)
{
    const QString uid = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() + QStringLiteral(":ABPerson");
    platform::ABPersonPtr person = platform::ABPerson::createWithUniqueId(uid);
    person->setValueForProperty(first, kABFirstNameProperty);
    person->setValueForProperty(last, kABLastNameProperty);
    QStringList ids, labels;
    QVariantList values;
    for (int i = 0; i < addresses.size(); ++i) {
        ids << QStringLiteral("A%1").arg(i);
        labels << kABHomeLabel;
        values << addresses.at(i);
    }
    person->setValueForProperty(platform::ABMultiValue::fromParts(ids, labels, values, ids.value(0))->toVariant(),
                                kABAddressProperty);
    platform::ABAddressBook::sharedAddressBook()->addRecord(person);
    return person;
}

// The notifications an engine posts, in order.
class NotificationRecorder : public QObject
{
public:
    struct Posted
    {
        QString name;
        QVariantMap userInfo;
    };
    explicit NotificationRecorder(const QObject *engine)
    {
        for (const QString &name : {MapNotification::mainMapFound, MapNotification::mapPluginError})
            platform::NotificationCenter::defaultCenter().addObserver(
                this, name, engine, [this](const platform::Notification &n) { posted.append({n.name, n.userInfo}); });
    }
    ~NotificationRecorder() override { platform::NotificationCenter::defaultCenter().removeObserver(this); }
    QList<Posted> posted;
};

// An engine over a cache file of its own, talking to a test server.
template<typename Engine>
struct EngineOnServer
{
    QTemporaryDir folder;
    MapTestServer server;
    Engine engine;
    explicit EngineOnServer(MapTestServer::Handler handler) : server(std::move(handler))
    {
        engine.setCachePath(folder.filePath(QStringLiteral("coordinates.data")));
        engine.setServiceSettings(settingsFor(server.url()));
    }
};

} // namespace maptest
