// The task picker against a bare QTableView over the same rows.
//
// 10,000 tasks in an in-memory store. Ours: the picker's array controller
// and list (load the fetched tasks, sort by title both ways, filter by a
// text and clear it), each step followed by a paint of the list. The floor:
// a QTableView over a plain table model of the same tasks' titles with a
// QSortFilterProxyModel doing the sorting and filtering, painted the same
// way. Prints ours/floor for each step.

#include "TimesReporter.h"

#include "WBRKDayWindows.h"
#include "WBRKManagedObjectContext.h"
#include "WBRKTodo.h"
#include "WBRKTodoManager.h"
#include "WCLKRecordPickers.h"
#include "WTKRecordPicker.h"

#include "platform/foundation/SortDescriptor.h"
#include "platform/ui/ArrayController.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QSortFilterProxyModel>
#include <QTableView>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

constexpr int kTasks = 10000;

struct Store
{
    WBRKTodoManager manager{QString(), WBRKOccurrenceWindows::none()};
    QVariantList tasks;

    Store()
    {
        auto *context = manager.managedObjectContext();
        for (int i = 0; i < kTasks; ++i) {
            auto *task = context->insertNewObject<WBRKTodo>(QStringLiteral("Todo"));
            context->assignObjectToPersistentStore(task, manager.primaryStore());
            task->setUniqueId(QStringLiteral("task-%1").arg(i));
            task->setSummary(QStringLiteral("Task %1 about item %2").arg((i * 7919) % kTasks).arg(i % 97));
            tasks << QVariant::fromValue<QObject *>(task);
        }
    }
};

Store &store()
{
    static Store instance;
    return instance;
}

void paint(QWidget *view, QImage &image)
{
    image.fill(Qt::white);
    view->render(&image);
}

struct Ours
{
    WCLKTaskPicker picker;
    QImage image{QSize(300, 500), QImage::Format_ARGB32_Premultiplied};
    Ours() { picker.taskPickerView()->resize(300, 500); }
    platform::ArrayController *controller() { return picker.picker()->arrayController(); }
    void draw() { paint(picker.taskPickerView(), image); }
};

// A plain table of the tasks' titles.
class TitlesModel : public QAbstractTableModel
{
public:
    QList<WBRKTodo *> rows;
    void load(const QVariantList &tasks)
    {
        beginResetModel();
        rows.clear();
        rows.reserve(tasks.size());
        for (const QVariant &task : tasks)
            rows << static_cast<WBRKTodo *>(task.value<QObject *>());
        endResetModel();
    }
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(rows.size()); }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : 2; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        return index.column() == 0 ? QVariant(rows[index.row()]->summary()) : QVariant(rows[index.row()]->due());
    }
};

struct Floor
{
    TitlesModel model;
    QSortFilterProxyModel proxy;
    QTableView view;
    QImage image{QSize(300, 500), QImage::Format_ARGB32_Premultiplied};
    Floor()
    {
        proxy.setSourceModel(&model);
        proxy.setSortCaseSensitivity(Qt::CaseInsensitive);
        proxy.setFilterCaseSensitivity(Qt::CaseInsensitive);
        proxy.setSortLocaleAware(true);
        view.setModel(&proxy);
        view.resize(300, 500);
        proxy.sort(0, Qt::AscendingOrder);
    }
    void draw() { paint(&view, image); }
};

void BM_OursLoad(benchmark::State &state)
{
    store();
    for (auto _ : state) {
        Ours ours;
        ours.controller()->setContent(store().tasks);
        ours.draw();
    }
}
BENCHMARK(BM_OursLoad)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_FloorLoad(benchmark::State &state)
{
    store();
    for (auto _ : state) {
        Floor floor;
        floor.model.load(store().tasks);
        floor.draw();
    }
}
BENCHMARK(BM_FloorLoad)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_OursSort(benchmark::State &state)
{
    Ours ours;
    ours.controller()->setContent(store().tasks);
    bool ascending = false;
    for (auto _ : state) {
        ours.controller()->setSortDescriptors({platform::SortDescriptor(
            QStringLiteral("summary"), ascending, platform::SortDescriptor::LocalizedStandard)});
        ours.draw();
        ascending = !ascending;
    }
}
BENCHMARK(BM_OursSort)->Iterations(6)->Unit(benchmark::kMillisecond);

void BM_FloorSort(benchmark::State &state)
{
    Floor floor;
    floor.model.load(store().tasks);
    bool ascending = false;
    for (auto _ : state) {
        floor.proxy.sort(0, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
        floor.draw();
        ascending = !ascending;
    }
}
BENCHMARK(BM_FloorSort)->Iterations(6)->Unit(benchmark::kMillisecond);

void BM_OursFilter(benchmark::State &state)
{
    Ours ours;
    ours.controller()->setContent(store().tasks);
    for (auto _ : state) {
        ours.picker.picker()->search(QStringLiteral("item 42"));
        ours.draw();
        ours.picker.picker()->search(QString());
        ours.draw();
    }
}
BENCHMARK(BM_OursFilter)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_FloorFilter(benchmark::State &state)
{
    Floor floor;
    floor.model.load(store().tasks);
    for (auto _ : state) {
        floor.proxy.setFilterFixedString(QStringLiteral("item 42"));
        floor.draw();
        floor.proxy.setFilterFixedString(QString());
        floor.draw();
    }
}
BENCHMARK(BM_FloorFilter)->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    auto ratio = [&](const char *ours, const char *floor) {
        const double a = reporter.times[ours], b = reporter.times[floor];
        return b > 0 ? a / b : 0.0;
    };
    std::printf("task picker (10,000 tasks) / bare QTableView: load %.2f, sort %.2f, filter %.2f (aim <= 2.0)\n",
                ratio("BM_OursLoad/iterations:5", "BM_FloorLoad/iterations:5"),
                ratio("BM_OursSort/iterations:6", "BM_FloorSort/iterations:6"),
                ratio("BM_OursFilter/iterations:5", "BM_FloorFilter/iterations:5"));
    return 0;
}
