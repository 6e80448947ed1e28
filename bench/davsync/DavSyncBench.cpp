// The first sync of a 10,000-event calendar and a 5,000-card address book
// from a real Radicale, beside a floor that sends the same sync-collection and
// multiget requests, parses each body with bare libical or the vCard reader
// and inserts one row per item with raw SQLite in one transaction. Prints the
// wall-clock times and their ratio (scripts/bench takes the median of runs).

#include "WABCategoryController.h"
#include "WABDavSyncEngine.h"

#include "WBRKEventManager.h"
#include "WBRKTodoManager.h"

#include "WDVKCollectionClient.h"
#include "WDVKSession.h"

#include "WexaDavKit/tests/RadicaleServer.h"

#include "platform/addressbook/ABAddressBook.h"
#include "platform/addressbook/ABVCard.h"
#include "platform/foundation/UserDefaults.h"

#include <QApplication>
#include <QElapsedTimer>

#include <libical/ical.h>
#include <sqlite3.h>

#include <cstdio>

namespace {

constexpr int kEvents = 10000;
constexpr int kCards = 5000;

QByteArray eventBody(int i)
{
    const QByteArray n = QByteArray::number(i);
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Bench//EN\r\nBEGIN:VEVENT\r\nUID:event-" + n
        + "\r\nDTSTAMP:20261201T120000Z\r\nDTSTART:20261214T090000Z\r\nDTEND:20261214T100000Z\r\nSUMMARY:Meeting "
        + n + "\r\nLOCATION:Room 4\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
}

QByteArray cardBody(int i)
{
    const QByteArray n = QByteArray::number(i);
    return "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:card-" + n + "\r\nFN:Person " + n + "\r\nN:" + n
        + ";Person;;;\r\nEMAIL;TYPE=INTERNET:p" + n + "@example.org\r\nTEL;TYPE=CELL:+1555" + n + "\r\nEND:VCARD\r\n";
}

// Writes the items straight into the server's storage.
bool fill(RadicaleServer &radicale, const QString &path, int count, QByteArray (*body)(int), const char *suffix)
{
    const QString folder = radicale.storageFolder() + QStringLiteral("/collection-root") + path;
    for (int i = 0; i < count; ++i) {
        QFile file(folder + QStringLiteral("%1%2").arg(i).arg(QLatin1String(suffix)));
        if (!file.open(QIODevice::WriteOnly))
            return false;
        file.write(body(i));
    }
    return true;
}

template<class Done>
bool waitFor(Done done)
{
    return QTest::qWaitFor(done, 30 * 60 * 1000);
}

double ours(const std::shared_ptr<WDVKSession> &session, const QString &folder)
{
    platform::UserDefaults defaults(QStringLiteral("davsync.bench"), folder);
    WABCategoryController::Options options;
    options.storePath = folder + QStringLiteral("/Categories.coredata");
    options.labelFolder = folder;
    options.defaults = &defaults;
    const auto categories = WABCategoryController::open(options);
    WBRKEventManager events(folder + QStringLiteral("/Events.coredata"), WBRKDayWindows::noExpansion());
    WBRKTodoManager tasks(folder + QStringLiteral("/Tasks.coredata"), WBRKOccurrenceWindows::none());
    platform::ABAddressBook book(folder + QStringLiteral("/AddressBook.sqlite"));
    const WABDavLocalStores stores { &events, &tasks, &book, categories.get() };
    QElapsedTimer clock;
    clock.start();
    for (const auto &[path, kind] : { std::pair(QStringLiteral("/ann/work/"), WABDavCollection::Kind::Events),
                                      std::pair(QStringLiteral("/ann/people/"), WABDavCollection::Kind::Contacts) }) {
        WABDavSyncEngine engine(session, { path, kind, QStringLiteral("Bench"), QColor() }, stores,
                                folder + QStringLiteral("/DavSync.sqlite"));
        bool ended = false;
        WABDavSyncError failure;
        QObject::connect(&engine, &WABDavSyncEngine::finished,
                         [&](const WABDavSyncSummary &, const WABDavSyncError &error) { ended = true; failure = error; });
        engine.start();
        if (!waitFor([&] { return ended; }) || failure) {
            std::fprintf(stderr, "sync failed: %s\n", qPrintable(failure.detail));
            return -1;
        }
    }
    return clock.elapsed();
}

// The floor's time, or -1 when a request failed (a listing that timed out
// while the server filled its cache).
double floorTime(const std::shared_ptr<WDVKSession> &session, const QString &folder)
{
    sqlite3 *db = nullptr;
    sqlite3_open((folder + QStringLiteral("/floor.sqlite")).toUtf8().constData(), &db);
    sqlite3_exec(db, "CREATE TABLE items(uid TEXT, summary TEXT, etag TEXT, body BLOB)", nullptr, nullptr, nullptr);
    WDVKCollectionClient client(session);
    bool failed = false;
    QElapsedTimer clock;
    clock.start();
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt *insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO items VALUES(?, ?, ?, ?)", -1, &insert, nullptr);
    for (const auto &[path, collectionKind] : { std::pair(QStringLiteral("/ann/work/"), WDVKCollectionClient::Kind::Calendar),
                                      std::pair(QStringLiteral("/ann/people/"), WDVKCollectionClient::Kind::AddressBook) }) {
        const WDVKCollectionClient::Kind kind = collectionKind;
        bool listed = false;
        QStringList hrefs;
        client.syncCollection(path, QString(), [&](WDVKCollectionClient::Changes changes, const WDVKError &error) {
            failed = failed || error;
            for (const auto &member : std::as_const(changes.changed))
                hrefs.append(member.href);
            listed = true;
        });
        waitFor([&] { return listed; });
        while (!hrefs.isEmpty()) {
            const QStringList batch = hrefs.mid(0, WDVKCollectionClient::kMultigetBatch);
            hrefs.remove(0, batch.size());
            bool fetched = false;
            client.multiget(path, kind, batch, [&](QList<WDVKCollectionClient::Member> members, const WDVKError &error) {
                failed = failed || error;
                for (const auto &member : std::as_const(members)) {
                    QByteArray uid, summary;
                    if (kind == WDVKCollectionClient::Kind::Calendar) {
                        icalcomponent *calendar = icalparser_parse_string(member.data.constData());
                        icalcomponent *event = calendar ? icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT) : nullptr;
                        if (event) {
                            uid = icalcomponent_get_uid(event);
                            summary = icalcomponent_get_summary(event);
                        }
                        if (calendar)
                            icalcomponent_free(calendar);
                    } else {
                        const auto people = platform::ABVCard::parse(member.data);
                        if (!people.isEmpty())
                            summary = people.first()->valueForProperty(QStringLiteral("First")).toString().toUtf8();
                    }
                    sqlite3_bind_text(insert, 1, uid.constData(), int(uid.size()), SQLITE_TRANSIENT);
                    sqlite3_bind_text(insert, 2, summary.constData(), int(summary.size()), SQLITE_TRANSIENT);
                    const QByteArray etag = member.etag.toUtf8();
                    sqlite3_bind_text(insert, 3, etag.constData(), int(etag.size()), SQLITE_TRANSIENT);
                    sqlite3_bind_blob(insert, 4, member.data.constData(), int(member.data.size()), SQLITE_TRANSIENT);
                    sqlite3_step(insert);
                    sqlite3_reset(insert);
                }
                fetched = true;
            });
            waitFor([&] { return fetched; });
        }
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    const double elapsed = clock.elapsed();
    sqlite3_close(db);
    return failed ? -1 : elapsed;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    RadicaleServer radicale;
    if (const QString failure = radicale.start(); !failure.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(failure));
        return 1;
    }
    if (radicale.makeCalendar(QStringLiteral("/ann/work/"), "Work").status != 201
        || radicale.makeAddressBook(QStringLiteral("/ann/people/"), "People").status != 201
        || !fill(radicale, QStringLiteral("/ann/work/"), kEvents, eventBody, ".ics")
        || !fill(radicale, QStringLiteral("/ann/people/"), kCards, cardBody, ".vcf"))
        return 1;
    const auto session = WDVKSession::initWithHostURL(radicale.url(), QStringLiteral("ann"), QStringLiteral("secret"));
    // Warm the server's own cache of the items, for both runs alike. On a busy
    // machine the first listing can outlast the client's timeout while the
    // server reads every item; the server keeps what it read, and the warming
    // goes again until a whole pass succeeds, so that the floor never pays
    // for filling the cache.
    QTemporaryDir warmDir, floorDir, oursDir;
    for (int pass = 0; pass < 3 && floorTime(session, warmDir.path()) < 0; ++pass) { }
    const double floor = floorTime(session, floorDir.path());
    if (floor < 0) {
        std::fprintf(stderr, "floor failed\n");
        return 1;
    }
    const double mine = ours(session, oursDir.path());
    if (mine < 0)
        return 1;
    std::printf("floor (multiget, libical / vCard reader, raw SQLite): %.0f ms\n", floor);
    std::printf("first sync of %d events and %d contacts: %.0f ms\n", kEvents, kCards, mine);
    std::printf("first sync / floor = %.2f\n", mine / floor);
    return 0;
}
