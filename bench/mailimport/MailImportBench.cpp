// Reading a Maildir of 20,000 small messages through the mail layer (account
// and mailbox listing, file enumeration, MailMessage parsing), and importing
// it into a fresh communication store through the e-mail manager, against
// GMime parsing the same files on its own, with a bare directory listing.
// Prints the ratios.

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

#include "TimesReporter.h"

#include <benchmark/benchmark.h>
#include <gmime/gmime.h>

#include <dirent.h>
#include <fcntl.h>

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

// The same files with GMime alone: a directory listing, a file stream per
// message, the parsed message and the header values the layer reads.
void BM_GMimeAlone(benchmark::State &state)
{
    const QByteArray root = QFile::encodeName(maildirRoot());
    for (auto _ : state) {
        int parsed = 0;
        for (const char *box : { "/cur", "/.Archive/cur" }) {
            const QByteArray folderPath = root + box;
            DIR *dir = opendir(folderPath.constData());
            while (const dirent *entry = readdir(dir)) {
                if (entry->d_name[0] == '.')
                    continue;
                const QByteArray path = folderPath + '/' + entry->d_name;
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
                    g_object_unref(message);
                }
                g_object_unref(parser);
                g_object_unref(stream);
            }
            closedir(dir);
        }
        if (parsed != Messages)
            state.SkipWithError("not every message was parsed");
        benchmark::DoNotOptimize(parsed);
    }
    state.counters["messages/s"]
        = benchmark::Counter(double(Messages), benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK(BM_Layer)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_EmailManagerImport)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_GMimeAlone)->Unit(benchmark::kMillisecond)->Iterations(3);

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
    benchmark::Initialize(&argc, argv);
    maildirRoot(); // generated once, outside the timings
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    double layer = 0, manager = 0, alone = 0;
    for (const auto &[name, time] : reporter.times) {
        if (name.rfind("BM_Layer", 0) == 0)
            layer = time;
        else if (name.rfind("BM_EmailManagerImport", 0) == 0)
            manager = time;
        else if (name.rfind("BM_GMimeAlone", 0) == 0)
            alone = time;
    }
    if (layer > 0 && alone > 0)
        std::printf("%d messages: mail layer / GMime alone = %.2fx\n", Messages, layer / alone);
    if (manager > 0 && alone > 0)
        std::printf("%d messages: e-mail manager import / GMime alone = %.2fx\n", Messages, manager / alone);
    WCMKEmailManager::setSharedInstance(nullptr);
    WCMKRecordManager::setSharedInstance(nullptr);
    WCMKContactSource::setShared(nullptr);
    return 0;
}
