// The communication picker over 20,000 calls: fetched from the store, shown
// newest first and narrowed by an accent- and case-blind text, beside a bare
// QTableView with a sort-filter proxy over the same texts (sorted by date,
// filtered case-blind only). Prints ours/floor at the end, for the whole
// picker and for its two parts (the store's fetch, the list model).

#include "WCMKComPicker.h"
#include "WCMKCoreCall.h"
#include "WCMKCoreRecord.h"
#include "WCMKRecordManager.h"
#include "WTKPickerListModel.h"

#include "TimesReporter.h"

#include "platform/objectstore/FetchRequest.h"
#include "platform/objectstore/ManagedObjectContext.h"

#include <QApplication>
#include <QLineEdit>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

const int kRecords = qEnvironmentVariableIsSet("COMPICKER_BENCH_COUNT")
    ? qEnvironmentVariableIntValue("COMPICKER_BENCH_COUNT")
    : 20000;

const char *const kWords[] = {"Réunion", "Devis", "Genève", "toiture", "Relance", "facture", "Élodie", "rappel"};

struct Texts
{
    QString title;
    QString search;
    QDateTime date;
};
QList<Texts> g_texts;

void fillStore()
{
    auto *context = WCMKRecordManager::sharedInstance()->managedObjectContext();
    const QDateTime base(QDate(2020, 1, 1), QTime(8, 0));
    for (int i = 0; i < kRecords; ++i) {
        auto *call = context->insertNewObject<WCMKCoreCall>(QStringLiteral("Call"));
        const QString subject = QStringLiteral("%1 %2 %3")
                                    .arg(QString::fromUtf8(kWords[i % 8]), QString::fromUtf8(kWords[(i / 8) % 8]))
                                    .arg(i);
        call->setValueForProperty(subject, kWCMKSubjectProperty);
        call->setValueForProperty(base.addSecs(qint64((i * 7919) % kRecords) * 3600), kWCMKDateProperty);
    }
    context->save();
    for (platform::ManagedObject *row : context->executeFetchRequest(platform::FetchRequest(QStringLiteral("Call")))) {
        const auto *record = qobject_cast<WCMKCoreRecord *>(row);
        g_texts.append({record->mainPartSummary().isEmpty() ? record->summary() : record->mainPartSummary(),
                        record->flatStringRepresentation(), record->date()});
    }
}

void BM_Picker(benchmark::State &state)
{
    WCMKComPicker *picker = WCMKComPicker::sharedInstance();
    picker->pickerCoreView();
    for (auto _ : state) {
        picker->pickerComSearchField()->clear();
        picker->selectKind(1);
        picker->setSearchText(QStringLiteral("REUNION GENEVE"));
        benchmark::DoNotOptimize(picker->model()->rowCount());
    }
}

void BM_ProxyFloor(benchmark::State &state)
{
    QTableView view;
    for (auto _ : state) {
        QStandardItemModel model;
        model.setColumnCount(1);
        for (const Texts &texts : std::as_const(g_texts)) {
            auto *item = new QStandardItem(texts.title);
            item->setData(texts.date, Qt::UserRole);
            item->setData(texts.search, Qt::UserRole + 1);
            model.appendRow(item);
        }
        QSortFilterProxyModel proxy;
        proxy.setSourceModel(&model);
        proxy.setSortRole(Qt::UserRole);
        proxy.setFilterRole(Qt::UserRole + 1);
        proxy.setFilterCaseSensitivity(Qt::CaseInsensitive);
        view.setModel(&proxy);
        proxy.sort(0, Qt::DescendingOrder);
        proxy.setFilterFixedString(QStringLiteral("RÉUNION GENÈVE"));
        benchmark::DoNotOptimize(proxy.rowCount());
        view.setModel(nullptr);
    }
}

// The parts of the picker's time: the store's fetch alone, and the list
// model alone over texts already read (sort, accent-blind keys, filter).
void BM_StoreFetchOnly(benchmark::State &state)
{
    auto *context = WCMKRecordManager::sharedInstance()->managedObjectContext();
    for (auto _ : state)
        benchmark::DoNotOptimize(context->executeFetchRequest(platform::FetchRequest(QStringLiteral("Call"))).size());
}

void BM_ListModelOnly(benchmark::State &state)
{
    QList<WTKPickerItem> items;
    for (const Texts &texts : std::as_const(g_texts))
        items.append({QString(), QString(), texts.date, texts.title, QString(), texts.search, QIcon(), QString()});
    WTKPickerListModel model;
    for (auto _ : state) {
        model.setFilterText(QString());
        model.setItems(items);
        model.setFilterText(QStringLiteral("REUNION GENEVE"));
        benchmark::DoNotOptimize(model.rowCount());
    }
}

// The first load reads every record's texts; later loads (a kind switched
// back) reuse the rows read until the store changes.
BENCHMARK(BM_Picker)->Name("BM_PickerFirstLoad")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Picker)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_StoreFetchOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListModelOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProxyFloor)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    WCMKCoreRecord::setMetadataDirectoryPath(dir.filePath(QStringLiteral("meta")));
    WCMKRecordManager::setSharedInstance(std::make_unique<WCMKRecordManager>(dir.filePath(QStringLiteral("Communications"))));
    fillStore();
    benchmark::Initialize(&argc, argv);
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double ours = reporter.times["BM_Picker/min_time:2.000"];
    const double floor = reporter.times["BM_ProxyFloor"];
    if (floor > 0) {
        std::printf("picker reload (store fetch included) / proxy floor over %d records: %.2fx\n", kRecords, ours / floor);
        std::printf("first load / proxy floor: %.2fx\n", reporter.times["BM_PickerFirstLoad/iterations:1"] / floor);
        std::printf("list model alone / proxy floor: %.2fx; store fetch alone / proxy floor: %.2fx\n",
                    reporter.times["BM_ListModelOnly"] / floor, reporter.times["BM_StoreFetchOnly"] / floor);
    }
    WCMKRecordManager::setSharedInstance(nullptr);
    return 0;
}
