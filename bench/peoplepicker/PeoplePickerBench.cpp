// The people picker's lists over 10,000 contacts: building the sorted lists,
// re-sorting after a store change and a typed search sequence, each beside
// a bare loop doing the same work (std::sort with the same comparison, a
// QString::contains loop over the same flat texts). Prints the ratios.
//
// Each timed pass is a function of its own (the pass* functions below), so
// that an instruction count leaves the set-up out: run the program under
// valgrind --tool=callgrind and read the inclusive cost of each pass*
// function (callgrind_annotate --inclusive=yes); each runs 5 times.

#include "WABKPeoplePickerLists.h"
#include "WABKContactSearchQuery.h"
#include "WABKPeoplePickerSearch.h"

#include "WCKEditableCopyPerson.h"
#include "WCKGlobals.h"
#include "WCKPersonCompare.h"

#include "platform/addressbook/ABGlobals.h"
#include "platform/addressbook/ABMultiValue.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include "TimesReporter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int Contacts = 10000;

const QList<WCKPersonPtr> &contacts()
{
    static const QList<WCKPersonPtr> list = [] {
        const char *firsts[] = {"Anna", "Bruno", "Chloé", "Dora", "Émile", "Farid", "Greta", "Hugo", "Inès", "Jonas"};
        const char *lasts[] = {"Martin", "Bernard", "Dubois", "Thomas", "Robert", "Richard", "Petit", "Durand"};
        QList<WCKPersonPtr> l;
        for (int i = 0; i < Contacts; ++i) {
            platform::ABMutableMultiValue emails;
            emails.addValue(QStringLiteral("p%1@example.org").arg(i), platform::kABWorkLabel);
            QVariantMap d{
                {platform::kABUIDProperty, QStringLiteral("bench-%1:ABPerson").arg(i)},
                {platform::kABFirstNameProperty, QString::fromUtf8(firsts[(i * 7) % 10])},
                {platform::kABLastNameProperty, QStringLiteral("%1 %2").arg(QString::fromUtf8(lasts[(i * 3) % 8])).arg(i)},
                {platform::kABOrganizationProperty, QStringLiteral("Company %1").arg(i % 97)},
                {platform::kABNoteProperty, QStringLiteral("Met at the garden fair")},
            };
            if (i % 3)
                d.insert(platform::kABEmailProperty, emails.toVariant());
            l << WCKEditableCopyPerson::personWithDictionary(d);
        }
        return l;
    }();
    return list;
}

bool less(const WCKPersonPtr &a, const WCKPersonPtr &b)
{
    return WCKPersonCompareFullName(*a, *b) < 0;
}

// The typed sequence: each text lengthens the one before.
const QStringList kTyped{QStringLiteral("a"), QStringLiteral("an"), QStringLiteral("ann"), QStringLiteral("anna"),
                         QStringLiteral("anna m")};

// The timed passes.
[[gnu::noinline]] qsizetype passBuildLists()
{
    WABKPeoplePickerLists lists;
    lists.setContents(contacts(), {});
    return lists.emailSortedContacts().size();
}

[[gnu::noinline]] qsizetype passBareSort()
{
    QList<WCKPersonPtr> copy = contacts();
    std::sort(copy.begin(), copy.end(), less);
    return copy.size();
}

[[gnu::noinline]] void passResortAfterChange(WABKPeoplePickerLists &lists, const QVariantMap &notice)
{
    lists.apply(notice, nullptr);
}

[[gnu::noinline]] void passBareResort(QList<WCKPersonPtr> &sorted)
{
    std::sort(sorted.begin(), sorted.end(), less);
}

[[gnu::noinline]] qsizetype passSearchSequence(const WABKPeoplePickerLists &lists)
{
    QList<WCKPersonPtr> shown = lists.allSortedContacts();
    QString previous;
    for (const QString &typed : kTyped) {
        using namespace WABKContactSearchQuery;
        const QString query = normalizedQuery(typed);
        const QList<WCKPersonPtr> candidates =
            narrows(query, previous, true, Removal::Everywhere) ? shown : lists.allSortedContacts();
        shown = lists.filter(candidates, queryWords(query), true, false);
        previous = typed;
    }
    return shown.size();
}

[[gnu::noinline]] int passBareSearchSequence(const QStringList &texts)
{
    int found = 0;
    for (const QString &typed : kTyped) {
        const QStringList words = typed.split(QLatin1Char(' '));
        for (const QString &text : texts)
            if (std::all_of(words.begin(), words.end(), [&](const QString &w) { return text.contains(w); }))
                ++found;
    }
    return found;
}

void BM_BuildLists(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(passBuildLists());
}

void BM_BareSort(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(passBareSort());
}

void BM_ResortAfterChange(benchmark::State &state)
{
    WABKPeoplePickerLists lists;
    lists.setContents(contacts(), {});
    const QVariantMap notice{{platform::kABUpdatedRecords, QVariantList{contacts().at(42)->uniqueId()}}};
    for (auto _ : state)
        passResortAfterChange(lists, notice);
}

void BM_BareResort(benchmark::State &state)
{
    QList<WCKPersonPtr> sorted = contacts();
    std::sort(sorted.begin(), sorted.end(), less);
    for (auto _ : state) {
        passBareResort(sorted);
        benchmark::DoNotOptimize(sorted.size());
    }
}

void BM_SearchSequence(benchmark::State &state)
{
    WABKPeoplePickerLists lists;
    lists.setContents(contacts(), {});
    lists.filter(lists.allSortedContacts(), {QStringLiteral("warm")}, true, false); // search texts made once
    for (auto _ : state)
        benchmark::DoNotOptimize(passSearchSequence(lists));
}

void BM_BareSearchSequence(benchmark::State &state)
{
    QStringList texts;
    for (const WCKPersonPtr &p : contacts())
        texts << WABKPeoplePickerSearch::foldedKey(p->flatStringRepresentation());
    for (auto _ : state)
        benchmark::DoNotOptimize(passBareSearchSequence(texts));
}

BENCHMARK(BM_BuildLists)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_BareSort)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ResortAfterChange)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_BareResort)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SearchSequence)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_BareSearchSequence)->Unit(benchmark::kMillisecond)->Iterations(5);

double timeOf(const TimesReporter &reporter, const char *name)
{
    for (const auto &[run, time] : reporter.times)
        if (run == name || run.rfind(std::string(name) + "/", 0) == 0)
            return time;
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir folder;
    const QByteArray home = QFile::encodeName(folder.path());
    for (const char *var : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        setenv(var, home.constData(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    WCKPerson::loadDefaultProperties();
    contacts(); // made before timing
    benchmark::Initialize(&argc, argv);
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const struct {
        const char *what, *ours, *bare;
    } pairs[] = {{"build the sorted lists / std::sort", "BM_BuildLists", "BM_BareSort"},
                 {"re-sort after a change / std::sort", "BM_ResortAfterChange", "BM_BareResort"},
                 {"search sequence / contains loop", "BM_SearchSequence", "BM_BareSearchSequence"}};
    for (const auto &pair : pairs) {
        const double ours = timeOf(reporter, pair.ours), bare = timeOf(reporter, pair.bare);
        if (ours > 0 && bare > 0)
            std::printf("%d contacts, %s = %.2fx (aim: within 2x)\n", Contacts, pair.what, ours / bare);
    }
    return 0;
}
