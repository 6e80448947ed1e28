// Reading a Maildir of 20,000 small messages through the mail layer (account
// and mailbox listing, file enumeration, MailMessage parsing) against GMime
// parsing the same files on its own, with a bare directory listing; and
// importing it into a fresh communication store through the e-mail manager
// against GMime reading the files plus raw SQLite inserts of the rows the
// import writes into a copy of an empty communication store. Prints the
// ratios.

#include "WCMKContactSource.h"
#include "WCMKCoreRecord.h"
#include "WCMKEmailManager.h"
#include "WCMKRecordManager.h"
#include "WEMKMailAppWrapper.h"

#include "platform/mail/MailMessage.h"
#include "platform/mail/MailStore.h"
#include "platform/objectstore/ManagedObjectContext.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "StoreRows.h"
#include "TimesReporter.h"

#include <benchmark/benchmark.h>
#include <gmime/gmime.h>

#include <dirent.h>
#include <fcntl.h>

#include <algorithm>
#include <cstdio>

using namespace platform;

namespace {

constexpr int Messages = 20000;

QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    return dir;
}

// ~/Maildir-like account: half the messages in the inbox, half in ".Archive".
QString maildirRoot()
{
    static const QString root = [] {
        const QString r = folder().filePath(QStringLiteral("Maildir"));
        for (const char *box : { "", "/.Archive" }) {
            for (const char *sub : { "/cur", "/new", "/tmp" })
                QDir().mkpath(r + QLatin1String(box) + QLatin1String(sub));
        }
        for (int i = 0; i < Messages; ++i) {
            const QString box = i % 2 ? QStringLiteral("/.Archive") : QString();
            const QString name
                = QStringLiteral("%1/cur/%2.M%3P1.bench:2,S").arg(r + box).arg(1770000000 + i).arg(i);
            QFile f(name);
            if (!f.open(QIODevice::WriteOnly))
                std::abort();
            f.write(QStringLiteral("From: Sender %1 <sender%1@example.org>\r\n"
                                   "To: Alice <alice@example.org>, bob@example.com\r\n"
                                   "Subject: =?UTF-8?Q?Message_n=C2=B0_%1?=\r\n"
                                   "Date: Tue, 03 Mar 2026 10:15:00 +0100\r\n"
                                   "Message-ID: <bench-%1@example.org>\r\n"
                                   "MIME-Version: 1.0\r\n"
                                   "Content-Type: text/plain; charset=utf-8\r\n"
                                   "\r\n"
                                   "Hello,\r\nthis is message %1 of the benchmark.\r\n")
                        .arg(i)
                        .toUtf8());
        }
        return r;
    }();
    return root;
}

void BM_Layer(benchmark::State &state)
{
    const QString root = maildirRoot();
    for (auto _ : state) {
        int parsed = 0;
        const MailStore store({ root });
        for (const MailAccount &account : store.accounts()) {
            for (const Mailbox &mailbox : account.maildirPlusPlusMailboxes()) {
                for (const MessageFile &file : mailbox.messageFiles()) {
                    const MailMessage m = MailMessage::fromFile(file.path);
                    parsed += m.isValid() && !m.senderAddress().isEmpty();
                }
            }
        }
        if (parsed != Messages)
            state.SkipWithError("not every message was parsed");
        benchmark::DoNotOptimize(parsed);
    }
    state.counters["messages/s"]
        = benchmark::Counter(double(Messages), benchmark::Counter::kIsIterationInvariantRate);
}

// The user's contacts: only a "me" card, so that the import tells sent from received mail.
class BenchContacts : public WCMKContactSource
{
public:
    QString meUniqueId() const override { return QStringLiteral("ME"); }
    QStringList personUniqueIds() const override { return { QStringLiteral("ME") }; }
    bool hasPerson(const QString &id) const override { return id == QLatin1String("ME"); }
    QStringList emailAddresses(const QString &id) const override
    {
        return id == QLatin1String("ME") ? QStringList { QStringLiteral("alice@example.org") }
                                         : QStringList();
    }
    QString displayName(const QString &) const override { return QStringLiteral("Alice"); }
    QStringList uniqueIdsWithInstantAddress(const QString &, const QString &) const override { return {}; }
    QStringList changeNotificationNames() const override { return {}; }
};

// Both mailboxes imported into a new communication store by the e-mail
// manager: parsing, person and mailbox rows, one save per mailbox.
void BM_EmailManagerImport(benchmark::State &state)
{
    const QString root = maildirRoot();
    int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString store = folder().filePath(QStringLiteral("Communications%1").arg(run));
        const QString prefs = folder().filePath(QStringLiteral("prefs%1.plist").arg(run++));
        WCMKEmailManager::setSharedInstance(nullptr);
        WCMKRecordManager::setSharedInstance(std::make_unique<WCMKRecordManager>(store));
        state.ResumeTiming();

        WCMKEmailManager manager(std::make_unique<WEMKMailAppWrapper>(MailStore({ root })), prefs);
        const bool imported
            = manager.storeAllObjectsOfMailBoxAtPathes({ root, root + QStringLiteral("/.Archive") });
        const int count = WCMKRecordManager::sharedInstance()->managedObjectContext()->countForFetchRequest(
            platform::FetchRequest(QStringLiteral("Email")));
        if (!imported || count != Messages)
            state.SkipWithError("not every message was imported");
    }
    state.counters["messages/s"]
        = benchmark::Counter(double(Messages), benchmark::Counter::kIsIterationInvariantRate);
}

// GMime over the Maildir's messages, inbox then archive, each folder's
// names read by one listing (sorted when `sorted`, as the import stores
// them): a file stream per message, the parsed message and the header values
// the layer reads; each(message) sees every message parsed. Answers how many
// had a sender.
template<class Each>
int readWithGMime(const QByteArray &root, bool sorted, Each &&each)
{
    int parsed = 0;
    for (const char *box : { "/cur", "/.Archive/cur" }) {
        const QByteArray folderPath = root + box;
        QByteArrayList names;
        DIR *dir = opendir(folderPath.constData());
        while (const dirent *entry = readdir(dir)) {
            if (entry->d_name[0] != '.')
                names.append(QByteArray(entry->d_name));
        }
        closedir(dir);
        if (sorted)
            std::sort(names.begin(), names.end());
        for (const QByteArray &name : std::as_const(names)) {
            const QByteArray path = folderPath + '/' + name;
            GMimeStream *stream = g_mime_stream_fs_open(path.constData(), O_RDONLY, 0, nullptr);
            GMimeParser *parser = g_mime_parser_new_with_stream(stream);
            GMimeMessage *message = g_mime_parser_construct_message(parser, nullptr);
            if (message) {
                benchmark::DoNotOptimize(g_mime_message_get_subject(message));
                benchmark::DoNotOptimize(g_mime_message_get_date(message));
                benchmark::DoNotOptimize(g_mime_message_get_message_id(message));
                benchmark::DoNotOptimize(g_mime_message_get_to(message));
                InternetAddressList *from = g_mime_message_get_from(message);
                GMimeObject *body = g_mime_message_get_mime_part(message);
                if (GMIME_IS_TEXT_PART(body)) {
                    char *text = g_mime_text_part_get_text(GMIME_TEXT_PART(body));
                    benchmark::DoNotOptimize(text);
                    g_free(text);
                }
                parsed += internet_address_list_length(from) > 0;
                each(message);
                g_object_unref(message);
            }
            g_object_unref(parser);
            g_object_unref(stream);
        }
    }
    return parsed;
}

// The same files with GMime alone.
void BM_GMimeAlone(benchmark::State &state)
{
    const QByteArray root = QFile::encodeName(maildirRoot());
    for (auto _ : state) {
        const int parsed = readWithGMime(root, false, [](GMimeMessage *) {});
        if (parsed != Messages)
            state.SkipWithError("not every message was parsed");
        benchmark::DoNotOptimize(parsed);
    }
    state.counters["messages/s"]
        = benchmark::Counter(double(Messages), benchmark::Counter::kIsIterationInvariantRate);
}

// What the floor's reader keeps of a message for the store: the text fields
// its rows may hold.
QStringList storedFields(GMimeMessage *message)
{
    QStringList fields;
    fields << QString::fromUtf8(g_mime_message_get_subject(message))
           << QString::fromUtf8(g_mime_message_get_message_id(message));
    InternetAddressList *from = g_mime_message_get_from(message);
    if (internet_address_list_length(from) > 0) {
        InternetAddress *sender = internet_address_list_get_address(from, 0);
        if (INTERNET_ADDRESS_IS_MAILBOX(sender))
            fields << QString::fromUtf8(internet_address_mailbox_get_addr(INTERNET_ADDRESS_MAILBOX(sender)));
    }
    return fields;
}

// A communication store made in `folder` by the program, with the Maildir at
// root imported into it by the e-mail manager when imports is true, and
// closed. Answers the store file.
std::optional<QString> makeStore(const QString &folder, const QString &root, bool imports)
{
    WCMKEmailManager::setSharedInstance(nullptr);
    WCMKRecordManager::setSharedInstance(std::make_unique<WCMKRecordManager>(folder));
    bool imported = true;
    if (imports) {
        WCMKEmailManager manager(
            std::make_unique<WEMKMailAppWrapper>(MailStore({ root })), folder + QStringLiteral(".plist"));
        imported = manager.storeAllObjectsOfMailBoxAtPathes({ root, root + QStringLiteral("/.Archive") });
    }
    WCMKEmailManager::setSharedInstance(nullptr);
    WCMKRecordManager::setSharedInstance(nullptr);
    return imported ? std::optional(folder + QStringLiteral("/Communications.coredata")) : std::nullopt;
}

// The stores the rows are learnt from are made by a run of this program of
// its own (see main), so that the heap the learning import leaves behind
// slows none of the timed runs here.
constexpr const char *LearnOption = "--learn-stores";

// The rows the e-mail manager's import of the Maildir writes (e-mails,
// persons, mailboxes and the links between them), learnt once from a store
// it imported into (see StoreRows).
const std::optional<StoreRows> &importRows()
{
    static const std::optional<StoreRows> rows = [] {
        const QString empty = folder().filePath(QStringLiteral("LearnEmpty"));
        const QString imported = folder().filePath(QStringLiteral("LearnImported"));
        QList<QStringList> lines;
        readWithGMime(QFile::encodeName(maildirRoot()), true,
            [&lines](GMimeMessage *message) { lines.append(storedFields(message)); });
        return StoreRows::learnFromRun({ QString::fromLatin1(LearnOption), maildirRoot(), empty, imported },
            empty + QStringLiteral("/Communications.coredata"), imported + QStringLiteral("/Communications.coredata"),
            lines);
    }();
    return rows;
}

// The floor of the import: GMime reads the messages in the order the import
// stores them, then the rows the import writes are inserted raw into a copy
// of an empty communication store made before the clock runs.
void BM_GMimeAndSqlite(benchmark::State &state)
{
    const std::optional<StoreRows> &rows = importRows();
    if (!rows) {
        state.SkipWithError("the rows of an import could not be learnt");
        return;
    }
    const QByteArray root = QFile::encodeName(maildirRoot());
    int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString store = folder().filePath(QStringLiteral("floor%1.store").arg(run++));
        const bool prepared = rows->prepareFile(store);
        state.ResumeTiming();
        QList<QStringList> lines;
        lines.reserve(Messages);
        const int parsed = readWithGMime(
            root, true, [&lines](GMimeMessage *message) { lines.append(storedFields(message)); });
        if (parsed != Messages || !prepared || !rows->insert(store, lines))
            state.SkipWithError("the floor did not read and write every message");
    }
    state.counters["messages/s"]
        = benchmark::Counter(double(Messages), benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK(BM_Layer)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_EmailManagerImport)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_GMimeAlone)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_GMimeAndSqlite)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    // The store, defaults and preferences of the run live in its own folder.
    const QByteArray home = QFile::encodeName(folder().filePath(QStringLiteral("home")));
    for (const char *var : { "HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME" })
        setenv(var, home.constData(), 1);
    QCoreApplication app(argc, argv);
    WCMKContactSource::setShared(std::make_unique<BenchContacts>());
    WCMKCoreRecord::setMetadataDirectoryPath(folder().filePath(QStringLiteral("meta")));
    g_mime_init();
    if (argc == 5 && qstrcmp(argv[1], LearnOption) == 0) {
        // A learning run: an empty store, and one the Maildir argv[2] was imported into.
        const bool made = makeStore(QString::fromLocal8Bit(argv[3]), {}, false)
            && makeStore(QString::fromLocal8Bit(argv[4]), QString::fromLocal8Bit(argv[2]), true);
        WCMKContactSource::setShared(nullptr);
        return made ? 0 : 1;
    }
    benchmark::Initialize(&argc, argv);
    maildirRoot(); // generated once, outside the timings
    importRows(); // learnt once, outside the timings
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    double layer = 0, manager = 0, alone = 0, floor = 0;
    for (const auto &[name, time] : reporter.times) {
        if (name.rfind("BM_Layer", 0) == 0)
            layer = time;
        else if (name.rfind("BM_EmailManagerImport", 0) == 0)
            manager = time;
        else if (name.rfind("BM_GMimeAlone", 0) == 0)
            alone = time;
        else if (name.rfind("BM_GMimeAndSqlite", 0) == 0)
            floor = time;
    }
    if (layer > 0 && alone > 0)
        std::printf("%d messages: mail layer / GMime alone = %.2fx\n", Messages, layer / alone);
    if (manager > 0 && floor > 0)
        std::printf("%d messages: e-mail manager import / GMime and raw SQLite = %.2fx\n", Messages,
            manager / floor);
    WCMKEmailManager::setSharedInstance(nullptr);
    WCMKRecordManager::setSharedInstance(nullptr);
    WCMKContactSource::setShared(nullptr);
    return 0;
}
