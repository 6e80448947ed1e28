// Completion while typing over 10,000 contacts: the edition panel's first
// name field and the address sheet's city field, each beside a bare loop over
// the same stored values doing the same prefix test (case-blind), keeping
// each value once and sorting case-blind. Prints ours/floor for both.

#include "WABKAddressEditLayouts.h"
#include "WABKContactEditionController.h"
#include "WABKContactMultiAddress.h"
#include "WABKEditionLogic.h"
#include "WTKCompleteTextField.h"

#include "TimesReporter.h"

#include "platform/addressbook/ABAddressBook.h"
#include "platform/addressbook/ABGlobals.h"
#include "platform/addressbook/ABMultiValue.h"
#include "platform/addressbook/ABPerson.h"
#include "platform/foundation/UserDefaults.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QSet>
#include <QTemporaryDir>
#include <QUuid>

#include <benchmark/benchmark.h>

#include <cstdio>

using namespace platform;

namespace {

const int kContacts = qEnvironmentVariableIsSet("AUTOFILL_BENCH_COUNT")
    ? qEnvironmentVariableIntValue("AUTOFILL_BENCH_COUNT")
    : 10000;

const char *const kFirst[] = {"Marie", "Martin", "Mathis", "Paul", "Pierre", "Malo", "Camille", "Manon",
                              "Lucas", "Maxime", "Sophie", "Marc"};
const char *const kCities[] = {"Marseille", "Madrid", "Malaga", "Paris", "Lyon", "Mannheim", "Manchester",
                               "Nantes", "Marbella", "Lille", "Mâcon", "Montréal"};

QStringList g_firstNames;
QStringList g_cities;
// Made in main, gone before the application.
WABKContactEditionController *g_panel = nullptr;
WABKContactMultiAddress *g_addresses = nullptr;

void fillBook()
{
    ABAddressBook *book = ABAddressBook::sharedAddressBook();
    for (int i = 0; i < kContacts; ++i) {
        const QString uid = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() + QStringLiteral(":ABPerson");
        ABPersonPtr person = ABPerson::createWithUniqueId(uid);
        const QString first = QString::fromUtf8(kFirst[i % 12]) + (i % 3 ? QString::number(i % 97) : QString());
        const QString city = QString::fromUtf8(kCities[(i / 12) % 12]) + (i % 5 ? QString() : QStringLiteral(" %1").arg(i % 41));
        person->setValueForProperty(first, kABFirstNameProperty);
        person->setValueForProperty(QStringLiteral("Name%1").arg(i), kABLastNameProperty);
        ABMutableMultiValue addresses;
        addresses.addValue(QVariantMap{{kABAddressCityKey, city}, {kABAddressStreetKey, QStringLiteral("%1 Rue").arg(i)}},
                           kABHomeLabel);
        person->setValueForProperty(addresses.toVariant(), kABAddressProperty);
        book->addRecord(person);
        g_firstNames << first;
        g_cities << city;
    }
    book->save();
}

// The floor: the stored values, a case-blind prefix test, each once, sorted case-blind.
QStringList bareCompletion(const QStringList &values, const QString &typed)
{
    QStringList found;
    QSet<QString> seen;
    for (const QString &value : values) {
        if (value.startsWith(typed, Qt::CaseInsensitive) && value != typed && !seen.contains(value)) {
            seen.insert(value);
            found << value;
        }
    }
    wabkSortCaseInsensitive(found);
    return found;
}

void typeInto(QLineEdit *edit, const QString &text)
{
    edit->setText(text);
    Q_EMIT edit->textEdited(text);
}

void BM_NameField(benchmark::State &state)
{
    WTKCompleteTextField *field = g_panel->completingField(WABKIdentityField::FirstName);
    for (auto _ : state) {
        typeInto(field->lineEdit(), QStringLiteral("Ma"));
        benchmark::DoNotOptimize(field->count());
    }
}

void BM_NameFloor(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(bareCompletion(g_firstNames, QStringLiteral("Ma")).size());
}

// The name field's part that is not drawing: the book's index and the
// candidates, without filling the field's list.
void BM_NameSearchOnly(benchmark::State &state)
{
    ABAddressBook *book = ABAddressBook::sharedAddressBook();
    for (auto _ : state) {
        const QStringList values = book->personTextsWithPrefix(kABFirstNameProperty, QString(), QStringLiteral("Ma"));
        benchmark::DoNotOptimize(wabkNameCompletionCandidates(values, QStringLiteral("Ma")).size());
    }
}

void BM_CityField(benchmark::State &state)
{
    QLineEdit *city = g_addresses->lineField(WABKAddressEditField::City);
    for (auto _ : state) {
        typeInto(city, QStringLiteral("Ma"));
        benchmark::DoNotOptimize(g_addresses->completionList(WABKAddressEditField::City).size());
    }
}

// A contact changed between two keystrokes: the book's index reads that
// record again, not the others.
void BM_CityFieldAfterAnEdit(benchmark::State &state)
{
    QLineEdit *city = g_addresses->lineField(WABKAddressEditField::City);
    const ABPersonPtr person = ABAddressBook::sharedAddressBook()->people().first();
    int round = 0;
    for (auto _ : state) {
        ABMutableMultiValue addresses;
        addresses.addValue(QVariantMap{{kABAddressCityKey, QStringLiteral("Mantes %1").arg(++round % 7)}},
                           kABHomeLabel);
        person->setValueForProperty(addresses.toVariant(), kABAddressProperty);
        typeInto(city, QStringLiteral("Ma"));
        benchmark::DoNotOptimize(g_addresses->completionList(WABKAddressEditField::City).size());
    }
}

void BM_CityFloor(benchmark::State &state)
{
    // The city field's candidates begin with the text in its case.
    for (auto _ : state) {
        QStringList found;
        QSet<QString> seen;
        for (const QString &value : std::as_const(g_cities)) {
            if (value.startsWith(QStringLiteral("Ma")) && !seen.contains(value)) {
                seen.insert(value);
                found << value;
            }
        }
        wabkSortCaseInsensitive(found);
        benchmark::DoNotOptimize(found.size());
    }
}

BENCHMARK(BM_NameField)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NameFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NameSearchOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CityField)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CityFieldAfterAnEdit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CityFloor)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toUtf8());
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
    QApplication app(argc, argv);
    UserDefaults::standardUserDefaults().setBool(false, QStringLiteral("Autofill"));
    fillBook();
    auto panel = std::make_unique<WABKContactEditionController>();
    auto addresses = std::make_unique<WABKContactMultiAddress>();
    addresses->add(); // opens the address sheet
    g_panel = panel.get();
    g_addresses = addresses.get();
    benchmark::Initialize(&argc, argv);
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double nameFloor = reporter.times["BM_NameFloor"];
    const double cityFloor = reporter.times["BM_CityFloor"];
    if (nameFloor > 0 && cityFloor > 0) {
        std::printf("name field completion / bare loop over %d contacts: %.2fx\n", kContacts,
                    reporter.times["BM_NameField"] / nameFloor);
        std::printf("name search and candidates alone / bare loop: %.2fx\n",
                    reporter.times["BM_NameSearchOnly"] / nameFloor);
        std::printf("city field completion / bare loop over %d contacts: %.2fx\n", kContacts,
                    reporter.times["BM_CityField"] / cityFloor);
        std::printf("city field completion after a contact's edit / bare loop: %.2fx\n",
                    reporter.times["BM_CityFieldAfterAnEdit"] / cityFloor);
    }
    g_panel = nullptr;
    g_addresses = nullptr;
    return 0;
}
