// The events pane against its floors, over a store of 10,000 events spread
// over a year.
//
// Month: switching the pane to the next month until its month view has
// painted, against fetching the same month from the event store and a bare
// QPainter loop drawing the same boxes and titles. List: every page of the
// All-mode list drawn offscreen, against a bare QTableView over the same
// strings. Prints ours/floor ratios (aim: 3, 2).

#include "OffscreenBenchmarks.h"

#include "WABEventColumns.h"
#include "WABEventLocalController.h"
#include "WABEventLocalFilterController.h"
#include "WABEventLocalModel.h"

#include "WABEventCalendarMonthlyView.h"
#include "WBRKEvent.h"
#include "WBRKEventManager.h"
#include "WBRKManagedObjectContext.h"
#include "WTKEnhancedCalendarView.h"

#include "platform/foundation/UserDefaults.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

constexpr int kEvents = 10000;

QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    return dir;
}

const QDate kFirstDay(2026, 1, 1);

QString seededPath()
{
    static const QString path = [] {
        const QString file = folder().filePath(QStringLiteral("seed/Events.coredata"));
        WABEventLocalModel model(file);
        WBRKEventManager *store = model.eventManager();
        auto *context = store->managedObjectContext();
        for (int i = 0; i < kEvents; ++i) {
            auto *event = context->insertNewObject<WBRKEvent>(QStringLiteral("Event"));
            context->assignObjectToPersistentStore(event, store->primaryStore());
            const QDateTime start(kFirstDay.addDays(i % 365), QTime(8 + i % 10, (i % 4) * 15));
            event->setSummary(QStringLiteral("Event number %1").arg(i));
            event->setDtstart(start);
            event->setDtend(start.addSecs(3600));
            event->setStatus(10029 + i % 2);
        }
        store->saveToArchive();
        return file;
    }();
    return path;
}

std::unique_ptr<WABEventLocalModel> freshModel()
{
    static int copies = 0;
    const QString path = folder().filePath(QStringLiteral("copy%1/Events.coredata").arg(++copies));
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile::copy(seededPath(), path);
    return std::make_unique<WABEventLocalModel>(path);
}

void settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

struct Pane
{
    explicit Pane(int periodIndex)
        : model(freshModel())
    {
        platform::UserDefaults::standardUserDefaults().setInteger(periodIndex, QStringLiteral("EventPeriodeIndex"));
        model->setLastMonthCalendarDate(QDateTime(kFirstDay, QTime(12, 0)));
        pane = std::make_unique<WABEventLocalController>(model.get());
        pane->applicationIsStarting();
        pane->mainView()->resize(1000, 700);
        settle();
    }
    ~Pane()
    {
        pane.reset();
        model.reset();
    }
    std::unique_ptr<WABEventLocalModel> model;
    std::unique_ptr<WABEventLocalController> pane;
};

void BM_MonthSwitch(benchmark::State &state)
{
    Pane pane(1);
    pane.pane->calendarButtonActivated();
    pane.pane->displayMonthActivated();
    settle();
    QWidget *month = pane.pane->monthCalendarView();
    month->resize(800, 600);
    QImage image(month->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        pane.pane->nextMonth(nullptr);
        settle();
        month->render(&image);
        benchmark::DoNotOptimize(pane.pane->arrangedEvents().size());
    }
}
BENCHMARK(BM_MonthSwitch)->Iterations(11)->Unit(benchmark::kMillisecond);

void BM_MonthSwitchFloor(benchmark::State &state)
{
    std::unique_ptr<WABEventLocalModel> model = freshModel();
    QImage image(800, 600, QImage::Format_ARGB32_Premultiplied);
    int step = 0;
    for (auto _ : state) {
        const QDate first = kFirstDay.addMonths(++step % 12);
        const QList<WBRKEvent *> events = model->eventManager()->eventsBetween(
            QDateTime(first, QTime(0, 0)), QDateTime(first.addMonths(1).addDays(-1), QTime(23, 59)));
        QPainter painter(&image);
        image.fill(Qt::white);
        const qreal cellWidth = 800.0 / 7;
        const qreal cellHeight = 600.0 / 6;
        QList<int> perDay(42, 0);
        for (WBRKEvent *event : events) {
            const int cell = first.dayOfWeek() % 7 + int(first.daysTo(event->dtstart().date()));
            if (cell < 0 || cell >= 42)
                continue;
            const QRectF box((cell % 7) * cellWidth + 2, (cell / 7) * cellHeight + 16 + perDay[cell]++ * 14,
                             cellWidth - 4, 13);
            if (box.bottom() > (cell / 7 + 1) * cellHeight)
                continue;
            painter.fillRect(box, QColor(200, 220, 250));
            painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, event->summary());
        }
        for (int cell = 0; cell < 42; ++cell)
            painter.drawRect(QRectF((cell % 7) * cellWidth, (cell / 7) * cellHeight, cellWidth, cellHeight));
    }
}
BENCHMARK(BM_MonthSwitchFloor)->Iterations(11)->Unit(benchmark::kMillisecond);

void BM_AllList(benchmark::State &state)
{
    Pane pane(0);
    QTableView *table = pane.pane->tableView();
    table->resize(700, 800);
    for (auto _ : state)
        renderEveryPage(*table);
}
BENCHMARK(BM_AllList)->Iterations(3)->Unit(benchmark::kMillisecond);

class PlainModel : public QAbstractTableModel
{
public:
    QStringList texts;
    PlainModel()
    {
        for (int i = 0; i < kEvents; ++i)
            texts << QStringLiteral("Event number %1").arg(i);
    }
    int rowCount(const QModelIndex & = {}) const override { return int(texts.size()); }
    // As many columns as the events list, each with a text.
    int columnCount(const QModelIndex & = {}) const override { return int(WABEventColumns::listColumns().size()); }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        return index.column() == 0 ? texts.at(index.row()) : QStringLiteral("1 Jan 2026 10:00");
    }
};

void BM_AllListFloor(benchmark::State &state)
{
    PlainModel model;
    QTableView view;
    view.resize(700, 800);
    view.setModel(&model);
    for (auto _ : state)
        renderEveryPage(view);
}
BENCHMARK(BM_AllListFloor)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    const std::map<std::string, double> times = runOffscreenBenchmarks(argc, argv, [] { seededPath(); });
    const auto ratio = [&times](const char *ours, const char *floor) { return timeRatio(times, ours, floor); };
    std::printf("switch to a month until painted, ours/store fetch+QPainter: %.2f (aim 3)\n",
                ratio("BM_MonthSwitch/iterations:11", "BM_MonthSwitchFloor/iterations:11"));
    std::printf("draw every page of the All list, ours/QTableView: %.2f (aim 2)\n",
                ratio("BM_AllList/iterations:3", "BM_AllListFloor/iterations:3"));
    return 0;
}
