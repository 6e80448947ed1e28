// The communication center over 10,000 calls of 1,000 people: "All
// Communications" with the "All" row (the records fetched, arranged, listed
// newest first), then a two-word search over them; beside a bare
// QSortFilterProxyModel over the same texts. Prints ours/floor at the end.

#include "WABComCenterController.h"
#include "WABComCenterResult.h"
#include "WABComCenterResultsModel.h"
#include "WABComPluginController.h"

#include "WCMKContactSource.h"
#include "WCMKCoreCall.h"
#include "WCMKCorePerson.h"
#include "WCMKRecordManager.h"

#include "TimesReporter.h"

#include "platform/objectstore/ManagedObjectContext.h"

#include <QApplication>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

constexpr int kPeople = 1000;
constexpr int kRecords = 10000;
const char *const kWords[] = {"invoice", "meeting", "roof", "quote", "reminder", "delivery", "paris", "lyon"};

class BenchContacts : public WCMKContactSource
{
public:
    QString meUniqueId() const override { return {}; }
    QStringList personUniqueIds() const override
    {
        QStringList ids;
        for (int i = 0; i < kPeople; ++i)
            ids << QStringLiteral("P%1:ABPerson").arg(i);
        return ids;
    }
    bool hasPerson(const QString &) const override { return true; }
    QStringList emailAddresses(const QString &id) const override { return {id.toLower() + QStringLiteral("@example.org")}; }
    QString displayName(const QString &id) const override { return QStringLiteral("Person ") + id; }
    QStringList uniqueIdsWithInstantAddress(const QString &, const QString &) const override { return {}; }
    QStringList changeNotificationNames() const override { return {}; }
    QStringList postalAddresses(const QString &) const override { return {}; }
    QStringList phoneNumbers(const QString &) const override { return {}; }
};

QStringList g_texts;
QList<QDateTime> g_dates;

void fillStore()
{
    WCMKRecordManager *manager = WCMKRecordManager::sharedInstance();
    auto *context = manager->managedObjectContext();
    QStringList ids;
    for (int i = 0; i < kPeople; ++i)
        ids << QStringLiteral("P%1:ABPerson").arg(i);
    const QList<platform::ManagedObject *> people = manager->personsForUniqueIds(ids, true);
    const QDateTime base(QDate(2024, 1, 1), QTime(8, 0));
    for (int i = 0; i < kRecords; ++i) {
        auto *call = context->insertNewObject<WCMKCoreCall>(QStringLiteral("Call"));
        call->setDirection(i % 2);
        if (i % 2 == 0)
            call->setSender(people.at(i % kPeople));
        else
            call->setObjects({people.at(i % kPeople)}, QStringLiteral("recipients"));
        call->setValueForKey(QStringLiteral("%1 %2 %3").arg(QString::fromLatin1(kWords[i % 8]),
                                                            QString::fromLatin1(kWords[(i / 8) % 8]))
                                 .arg(i),
                             QStringLiteral("subject"));
        call->setValueForKey(base.addSecs(qint64((i * 7919) % kRecords) * 600), QStringLiteral("date"));
    }
    context->save();
}

void BM_ComCenterAllThenSearch(benchmark::State &state)
{
    auto *controller = WABComCenterController::sharedInstance();
    WABComPluginController *plugins = controller->pluginController();
    for (auto _ : state) {
        plugins->selectPluginNode(plugins->pluginsArray().value(1)); // All Communications, "All"
        controller->searchTextActivated(QStringLiteral("invoice paris"));
        benchmark::DoNotOptimize(controller->resultController()->model()->rowCount());
        controller->searchTextActivated(QString());
    }
}

void BM_ProxyFloor(benchmark::State &state)
{
    QTableView view;
    for (auto _ : state) {
        QStandardItemModel model;
        model.setColumnCount(1);
        for (int i = 0; i < g_texts.size(); ++i) {
            auto *item = new QStandardItem(g_texts.at(i));
            item->setData(g_dates.at(i), Qt::UserRole);
            model.appendRow(item);
        }
        QSortFilterProxyModel proxy;
        proxy.setSourceModel(&model);
        proxy.setSortRole(Qt::UserRole);
        proxy.setFilterCaseSensitivity(Qt::CaseInsensitive);
        view.setModel(&proxy);
        proxy.sort(0, Qt::DescendingOrder);
        proxy.setFilterRegularExpression(QRegularExpression(QStringLiteral("invoice.*paris|paris.*invoice"),
                                                            QRegularExpression::CaseInsensitiveOption));
        benchmark::DoNotOptimize(proxy.rowCount());
        view.setModel(nullptr);
    }
}

void BM_SelectOnly(benchmark::State &state)
{
    auto *controller = WABComCenterController::sharedInstance();
    WABComPluginController *plugins = controller->pluginController();
    for (auto _ : state)
        plugins->selectPluginNode(plugins->pluginsArray().value(1));
}

void BM_SearchOnly(benchmark::State &state)
{
    auto *controller = WABComCenterController::sharedInstance();
    for (auto _ : state) {
        controller->searchTextActivated(QStringLiteral("invoice paris"));
        controller->searchTextActivated(QString());
    }
}

BENCHMARK(BM_SelectOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ComCenterAllThenSearch)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ProxyFloor)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    WCMKContactSource::setShared(std::make_unique<BenchContacts>());
    WCMKCoreRecord::setMetadataDirectoryPath(dir.filePath(QStringLiteral("meta")));
    WCMKRecordManager::setSharedInstance(std::make_unique<WCMKRecordManager>(dir.filePath(QStringLiteral("Communications"))));
    fillStore();
    auto *controller = WABComCenterController::sharedInstance();
    controller->pluginController()->setFolder(dir.filePath(QStringLiteral("filters")));
    controller->comMainView()->resize(1200, 700);
    controller->pluginController()->loadOutlineViewWithLocalPluginNode();
    controller->pluginController()->selectPluginNode(controller->pluginController()->pluginsArray().value(1));
    for (platform::ManagedObject *record : controller->resultController()->model()->arrangedRecords()) {
        const auto *call = qobject_cast<WCMKCoreRecord *>(record);
        g_texts << call->flatStringRepresentation();
        g_dates << call->date();
    }
    benchmark::Initialize(&argc, argv);
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double ours = reporter.times["BM_ComCenterAllThenSearch/min_time:2.000"];
    const double floor = reporter.times["BM_ProxyFloor/min_time:2.000"];
    if (floor > 0)
        std::printf("communication center (All Communications, All, two-word search) / proxy floor over %d records: %.2fx\n",
                    int(g_texts.size()), ours / floor);
    WABComCenterController::resetSharedInstance();
    WCMKRecordManager::setSharedInstance(nullptr);
    return 0;
}
