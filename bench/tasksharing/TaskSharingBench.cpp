// Sharing 10,000 tasks: the owner answers a peer's request (its tasks
// filtered, written as iCalendar data with its category lines, alarms made
// display alarms) and the client loads the answer into a peer's in-memory
// task store. The floor is libical alone writing the same calendar and
// parsing it back. Prints ours/floor at the end (aim: within 3x).
//
// Then the shared tasks table on those tasks: sorted by due date, filtered
// to the uncompleted ones and every shown cell read, beside a bare
// QTableView over the same tasks sorted and filtered by a
// QSortFilterProxyModel (aim: within 1.5x).

#include "WABMosswickBrowserController.h"
#include "WABMosswickExchange.h"
#include "WABMosswickModel.h"
#include "WABMosswickPeer.h"
#include "WABMosswickPeerMetadata.h"
#include "WABMosswickTableModel.h"

#include "WBRKDayWindows.h"
#include "WBRKRemoteTodoManager.h"
#include "WBRKTodo.h"

#include "platform/foundation/SortDescriptor.h"
#include "platform/foundation/UserDefaults.h"

#include "TimesReporter.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QSortFilterProxyModel>
#include <QTableView>

#include <libical/ical.h>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

const int kTasks = qEnvironmentVariableIsSet("SHARING_BENCH_COUNT") ? qEnvironmentVariableIntValue("SHARING_BENCH_COUNT") : 10000;

QByteArray generatedTasks()
{
    QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Bench//TaskSharing//EN\r\n";
    for (int i = 0; i < kTasks; ++i) {
        const int day = 1 + i % 28, month = 1 + (i / 28) % 12;
        text += QStringLiteral("BEGIN:VTODO\r\nUID:task-%1\r\nSUMMARY:Task number %1\r\nPRIORITY:%2\r\n"
                               "DUE:2030%3%4T090000Z\r\nX-CATEGORYID:cat-%5\r\n")
                    .arg(i)
                    .arg(1 + i % 9)
                    .arg(month, 2, 10, QLatin1Char('0'))
                    .arg(day, 2, 10, QLatin1Char('0'))
                    .arg(i % 20)
                    .toUtf8();
        if (i % 10 == 0)
            text += "BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:Soon\r\nTRIGGER:-PT15M\r\nEND:VALARM\r\n";
        text += "END:VTODO\r\n";
    }
    text += "END:VCALENDAR\r\n";
    return text;
}

struct Owner
{
    WBRKRemoteTodoManager store;
    WABMosswickPeer peer{QStringLiteral("bench-owner")};
    WABMosswickExchange exchange{&peer};
    Owner()
    {
        store.loadFromData(generatedTasks(), WBRKDayWindows::noExpansion());
        exchange.sources().localTodoManager = [this] { return static_cast<WBRKTodoManager *>(&store); };
        exchange.sources().taskCategories = [] {
            QList<WABMosswickExchange::Category> categories;
            for (int i = 0; i < 20; ++i)
                categories.append({QStringLiteral("cat-%1").arg(i), QStringLiteral("Category %1").arg(i), QStringLiteral("#FF8800")});
            return categories;
        };
    }
};

// Made once and left to the end of the process with the application.
Owner &owner()
{
    static Owner *instance = new Owner;
    return *instance;
}

void BM_ShareAndLoad(benchmark::State &state)
{
    Owner &o = owner();
    for (auto _ : state) {
        const QByteArray answer = o.exchange.sharedTasksData();
        auto client = std::make_shared<WABMosswickPeerMetadata>();
        if (!o.exchange.loadReceivedTasks(client, answer))
            state.SkipWithError("the client did not load the tasks");
        benchmark::DoNotOptimize(client->remoteTodoManager()->isValid());
    }
}

void BM_LibicalFloor(benchmark::State &state)
{
    const QByteArray source = generatedTasks();
    icalcomponent *calendar = icalparser_parse_string(source.constData());
    for (auto _ : state) {
        char *text = icalcomponent_as_ical_string_r(calendar);
        icalcomponent *parsed = icalparser_parse_string(text);
        benchmark::DoNotOptimize(parsed);
        icalcomponent_free(parsed);
        free(text);
    }
    icalcomponent_free(calendar);
}

// The client's browser showing the loaded tasks.
struct Client
{
    WABMosswickModel model;
    std::unique_ptr<WABMosswickBrowserController> browser;
    QList<WBRKTodo *> tasks;
    Client()
    {
        platform::UserDefaults::standardUserDefaults().setInteger(0, QStringLiteral("3.8_MosswickStatusFilterIndex"));
        auto store = std::make_unique<WBRKRemoteTodoManager>();
        store->loadFromData(generatedTasks(), WBRKDayWindows::noExpansion());
        model.setTodoManager(std::move(store));
        browser = std::make_unique<WABMosswickBrowserController>();
        browser->applicationIsStarting();
        browser->showPeer(&model, true, true);
        tasks = browser->arrangedTasks();
    }
};

Client &client()
{
    static Client *instance = new Client;
    return *instance;
}

// The floor's rows: the same tasks, the table's ten default columns read
// directly (the flags as the status and priority numbers).
class PlainTasksModel : public QAbstractTableModel
{
public:
    explicit PlainTasksModel(const QList<WBRKTodo *> &tasks)
        : m_tasks(tasks)
    {
    }
    int rowCount(const QModelIndex & = {}) const override { return int(m_tasks.size()); }
    int columnCount(const QModelIndex & = {}) const override { return 10; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole && role != Qt::UserRole)
            return {};
        WBRKTodo *task = m_tasks.at(index.row());
        switch (index.column()) {
        case 0:
            return task->status();
        case 4:
            return task->summary();
        case 5:
            return task->priority();
        case 6:
            return task->due();
        case 7:
            return task->completedDate();
        case 8:
            return task->percentComplete();
        case 9:
            return task->type();
        default:
            return task->alarms().size();
        }
    }

private:
    QList<WBRKTodo *> m_tasks;
};

qint64 readAll(const QAbstractItemModel &model)
{
    qint64 size = 0;
    for (int row = 0; row < model.rowCount(); ++row)
        for (int column = 0; column < model.columnCount(); ++column)
            size += model.data(model.index(row, column), Qt::DisplayRole).toString().size();
    return size;
}

void BM_SharedTableSortAndFilter(benchmark::State &state)
{
    Client &c = client();
    for (auto _ : state) {
        c.browser->arrayController()->setSortDescriptors({platform::SortDescriptor(QStringLiteral("due"), true)});
        c.browser->applyStatusFilter(1);
        benchmark::DoNotOptimize(readAll(*c.browser->tableModel()));
        c.browser->applyStatusFilter(0);
        c.browser->arrayController()->setSortDescriptors({platform::SortDescriptor(QStringLiteral("summary"), true)});
    }
}

class UncompletedFilter : public QSortFilterProxyModel
{
protected:
    bool filterAcceptsRow(int row, const QModelIndex &parent) const override
    {
        const int status = sourceModel()->data(sourceModel()->index(row, 0, parent), Qt::DisplayRole).toInt();
        return status != 10031 && status != 10033;
    }
};

void BM_BareTableViewFloor(benchmark::State &state)
{
    Client &c = client();
    for (auto _ : state) {
        PlainTasksModel rows(c.tasks);
        UncompletedFilter shown;
        shown.setSourceModel(&rows);
        QTableView view;
        view.setModel(&shown);
        shown.sort(6);
        benchmark::DoNotOptimize(readAll(shown));
        shown.sort(4);
    }
}

} // namespace

BENCHMARK(BM_SharedTableSortAndFilter)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BareTableViewFloor)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ShareAndLoad)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_LibicalFloor)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    owner();
    client();
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    double ours = 0, floor = 0, table = 0, bare = 0;
    for (const auto &[name, time] : reporter.times) {
        if (name.rfind("BM_ShareAndLoad", 0) == 0)
            ours = time;
        else if (name.rfind("BM_LibicalFloor", 0) == 0)
            floor = time;
        else if (name.rfind("BM_SharedTableSortAndFilter", 0) == 0)
            table = time;
        else if (name.rfind("BM_BareTableViewFloor", 0) == 0)
            bare = time;
    }
    if (floor > 0)
        std::printf("share and load / libical write and parse: %.2fx (%d tasks)\n", ours / floor, kTasks);
    if (bare > 0)
        std::printf("shared table sort and filter / bare table view: %.2fx (%d tasks)\n", table / bare, kTasks);
    std::fflush(stdout);
    return 0;
}
