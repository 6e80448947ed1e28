// Smart-group rules over 10,000 contacts: the elements converted from three
// rules (name contains, birthday within two weeks, no category) evaluated
// on every contact, beside a bare loop that reads the same stored values
// and decides the same tests by hand. Prints ours/floor at the end.

#include "WABSmartListConversion.h"
#include "WABSmartListRuleTable.h"

#include "WCKGlobals.h"
#include "WCKPerson.h"

#include "platform/addressbook/ABGlobals.h"
#include "platform/addressbook/ABMultiValue.h"
#include "platform/addressbook/ABPerson.h"
#include "platform/addressbook/ABSearchElementFields.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

using namespace platform;

namespace {

constexpr int kPeople = 10000;
const QDate kToday(2026, 12, 14);
double g_ours = 0, g_floor = 0;
int g_oursFound = 0, g_floorFound = 0;

const QList<ABPersonPtr> &people()
{
    static const QList<ABPersonPtr> all = [] {
        ABPerson::addPropertiesAndTypes(WCKPerson::ownPropertiesAndTypes());
        QList<ABPersonPtr> out;
        for (int i = 0; i < kPeople; ++i) {
            auto p = ABPerson::create();
            p->setValueForProperty(QStringLiteral("First%1").arg(i), kABFirstNameProperty);
            p->setValueForProperty(QStringLiteral("Name%1").arg(i % 500), kABLastNameProperty);
            p->setValueForProperty(QDateTime(QDate(1970 + i % 40, 1 + i % 12, 1 + i % 28), QTime(12, 0)),
                                   kABBirthdayProperty);
            if (i % 3) {
                ABMutableMultiValue categories;
                categories.addValue(i % 2 ? QStringLiteral("work") : QStringLiteral("0"), kWCKLabelCategory);
                p->setValueForProperty(categories.toVariant(), kWCKLabelProperty);
            }
            out.append(p);
        }
        return out;
    }();
    return all;
}

QVariantMap rule(const QString &key, int code, int kind, const QVariant &value, int unit = 0)
{
    return {{"dataKey", key}, {"ruleData", QVariantMap{{"key", code}}}, {"selectionType", kind},
            {"value", value}, {"unit", unit}};
}

ABSearchElement element()
{
    using namespace WABSmartListRuleTable;
    const QVariantMap rules{
        {"Rules", QVariantList{rule(kFullNameKey, kABContainsSubStringCaseInsensitive, TextValue, "name42"),
                               rule(kABBirthdayProperty, kABWithinIntervalAroundTodayYearless, IntervalValue, "2", 1),
                               rule(kWCKLabelProperty, kABEqual, PopUpValue, QVariantMap{{"uid", "0"}})}},
        {"AnyOrAnd", 0}};
    return WABSmartListConversion::elementForRules(rules);
}

void BM_ConvertedElements(benchmark::State &state)
{
    const auto &all = people();
    const ABSearchElement e = element();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        int n = 0;
        for (const auto &p : all)
            n += ABSearchElementFields::matchesRecord(e, p.get(), kToday);
        benchmark::DoNotOptimize(n);
        g_oursFound = n;
        g_ours += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    g_ours /= double(state.iterations());
}

// The same three tests written out over the stored values.
void BM_BareLoop(benchmark::State &state)
{
    const auto &all = people();
    const QString needle = QStringLiteral("name42");
    const QStringList names{kABFirstNameProperty, kABMiddleNameProperty, kABLastNameProperty,
                            kABFirstNamePhoneticProperty, kABMiddleNamePhoneticProperty, kABLastNamePhoneticProperty};
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        int n = 0;
        for (const auto &p : all) {
            bool match = false;
            for (const QString &property : names)
                match = match || p->valueForProperty(property).toString().contains(needle, Qt::CaseInsensitive);
            if (!match) {
                const QDate birthday = p->valueForProperty(kABBirthdayProperty).toDateTime().date();
                for (int y = kToday.year() - 1; y <= kToday.year() + 1 && !match; ++y)
                    match = qAbs(kToday.daysTo(QDate(y, birthday.month(), birthday.day()))) <= 14;
            }
            if (!match) {
                const auto categories = ABMultiValue::fromVariant(p->valueForProperty(kWCKLabelProperty));
                match = !categories;
                for (int i = 0; categories && i < categories->count() && !match; ++i)
                    match = categories->valueAtIndex(i).toString() == QStringLiteral("0");
            }
            n += match;
        }
        benchmark::DoNotOptimize(n);
        g_floorFound = n;
        g_floor += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    g_floor /= double(state.iterations());
}

BENCHMARK(BM_ConvertedElements)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_BareLoop)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    std::printf("\nevaluate converted elements / bare loop: %.2f (%.1f ms / %.1f ms), %d and %d contacts found\n",
                g_ours / g_floor, g_ours * 1000, g_floor * 1000, g_oursFound, g_floorFound);
    return g_oursFound == g_floorFound ? 0 : 1;
}
