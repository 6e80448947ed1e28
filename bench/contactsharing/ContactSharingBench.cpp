// Sharing 10,000 contacts: the owner builds the snapshot of its book,
// archives it, sends it over loopback, and the client decodes it into the
// owner's record. The floor is archiving the same snapshot and decoding it
// in one thread, with no network. Prints ours/floor at the end (aim: 1.5x).
//
// The table half: the shared contacts table sorted by name both ways and
// searched for a word, over the same snapshot, beside a bare QTableView on
// a QSortFilterProxyModel of the same rows doing the same. Prints
// ours/bare (aim: 2x).

#include "WABRDVContactTable.h"
#include "WABRDVContactTableModel.h"
#include "WABRDVController.h"
#include "WABRDVDefaults.h"

#include "WABContactTableView.h"

#include "WCKAddressBook.h"
#include "WCKPerson.h"
#include "WCKRemoteAddressBook.h"

#include "platform/addressbook/ABAddressBook.h"
#include "platform/addressbook/ABGlobals.h"
#include "platform/foundation/UserDefaults.h"

#include "TimesReporter.h"

#include <QApplication>
#include <QHeaderView>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTableView>
#include <QHostAddress>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

const int kContacts = qEnvironmentVariableIsSet("SHARING_BENCH_COUNT") ? qEnvironmentVariableIntValue("SHARING_BENCH_COUNT") : 10000;

quint16 freePort(const QString &address)
{
    QTcpServer probe;
    return probe.listen(QHostAddress(address), 0) ? probe.serverPort() : 0;
}

struct Copies
{
    QTemporaryDir dir;
    std::unique_ptr<platform::ABAddressBook> book;
    std::unique_ptr<WCKCoreDataAddressBook> store;
    std::unique_ptr<WABRDVController> owner;
    std::unique_ptr<WABRDVController> client;

    Copies()
    {
        WCKPerson::loadDefaultProperties();
        book = std::make_unique<platform::ABAddressBook>(dir.filePath(QStringLiteral("AddressBook.sqlite")));
        store = std::make_unique<WCKCoreDataAddressBook>(book.get());
        for (int i = 0; i < kContacts; ++i) {
            const WCKPersonPtr made = WCKPerson::create();
            store->addRecord(made);
            const WCKRecordPtr person = store->recordForUniqueId(made->uniqueId());
            person->setValueForProperty(QStringLiteral("First%1").arg(i), platform::kABFirstNameProperty);
            person->setValueForProperty(QStringLiteral("Last%1").arg(i % 997), platform::kABLastNameProperty);
            person->setValueForProperty(QStringLiteral("Company %1").arg(i % 50), platform::kABOrganizationProperty);
        }
        store->save();
        auto &d = platform::UserDefaults::standardUserDefaults();
        d.setBool(false, WABRDVDefaults::sharing.firstSharing);
        d.setBool(false, WABRDVDefaults::sharing.requirePassword);
        d.setInteger(0, WABRDVDefaults::sharing.shareAllIndex);
        d.setObject(QStringLiteral("Bench"), WABRDVDefaults::sharing.serverSharedName);
        owner = makeCopy(QStringLiteral("127.0.0.2"), QStringLiteral("bench-owner"));
        client = makeCopy(QStringLiteral("127.0.0.3"), QStringLiteral("bench-client"));
        owner->observeAddressBook(store.get());
        owner->startSharingServer();
        client->startSharingBrowser();
        client->sharingPeer()->connectToPeerAtAddress(QStringLiteral("127.0.0.2"), quint16(owner->sharingPeer()->listeningPortNumber()));
        if (!QTest::qWaitFor([&] { return client->pluginContactNode() != nullptr; }, 20000))
            std::fprintf(stderr, "the copies did not connect\n");
    }

    static std::unique_ptr<WABRDVController> makeCopy(const QString &address, const QString &id)
    {
        auto controller = std::make_unique<WABRDVController>(id);
        controller->sharingPeer()->setBindAddress(QHostAddress(address));
        controller->sharingPeer()->setPeerPortNumber(freePort(address));
        controller->sharingPeer()->setPingInterval(0);
        return controller;
    }
};

Copies &copies()
{
    static Copies *instance = new Copies;
    return *instance;
}

void BM_SnapshotOverLoopback(benchmark::State &state)
{
    Copies &c = copies();
    for (auto _ : state) {
        const WABRDVPeerMetadataPtr record = rdvMetadata(c.client->sharingPeer()->peerMetadatasForUniqueId(QStringLiteral("bench-owner")));
        if (!record) {
            state.SkipWithError("the copies did not connect");
            break;
        }
        record->setRemoteAddressBook(nullptr, nullptr);
        c.client->pluginNodeSelectionDidChange(c.client->pluginContactNode());
        if (!QTest::qWaitFor([&] { return record->remoteAddressBook() != nullptr; }, 600000)) {
            state.SkipWithError("no snapshot came");
            break;
        }
        benchmark::DoNotOptimize(record->remoteAddressBook()->people().size());
    }
}

void BM_ArchiveAndDecodeAlone(benchmark::State &state)
{
    Copies &c = copies();
    for (auto _ : state) {
        const auto snapshot = c.store->remoteCopy();
        const QByteArray data = snapshot->archivedData(true);
        const auto decoded = WCKRemoteAddressBook::fromArchivedData(data);
        benchmark::DoNotOptimize(decoded->people().size());
    }
}

// The rows both tables show.
const QList<WCKPersonPtr> &snapshotPeople()
{
    static const QList<WCKPersonPtr> people = [] {
        const auto snapshot = copies().store->remoteCopy();
        return snapshot->people();
    }();
    return people;
}

void BM_SharedTableSortAndSearch(benchmark::State &state)
{
    QList<WCKPersonPtr> people = snapshotPeople();
    WABRDVContactTableModel model;
    WABContactTableView view;
    view.setModel(&model);
    view.resize(800, 600);
    view.show();
    // Kept for the shown peer, as the browser keeps it.
    WABRDVContactTable::SearchTexts texts;
    for (auto _ : state) {
        for (int order : {1, -1}) {
            WABRDVContactTable::sortContacts(people, {QStringLiteral("displayName"), order}, nullptr);
            model.setContacts(people, nullptr);
            view.viewport()->repaint();
        }
        const QList<WCKPersonPtr> found = WABRDVContactTable::search(people, people, QStringLiteral("first12"), QString(), true, false, nullptr, &texts);
        model.setContacts(found, nullptr);
        view.viewport()->repaint();
        model.setContacts(people, nullptr);
        view.viewport()->repaint();
        benchmark::DoNotOptimize(found.size());
    }
}

void BM_BareTableSortAndSearch(benchmark::State &state)
{
    QStandardItemModel rows;
    for (const WCKPersonPtr &person : snapshotPeople())
        rows.appendRow({new QStandardItem(), new QStandardItem(person->displayFullName()),
            new QStandardItem(person->valueForProperty(platform::kABOrganizationProperty).toString()), new QStandardItem(),
            new QStandardItem()});
    QSortFilterProxyModel proxy;
    proxy.setSourceModel(&rows);
    proxy.setFilterKeyColumn(-1);
    proxy.setFilterCaseSensitivity(Qt::CaseInsensitive);
    QTableView view;
    view.setModel(&proxy);
    view.resize(800, 600);
    view.show();
    for (auto _ : state) {
        for (Qt::SortOrder order : {Qt::DescendingOrder, Qt::AscendingOrder}) {
            proxy.sort(1, order);
            view.viewport()->repaint();
        }
        proxy.setFilterFixedString(QStringLiteral("first12"));
        view.viewport()->repaint();
        benchmark::DoNotOptimize(proxy.rowCount());
        proxy.setFilterFixedString(QString());
        view.viewport()->repaint();
    }
}

} // namespace

BENCHMARK(BM_SharedTableSortAndSearch)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BareTableSortAndSearch)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SnapshotOverLoopback)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ArchiveAndDecodeAlone)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    copies();
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    double ours = 0, floor = 0, table = 0, bare = 0;
    for (const auto &[name, time] : reporter.times) {
        if (name.rfind("BM_SnapshotOverLoopback", 0) == 0)
            ours = time;
        else if (name.rfind("BM_ArchiveAndDecodeAlone", 0) == 0)
            floor = time;
        else if (name.rfind("BM_SharedTableSortAndSearch", 0) == 0)
            table = time;
        else if (name.rfind("BM_BareTableSortAndSearch", 0) == 0)
            bare = time;
    }
    if (floor > 0)
        std::printf("snapshot over loopback / archive and decode alone: %.2fx (%d contacts)\n", ours / floor, kContacts);
    if (bare > 0)
        std::printf("shared table sorted and searched / bare QTableView: %.2fx (%d contacts)\n", table / bare, kContacts);
    std::fflush(stdout);
    return 0;
}
