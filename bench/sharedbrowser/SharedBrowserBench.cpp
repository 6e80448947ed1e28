// A peer's 10,000 shared events in the shared events browser: listed (the
// table's rows and cells read for every shown column) and searched (a
// word of the summaries). The floor is a bare QTableView over the same
// events through a plain table model, searched by a QSortFilterProxyModel.
// Prints ours/floor at the end (aim: within 2x).

#include "WABHalvernBrowserController.h"
#include "WABHalvernModel.h"
#include "WABHalvernTableModel.h"

#include "WBRKDayWindows.h"
#include "WBRKEvent.h"
#include "WBRKRemoteEventManager.h"

#include "RunsInTurn.h"

#include "platform/foundation/UserDefaults.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QSortFilterProxyModel>
#include <QTableView>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

const int kEvents = qEnvironmentVariableIsSet("SHARED_BROWSER_BENCH_COUNT")
    ? qEnvironmentVariableIntValue("SHARED_BROWSER_BENCH_COUNT")
    : 10000;

QByteArray generatedEvents()
{
    QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Bench//SharedBrowser//EN\r\n";
    for (int i = 0; i < kEvents; ++i) {
        const int day = 1 + i % 28, month = 1 + (i / 28) % 12;
        text += QStringLiteral("BEGIN:VEVENT\r\nUID:event-%1\r\nSUMMARY:Event number %1\r\nLOCATION:Room %2\r\n"
                               "DTSTART:2030%3%4T090000Z\r\nDTEND:2030%3%4T100000Z\r\nX-CATEGORYID:cat-%5\r\nEND:VEVENT\r\n")
                    .arg(i)
                    .arg(i % 50)
                    .arg(month, 2, 10, QLatin1Char('0'))
                    .arg(day, 2, 10, QLatin1Char('0'))
                    .arg(i % 20)
                    .toUtf8();
    }
    text += "END:VCALENDAR\r\n";
    return text;
}

struct Peer
{
    WABHalvernModel model;
    std::unique_ptr<WABHalvernBrowserController> browser;
    QList<WBRKEvent *> events;
    Peer()
    {
        platform::UserDefaults::standardUserDefaults().setInteger(0, QStringLiteral("HalvernPeriodeIndex"));
        auto store = std::make_unique<WBRKRemoteEventManager>();
        store->loadFromData(generatedEvents(), WBRKDayWindows::noExpansion());
        model.setEventManager(std::move(store));
        browser = std::make_unique<WABHalvernBrowserController>();
        browser->applicationIsStarting();
        browser->showPeer(&model, true, true);
        events = browser->arrangedEvents();
    }
};

Peer &peer()
{
    static Peer *instance = new Peer;
    return *instance;
}

// The floor's rows: the same events, four text columns read directly.
class PlainEventsModel : public QAbstractTableModel
{
public:
    explicit PlainEventsModel(const QList<WBRKEvent *> &events)
        : m_events(events)
    {
    }
    int rowCount(const QModelIndex & = {}) const override { return int(m_events.size()); }
    int columnCount(const QModelIndex & = {}) const override { return 4; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        WBRKEvent *event = m_events.at(index.row());
        switch (index.column()) {
        case 0:
            return event->summary();
        case 1:
            return event->dtstart();
        case 2:
            return event->dtend();
        default:
            return event->location();
        }
    }

private:
    QList<WBRKEvent *> m_events;
};

qint64 readAll(const QAbstractItemModel &model)
{
    qint64 size = 0;
    for (int row = 0; row < model.rowCount(); ++row)
        for (int column = 0; column < model.columnCount(); ++column)
            size += model.data(model.index(row, column), Qt::DisplayRole).toString().size();
    return size;
}

void BM_SharedBrowserListAndSearch(benchmark::State &state)
{
    Peer &p = peer();
    for (auto _ : state) {
        p.browser->search(QString());
        p.browser->fullReload();
        benchmark::DoNotOptimize(readAll(*p.browser->tableModel()));
        p.browser->search(QStringLiteral("number 42"));
        benchmark::DoNotOptimize(p.browser->arrangedEvents().size());
    }
}

void BM_BareTableViewFloor(benchmark::State &state)
{
    Peer &p = peer();
    for (auto _ : state) {
        PlainEventsModel rows(p.events);
        QTableView view;
        view.setModel(&rows);
        benchmark::DoNotOptimize(readAll(rows));
        QSortFilterProxyModel found;
        found.setSourceModel(&rows);
        found.setFilterKeyColumn(0);
        found.setFilterCaseSensitivity(Qt::CaseInsensitive);
        found.setFilterFixedString(QStringLiteral("number 42"));
        benchmark::DoNotOptimize(found.rowCount());
    }
}

} // namespace

BENCHMARK(BM_SharedBrowserListAndSearch)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BareTableViewFloor)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    peer();
    // Three rounds of each side take a few tens of milliseconds: the sides
    // are timed in turn, seven times, and read by their medians.
    double ours = 0, floor = 0;
    for (const auto &[name, time] : medianTimesInTurn({"^BM_SharedBrowserListAndSearch/", "^BM_BareTableViewFloor/"}, 7)) {
        if (name.rfind("BM_SharedBrowserListAndSearch", 0) == 0)
            ours = time;
        else if (name.rfind("BM_BareTableViewFloor", 0) == 0)
            floor = time;
    }
    if (floor > 0)
        std::printf("shared browser list and search / bare table view: %.2fx (%d events)\n", ours / floor, kEvents);
    std::fflush(stdout);
    return 0;
}
