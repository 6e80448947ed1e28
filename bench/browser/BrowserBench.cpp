// The event browser's list and month refetch against their floors.
//
// List: 10,000 events in a table whose cells go through the event list's
// cell rules, scrolled from top to bottom offscreen, against a bare
// QTableView over the same rows' plain texts. Refetch: a month's fetch as
// the filter pane makes it (occurrences expanded, predicate over both
// stores) against the event store's own expansion and query of that month,
// each side on a store of its own that starts with no occurrence made.
// Prints ours/floor ratios (aim: 1.5 and 1.3).

#include "RunsInTurn.h"

#include "WABFilterPeriod.h"
#include "WABListDisplay.h"
#include "WABPeriodFetch.h"

#include "WBRKDayWindows.h"
#include "WBRKEvent.h"
#include "WBRKEventManager.h"
#include "WBRKManagedObjectContext.h"
#include "WFKCalendar.h"

#include "platform/objectstore/FetchRequest.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <QTimeZone>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

constexpr int kEvents = 10000;
const QStringList kColumns{QStringLiteral("summary"), QStringLiteral("location"), QStringLiteral("dtstart"),
                           QStringLiteral("dtend")};

struct Store
{
    WBRKEventManager manager{QString(), WBRKDayWindows::noExpansion()};
    QList<WBRKEvent *> events;

    Store()
    {
        auto *context = manager.managedObjectContext();
        const QDateTime first(QDate(2026, 1, 1), QTime(8, 0), QTimeZone::utc());
        for (int i = 0; i < kEvents; ++i) {
            auto *event = context->insertNewObject<WBRKEvent>(QStringLiteral("Event"));
            context->assignObjectToPersistentStore(event, manager.primaryStore());
            event->setUniqueId(QStringLiteral("e%1").arg(i));
            event->setSummary(QStringLiteral("Event number %1 of the year").arg(i));
            event->setLocation(QStringLiteral("Room %1").arg(i % 40));
            const QDateTime start = first.addSecs(qint64(i) * 3121);
            event->setDtstartInstant(start, QTimeZone::utc(), false);
            event->setDtendInstant(start.addSecs(3600), QTimeZone::utc(), false);
            if (i % 200 == 0) {
                event->setRecurrence(QStringLiteral("FREQ=WEEKLY"));
                event->setHasRecurrenceRule(true);
                event->setIsInfiniteRecurrenceRule(true);
            }
            events << event;
        }
        manager.saveToArchive();
    }
};

Store &store()
{
    static Store instance;
    return instance;
}

// Cells through the list's rules.
class RuledModel : public QAbstractTableModel
{
public:
    int rowCount(const QModelIndex & = {}) const override { return int(store().events.size()); }
    int columnCount(const QModelIndex & = {}) const override { return int(kColumns.size()); }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole && role != Qt::FontRole)
            return {};
        const WABListCellLook look = m_display.cellLook(store().events.at(index.row()), kColumns.at(index.column()),
                                                        150, m_now, m_settings);
        if (role == Qt::FontRole) {
            QFont font;
            font.setStrikeOut(look.lined);
            return font;
        }
        return look.secondPart.isEmpty() ? look.mainTitle : look.mainTitle + u' ' + look.secondPart;
    }

private:
    WABEventListDisplay m_display;
    WABListDisplaySettings m_settings = WABListDisplaySettings::fromUserDefaults();
    QDateTime m_now = QDateTime::currentDateTime();
};

// The same rows' plain texts.
class PlainModel : public QAbstractTableModel
{
public:
    PlainModel()
    {
        for (WBRKEvent *event : store().events)
            m_rows << QStringList{event->summary(), event->location(), event->dtstart().toString(),
                                  event->dtend().toString()};
    }
    int rowCount(const QModelIndex & = {}) const override { return int(m_rows.size()); }
    int columnCount(const QModelIndex & = {}) const override { return int(kColumns.size()); }
    QVariant data(const QModelIndex &index, int role) const override
    {
        return role == Qt::DisplayRole ? QVariant(m_rows.at(index.row()).at(index.column())) : QVariant();
    }

private:
    QList<QStringList> m_rows;
};

void scrollThrough(QTableView &view)
{
    QScrollBar *bar = view.verticalScrollBar();
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    for (int value = 0; value <= bar->maximum(); value += bar->pageStep()) {
        bar->setValue(value);
        view.render(&image);
    }
}

template<typename Model>
void scrollBench(benchmark::State &state)
{
    store();
    Model model;
    QTableView view;
    view.resize(700, 800);
    view.verticalHeader()->setDefaultSectionSize(20);
    view.setModel(&model);
    for (auto _ : state)
        scrollThrough(view);
}

void BM_ListScroll(benchmark::State &state) { scrollBench<RuledModel>(state); }
BENCHMARK(BM_ListScroll)->Iterations(3)->Unit(benchmark::kMillisecond);
void BM_ListScrollFloor(benchmark::State &state) { scrollBench<PlainModel>(state); }
BENCHMARK(BM_ListScrollFloor)->Iterations(3)->Unit(benchmark::kMillisecond);

const QDate kMonthFirst(2026, 6, 1);
const QDate kMonthLast(2026, 6, 30);

// Each side refetches on a store of its own, made before its timing starts
// with no occurrence made: a store the other side (or an earlier round) had
// expanded would leave it less to do.
void BM_MonthRefetch(benchmark::State &state)
{
    Store fresh;
    WABEventPeriodFetch fetch(&fresh.manager);
    const QDateTime now(kMonthFirst, QTime(9, 0), QTimeZone::utc());
    for (auto _ : state) {
        const WABPeriodFetch result = fetch.prepareFetch(WABLocalDayBounds(kMonthFirst, kMonthLast), now);
        platform::FetchRequest request(QStringLiteral("Event"), result.predicate);
        request.affectedStores = result.affectedStores;
        benchmark::DoNotOptimize(fresh.manager.managedObjectContext()->executeFetchRequest(request).size());
    }
}
BENCHMARK(BM_MonthRefetch)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_MonthRefetchFloor(benchmark::State &state)
{
    Store fresh;
    WBRKEventManager &manager = fresh.manager;
    const QDateTime left(kMonthFirst, QTime(0, 0), WFKCalendar::defaultTimeZone());
    const QDateTime right(kMonthLast, QTime(23, 59, 59), WFKCalendar::defaultTimeZone());
    const WBRKDayWindows month = WBRKDayWindows::between({{left, right}});
    for (auto _ : state) {
        // The recurring events are asked of the store, as the refetch must.
        for (WBRKEvent *event : manager.findAllRecurEvents())
            manager.resetRecurrenceForEvent(event, { .updateNotNewOccurences = false, .windows = month });
        benchmark::DoNotOptimize(manager.eventsBetween(left, right).size());
    }
}
BENCHMARK(BM_MonthRefetchFloor)->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // A month's refetch takes a few milliseconds: its two sides are timed in
    // turn, seven times, each time on fresh stores, and read by their medians.
    std::map<std::string, double> times = medianTimesInTurn({"^BM_ListScroll/", "^BM_ListScrollFloor/"}, 1);
    times.merge(medianTimesInTurn({"^BM_MonthRefetch/", "^BM_MonthRefetchFloor/"}, 7));
    benchmark::Shutdown();
    const auto ratio = [&](const char *ours, const char *floor) {
        const double a = times[ours];
        const double b = times[floor];
        return b > 0 ? a / b : 0.0;
    };
    std::printf("event list scroll, ours/QTableView: %.2f (aim 1.5)\n", ratio("BM_ListScroll/iterations:3", "BM_ListScrollFloor/iterations:3"));
    std::printf("month refetch, ours/store: %.2f (aim 1.3)\n", ratio("BM_MonthRefetch/iterations:5", "BM_MonthRefetchFloor/iterations:5"));
    return 0;
}
