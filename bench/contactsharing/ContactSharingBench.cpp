// Sharing 10,000 contacts: the owner builds the snapshot of its book,
// archives it, sends it over loopback, and the client decodes it into the
// owner's record. The floor is archiving the same snapshot and decoding it
// in one thread, with no network. Prints ours/floor at the end (aim: 1.5x).

#include "WABRDVController.h"
#include "WABRDVDefaults.h"

#include "WCKAddressBook.h"
#include "WCKPerson.h"
#include "WCKRemoteAddressBook.h"

#include "platform/addressbook/ABAddressBook.h"
#include "platform/addressbook/ABGlobals.h"
#include "platform/foundation/UserDefaults.h"

#include "TimesReporter.h"

#include <QApplication>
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
        d.setBool(false, WABRDVDefaults::firstSharing);
        d.setBool(false, WABRDVDefaults::requireSharingPassword);
        d.setInteger(0, WABRDVDefaults::shareAllIndex);
        d.setObject(QStringLiteral("Bench"), WABRDVDefaults::serverSharedName);
        owner = makeCopy(QStringLiteral("127.0.0.2"), QStringLiteral("bench-owner"));
        client = makeCopy(QStringLiteral("127.0.0.3"), QStringLiteral("bench-client"));
        owner->observeAddressBook(store.get());
        owner->startSharingServer();
        client->startSharingBrowser();
        client->sharingPeer()->connectToPeerAtAddress(QStringLiteral("127.0.0.2"), quint16(owner->sharingPeer()->peerPortNumber()));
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

} // namespace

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
    double ours = 0, floor = 0;
    for (const auto &[name, time] : reporter.times) {
        if (name.rfind("BM_SnapshotOverLoopback", 0) == 0)
            ours = time;
        else if (name.rfind("BM_ArchiveAndDecodeAlone", 0) == 0)
            floor = time;
    }
    if (floor > 0)
        std::printf("snapshot over loopback / archive and decode alone: %.2fx (%d contacts)\n", ours / floor, kContacts);
    std::fflush(stdout);
    return 0;
}
