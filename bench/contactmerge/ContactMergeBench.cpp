// A twenty-key contact template merged into 10,000 contacts, and the same
// contacts exported as CSV with twenty columns, each beside a bare loop that
// builds the same text straight from valueForProperty. Prints the ratios.

#include "WCKEditableCopyPerson.h"
#include "WCKGlobals.h"
#include "WCKMultiValue.h"
#include "WCKPersonExport.h"
#include "WCKPersonExportExtensions.h"
#include "WCKPersonMergeKeys.h"

#include "platform/addressbook/ABGlobals.h"
#include "platform/addressbook/ABMultiValue.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include "TimesReporter.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

constexpr int Contacts = 10000;

QVariant multi(std::initializer_list<std::pair<QString, QVariant>> entries)
{
    platform::ABMutableMultiValue mv;
    for (const auto &[label, value] : entries)
        mv.addValue(value, label);
    mv.setPrimaryIdentifier(mv.identifierAtIndex(0));
    return mv.toVariant();
}

const QList<WCKPersonPtr> &contacts()
{
    static const QList<WCKPersonPtr> list = [] {
        QList<WCKPersonPtr> l;
        for (int i = 0; i < Contacts; ++i) {
            QVariantMap d = {
                {kWCKUIDProperty, QStringLiteral("bench-%1:ABPerson").arg(i)},
                {kWCKFirstNameProperty, QStringLiteral("First%1").arg(i)},
                {kWCKLastNameProperty, QStringLiteral("Last%1").arg(i)},
                {kWCKMiddleNameProperty, QStringLiteral("M")},
                {kWCKTitleProperty, QStringLiteral("Dr")},
                {kWCKOrganizationProperty, QStringLiteral("Company %1").arg(i % 97)},
                {kWCKDepartmentProperty, QStringLiteral("Sales")},
                {kWCKJobTitleProperty, QStringLiteral("Engineer")},
                {kWCKNicknameProperty, QStringLiteral("N%1").arg(i)},
                {kWCKNoteProperty, QStringLiteral("A note, with a comma")},
                {kWCKPhoneProperty, multi({{kWCKWorkLabel, QStringLiteral("+33 1 %1").arg(i)},
                                           {kWCKHomeLabel, QStringLiteral("+33 2 %1").arg(i)},
                                           {kWCKPhoneMobileLabel, QStringLiteral("+33 6 %1").arg(i)}})},
                {kWCKEmailProperty, multi({{kWCKWorkLabel, QStringLiteral("w%1@example.org").arg(i)},
                                           {kWCKHomeLabel, QStringLiteral("h%1@example.org").arg(i)}})},
                {kWCKURLsProperty, multi({{kWCKWorkLabel, QStringLiteral("https://example.org/%1").arg(i)}})},
                {kWCKAddressProperty,
                 multi({{kWCKWorkLabel, QVariantMap{{kWCKAddressStreetKey, QStringLiteral("%1 Main Street").arg(i)},
                                                    {kWCKAddressCityKey, QStringLiteral("Springfield")},
                                                    {kWCKAddressZIPKey, QStringLiteral("12345")},
                                                    {kWCKAddressStateKey, QStringLiteral("IL")},
                                                    {kWCKAddressCountryKey, QStringLiteral("USA")}}}})},
            };
            l << WCKEditableCopyPerson::personWithDictionary(d);
        }
        return l;
    }();
    return list;
}

// The twenty keys and how a bare loop reads each value.
struct Key
{
    const char *key;
    QString (*value)(const WCKPerson &p);
};

QString plain(const WCKPerson &p, const QString &property) { return p.valueForProperty(property).toString(); }
QString labelled(const WCKPerson &p, const QString &property, const QString &label)
{
    const auto list = WCKMultiValue::fromVariant(p.valueForProperty(property));
    return list ? WCKMultiValue::valueForLabel(*list, label).toString() : QString();
}
QString workAddress(const WCKPerson &p, const QString &field)
{
    const auto list = WCKMultiValue::fromVariant(p.valueForProperty(kWCKAddressProperty));
    return list ? WCKMultiValue::valueForLabel(*list, kWCKWorkLabel).toMap().value(field).toString() : QString();
}

const QList<Key> &keys()
{
    static const QList<Key> k = {
        {"${contact.firstname}", [](const WCKPerson &p) { return plain(p, kWCKFirstNameProperty); }},
        {"${contact.lastname}", [](const WCKPerson &p) { return plain(p, kWCKLastNameProperty); }},
        {"${contact.middlename}", [](const WCKPerson &p) { return plain(p, kWCKMiddleNameProperty); }},
        {"${contact.title}", [](const WCKPerson &p) { return plain(p, kWCKTitleProperty); }},
        {"${contact.organization}", [](const WCKPerson &p) { return plain(p, kWCKOrganizationProperty); }},
        {"${contact.department}", [](const WCKPerson &p) { return plain(p, kWCKDepartmentProperty); }},
        {"${contact.jobtitle}", [](const WCKPerson &p) { return plain(p, kWCKJobTitleProperty); }},
        {"${contact.nickname}", [](const WCKPerson &p) { return plain(p, kWCKNicknameProperty); }},
        {"${contact.note}", [](const WCKPerson &p) { return plain(p, kWCKNoteProperty); }},
        {"${contact.phone.work}", [](const WCKPerson &p) { return labelled(p, kWCKPhoneProperty, kWCKWorkLabel); }},
        {"${contact.phone.home}", [](const WCKPerson &p) { return labelled(p, kWCKPhoneProperty, kWCKHomeLabel); }},
        {"${contact.phone.mobile.home}", [](const WCKPerson &p) { return labelled(p, kWCKPhoneProperty, kWCKPhoneMobileLabel); }},
        {"${contact.email.work}", [](const WCKPerson &p) { return labelled(p, kWCKEmailProperty, kWCKWorkLabel); }},
        {"${contact.email.home}", [](const WCKPerson &p) { return labelled(p, kWCKEmailProperty, kWCKHomeLabel); }},
        {"${contact.url.work}", [](const WCKPerson &p) { return labelled(p, kWCKURLsProperty, kWCKWorkLabel); }},
        {"${contact.address.street.work}", [](const WCKPerson &p) { return workAddress(p, kWCKAddressStreetKey); }},
        {"${contact.address.city.work}", [](const WCKPerson &p) { return workAddress(p, kWCKAddressCityKey); }},
        {"${contact.address.postal.work}", [](const WCKPerson &p) { return workAddress(p, kWCKAddressZIPKey); }},
        {"${contact.address.state.work}", [](const WCKPerson &p) { return workAddress(p, kWCKAddressStateKey); }},
        {"${contact.address.country.work}", [](const WCKPerson &p) { return workAddress(p, kWCKAddressCountryKey); }},
    };
    return k;
}

const QString &templateText()
{
    static const QString t = [] {
        QString s = QStringLiteral("Dear reader,\n");
        for (const Key &k : keys())
            s += QStringLiteral("Line with %1 in it.\n").arg(QLatin1String(k.key));
        return s;
    }();
    return t;
}

void BM_Merge(benchmark::State &state)
{
    for (auto _ : state) {
        qsizetype total = 0;
        for (const WCKPersonPtr &p : contacts())
            total += WCKPersonMerge::mergeFromTemplate(p.get(), templateText(), QStringLiteral("contact")).size();
        benchmark::DoNotOptimize(total);
    }
}

void BM_BareMerge(benchmark::State &state)
{
    for (auto _ : state) {
        qsizetype total = 0;
        for (const WCKPersonPtr &p : contacts()) {
            QString s = templateText();
            for (const Key &k : keys())
                s.replace(QLatin1String(k.key), k.value(*p));
            total += s.size();
        }
        benchmark::DoNotOptimize(total);
    }
}

void BM_Export(benchmark::State &state)
{
    QStringList columns;
    for (const Key &k : keys())
        columns << QString::fromLatin1(k.key);
    for (auto _ : state)
        benchmark::DoNotOptimize(WCKPersonExportExtensions::csvString(contacts(), columns, QStringLiteral(",")).size());
}

void BM_BareExport(benchmark::State &state)
{
    const QString comma = QStringLiteral(",");
    for (auto _ : state) {
        QStringList header;
        for (const Key &k : keys())
            header << WCKPersonExportExtensions::columnName(QString::fromLatin1(k.key));
        QString out = header.join(comma) + QStringLiteral("\r\n");
        for (const WCKPersonPtr &p : contacts()) {
            QStringList fields;
            for (const Key &k : keys())
                fields << WCKPersonExport::csvField(k.value(*p), comma);
            out += fields.join(comma) + QStringLiteral("\r\n");
        }
        benchmark::DoNotOptimize(out.size());
    }
}

BENCHMARK(BM_Merge)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BareMerge)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Export)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BareExport)->Unit(benchmark::kMillisecond)->Iterations(3);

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
    contacts(); // made before timing
    benchmark::Initialize(&argc, argv);
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double merge = timeOf(reporter, "BM_Merge"), bareMerge = timeOf(reporter, "BM_BareMerge");
    const double exportTime = timeOf(reporter, "BM_Export"), bareExport = timeOf(reporter, "BM_BareExport");
    if (merge > 0 && bareMerge > 0)
        std::printf("%d contacts, 20 keys: merge / bare loop = %.2fx (aim: within 2x)\n", Contacts, merge / bareMerge);
    if (exportTime > 0 && bareExport > 0)
        std::printf("%d contacts, 20 columns: CSV export / bare loop = %.2fx (aim: within 1.5x)\n", Contacts,
                    exportTime / bareExport);
    return 0;
}
