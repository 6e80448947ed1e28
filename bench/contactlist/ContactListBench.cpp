// Contact list figures over a generated book of 10,000 contacts in 200
// groups (one of 2,000 members), each beside a floor doing the least the
// same work needs: listing all contacts and the large group, re-sorting by
// name and organization (floor: std::sort on QCollator keys), a narrowing
// search of five keystrokes after the list is shown whole (floor: each
// keystroke keeps those of the texts the one before kept that contain what is
// typed, the texts case folded once beforehand), and rendering every page of
// the table offscreen (floor: a bare QTableView over a plain model of the
// same strings). Prints ours/floor ratios at the end.

#include "TimesReporter.h"

#include "WABAddressBookController.h"
#include "WABAddressBookGroupController.h"
#include "WABCategoryController.h"
#include "WABContactCustomLabelModel.h"
#include "WABContactTableModel.h"

#include "WCKAddressBook.h"
#include "WCKGroup.h"
#include "WCKPerson.h"

#include "platform/addressbook/ABAddressBook.h"
#include "platform/addressbook/ABGlobals.h"

#include <QApplication>
#include <QCollator>
#include <QHeaderView>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>

using namespace platform;

namespace {

constexpr int kPeople = 10000;
constexpr int kGroups = 200;
constexpr int kBigGroup = 2000;

struct Book
{
    QTemporaryDir dir;
    std::unique_ptr<ABAddressBook> ab;
    QString bigGroupUid;
    std::unique_ptr<WABAddressBookController> list;
    QStringList names;      // display names, in store order
    QStringList orgs;
    QStringList flat;       // searchable texts
};

Book &book()
{
    static Book *made = [] {
        auto *b = new Book;
        WCKPerson::loadDefaultProperties();
        WCKGroup::loadDefaultProperties();
        WCKPerson::fullNameWithFirstAndLast(true);
        b->ab = std::make_unique<ABAddressBook>(b->dir.filePath(QStringLiteral("AddressBook.sqlite")));
        QList<ABPersonPtr> people;
        for (int i = 0; i < kPeople; ++i) {
            auto p = ABPerson::create();
            p->setValueForProperty(QStringLiteral("First%1").arg((i * 7919) % kPeople), kABFirstNameProperty);
            p->setValueForProperty(QStringLiteral("Last%1").arg((i * 104729) % kPeople), kABLastNameProperty);
            p->setValueForProperty(QStringLiteral("Company %1").arg(i % 97), kABOrganizationProperty);
            b->ab->addRecord(p);
            people << p;
        }
        for (int g = 0; g < kGroups; ++g) {
            auto group = ABGroup::create();
            group->setValueForProperty(QStringLiteral("Group %1").arg(g), kABGroupNameProperty);
            b->ab->addRecord(group);
            const int size = g == 0 ? kBigGroup : kPeople / kGroups;
            for (int m = 0; m < size; ++m)
                group->addMember(people[(g * 37 + m * 5) % kPeople]);
            if (g == 0)
                b->bigGroupUid = group->uniqueId();
        }
        b->ab->save();
        WCKAddressBook::setSharedAddressBook(std::make_unique<WCKCoreDataAddressBook>(b->ab.get()));
        WABCategoryController::Options options;
        options.storePath = b->dir.filePath(QStringLiteral("Categories.coredata"));
        options.labelFolder = b->dir.path();
        WABCategoryController::setSharedInstance(WABCategoryController::open(options));
        WABContactCustomLabelModel::setSharedInstance(
            std::make_unique<WABContactCustomLabelModel>(b->dir.filePath(QStringLiteral("labels.coredata"))));
        b->list = std::make_unique<WABAddressBookController>();
        b->list->displayView()->resize(900, 640);
        b->list->applicationIsStarting();
        while (b->list->isSorting())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        for (const WCKPersonPtr &person : WCKAddressBook::sharedAddressBook()->people()) {
            b->names << person->displayName();
            b->orgs << person->displayOrganizationName();
            b->flat << person->flatStringRepresentation();
        }
        return b;
    }();
    return *made;
}

void BM_ListAll(benchmark::State &state)
{
    Book &b = book();
    for (auto _ : state) {
        b.list->updateDisplayViewWithItem(b.list->groups()->ABNode(), false);
        benchmark::DoNotOptimize(b.list->displayedContacts().size());
    }
}
BENCHMARK(BM_ListAll)->Unit(benchmark::kMillisecond);

void BM_ListBigGroup(benchmark::State &state)
{
    Book &b = book();
    const WFKNodePtr node = b.list->groups()->findNodeForUid(b.bigGroupUid);
    for (auto _ : state) {
        b.list->updateDisplayViewWithItem(node, false);
        benchmark::DoNotOptimize(b.list->displayedContacts().size());
    }
    state.counters["rows"] = double(b.list->displayedContacts().size());
}
BENCHMARK(BM_ListBigGroup)->Unit(benchmark::kMillisecond);

void sortBy(benchmark::State &state, const QString &property)
{
    Book &b = book();
    b.list->updateDisplayViewWithItem(b.list->groups()->ABNode(), false);
    qint64 order = 1;
    for (auto _ : state) {
        b.list->sortContactsByProperty(property, order);
        order = -order;
    }
}

void BM_SortByName(benchmark::State &state) { sortBy(state, QStringLiteral("displayName")); }
BENCHMARK(BM_SortByName)->Unit(benchmark::kMillisecond);
void BM_SortByOrganization(benchmark::State &state) { sortBy(state, kABOrganizationProperty); }
BENCHMARK(BM_SortByOrganization)->Unit(benchmark::kMillisecond);

// The plainest re-sort of the book: one std::sort of the shown texts' keys.
void floorSort(benchmark::State &state, const QStringList &texts)
{
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    for (auto _ : state) {
        std::vector<std::pair<QCollatorSortKey, int>> keys;
        keys.reserve(size_t(texts.size()));
        for (int i = 0; i < texts.size(); ++i)
            keys.emplace_back(collator.sortKey(texts[i]), i);
        std::sort(keys.begin(), keys.end(), [](const auto &a, const auto &b) { return a.first.compare(b.first) < 0; });
        benchmark::DoNotOptimize(keys.front().second);
    }
}
void BM_FloorSortByName(benchmark::State &state) { floorSort(state, book().names); }
BENCHMARK(BM_FloorSortByName)->Unit(benchmark::kMillisecond);
void BM_FloorSortByOrganization(benchmark::State &state) { floorSort(state, book().orgs); }
BENCHMARK(BM_FloorSortByOrganization)->Unit(benchmark::kMillisecond);

const QStringList kTyped{QStringLiteral("f"), QStringLiteral("fi"), QStringLiteral("fir"), QStringLiteral("first1"),
                         QStringLiteral("first12")};

void BM_NarrowingSearch(benchmark::State &state)
{
    Book &b = book();
    b.list->updateDisplayViewWithItem(b.list->groups()->ABNode(), false);
    for (auto _ : state) {
        b.list->search(QString());
        for (const QString &text : kTyped)
            b.list->search(text);
        benchmark::DoNotOptimize(b.list->displayedContacts().size());
    }
    b.list->search(QString());
}
BENCHMARK(BM_NarrowingSearch)->Unit(benchmark::kMillisecond);

// The same keystrokes the plainest way: the texts are case folded once (as
// the list keeps its search texts), then each keystroke goes through what the
// one before kept.
void BM_FloorSearch(benchmark::State &state)
{
    Book &b = book();
    std::vector<QString> folded;
    for (const QString &text : b.flat)
        folded.push_back(text.toCaseFolded());
    QStringList typed;
    for (const QString &text : kTyped)
        typed << text.toCaseFolded();
    std::vector<const QString *> kept, next;
    for (auto _ : state) {
        kept.clear();
        for (const QString &text : folded)
            kept.push_back(&text);
        for (const QString &word : typed) {
            next.clear();
            for (const QString *text : kept)
                if (text->contains(word))
                    next.push_back(text);
            kept.swap(next);
        }
        benchmark::DoNotOptimize(kept.size());
    }
}
BENCHMARK(BM_FloorSearch)->Unit(benchmark::kMillisecond);

void renderPages(QTableView &view)
{
    QScrollBar *bar = view.verticalScrollBar();
    for (int value = 0;; value += bar->pageStep()) {
        bar->setValue(value);
        benchmark::DoNotOptimize(view.viewport()->grab());
        if (value >= bar->maximum())
            break;
    }
}

void BM_RenderPages(benchmark::State &state)
{
    Book &b = book();
    b.list->updateDisplayViewWithItem(b.list->groups()->ABNode(), false);
    QTableView *table = b.list->contactTableView();
    for (auto _ : state)
        renderPages(*table);
}
BENCHMARK(BM_RenderPages)->Unit(benchmark::kMillisecond);

void BM_FloorRenderPages(benchmark::State &state)
{
    Book &b = book();
    QTableView *ours = b.list->contactTableView();
    QStandardItemModel model(int(b.names.size()), 0);
    QStringList columns;
    for (int c = 0; c < ours->model()->columnCount(); ++c)
        if (!ours->horizontalHeader()->isSectionHidden(c))
            columns << ours->model()->headerData(c, Qt::Horizontal).toString();
    model.setColumnCount(int(columns.size()));
    for (int row = 0; row < b.names.size(); ++row) {
        model.setItem(row, 0, new QStandardItem(b.names[row]));
        if (columns.size() > 1)
            model.setItem(row, 1, new QStandardItem(b.orgs[row]));
    }
    QTableView view;
    view.setModel(&model);
    view.resize(ours->size());
    view.verticalHeader()->setDefaultSectionSize(ours->verticalHeader()->defaultSectionSize());
    for (auto _ : state)
        renderPages(view);
}
BENCHMARK(BM_FloorRenderPages)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto ratio = [&](const char *ours, const char *floor) {
        const double a = reporter.times[ours], f = reporter.times[floor];
        if (a > 0 && f > 0)
            std::printf("%-24s %8.2fx %s\n", ours, a / f, floor);
    };
    std::printf("\nours / floor (aim: 1.5x pages, 2x sort and search)\n");
    ratio("BM_RenderPages", "BM_FloorRenderPages");
    ratio("BM_SortByName", "BM_FloorSortByName");
    ratio("BM_SortByOrganization", "BM_FloorSortByOrganization");
    ratio("BM_NarrowingSearch", "BM_FloorSearch");
    benchmark::Shutdown();
    return 0;
}
