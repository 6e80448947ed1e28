// Contact import and export figures over a generated book of 10,000
// contacts: importing 2,000 vCard cards (300 of them namesakes of contacts
// of the book) through the duplicate check and its "Add", beside the floor
// of the address book's own import of the same cards without the check;
// exporting the 10,000 as vCard, TSV and CSV, beside the floors of the bare
// writers (the vCard texts written as they are; the export's 30 columns read
// straight from each contact, quoted and guarded as the export does, joined
// by the separator). Prints ours/floor ratios at the end.

#include "RunsInTurn.h"

#include "WABAddressBookController.h"
#include "WABCategoryController.h"
#include "WABContactCustomLabelModel.h"
#include "WCKContactExport.h"

#include "WCKAddressBook.h"
#include "WCKGlobals.h"
#include "WCKGroup.h"
#include "WCKPerson.h"

#include "platform/addressbook/ABAddressBook.h"
#include "platform/addressbook/ABGlobals.h"
#include "platform/addressbook/ABMultiValue.h"
#include "platform/ui/Alert.h"

#include <QApplication>
#include <QDate>
#include <QLocale>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>

using namespace platform;

namespace {

constexpr int kPeople = 10000;
constexpr int kImported = 2000;
constexpr int kNamesakes = 300;

struct Book
{
    QTemporaryDir dir;
    std::unique_ptr<ABAddressBook> ab;
    std::unique_ptr<WABAddressBookController> list;
    QByteArray vCards; // the 2,000 cards of an import
};

Book &book()
{
    static Book *made = [] {
        auto *b = new Book;
        WCKPerson::loadDefaultProperties();
        WCKGroup::loadDefaultProperties();
        b->ab = std::make_unique<ABAddressBook>(b->dir.filePath(QStringLiteral("AddressBook.sqlite")));
        for (int i = 0; i < kPeople; ++i) {
            auto p = ABPerson::create();
            p->setValueForProperty(QStringLiteral("First%1").arg(i), kABFirstNameProperty);
            p->setValueForProperty(QStringLiteral("Last%1").arg(i % 5000), kABLastNameProperty);
            p->setValueForProperty(QStringLiteral("Company, \"%1\"\n=1+1").arg(i % 97), kABOrganizationProperty);
            b->ab->addRecord(p);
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
        for (int i = 0; i < kImported; ++i) {
            // The first 300 are namesakes of contacts of the book.
            const QString first = i < kNamesakes ? QStringLiteral("First%1").arg(i * 7) : QStringLiteral("New%1").arg(i);
            const QString last = i < kNamesakes ? QStringLiteral("Last%1").arg((i * 7) % 5000) : QStringLiteral("Imported%1").arg(i);
            b->vCards += QStringLiteral("BEGIN:VCARD\r\nVERSION:3.0\r\nN:%2;%1;;;\r\nFN:%1 %2\r\n"
                                        "TEL;type=WORK:01 23 45 67 %3\r\nEND:VCARD\r\n")
                             .arg(first, last)
                             .arg(i % 100, 2, 10, QLatin1Char('0'))
                             .toUtf8();
        }
        platform::Alert::setResponder([](const AlertRequest &) { return AlertAnswer{0, false}; });
        // One import through the plain path, undone, before anything is
        // timed: what the first import of a process pays whichever way it
        // goes (the card reader's and the list's first use, the first save
        // of added records) would otherwise fall on whichever side runs
        // first. What only the duplicate check pays on its first use stays
        // in its own timing.
        const QList<WCKPersonPtr> warm = b->list->addRecordToImportedGroup(WCKPerson::peopleFromVCardData(b->vCards));
        for (const WCKPersonPtr &person : warm)
            WCKAddressBook::sharedAddressBook()->removeRecord(person);
        WCKAddressBook::sharedAddressBook()->save();
        return b;
    }();
    return *made;
}

// Each run starts from the same book: the cards added are removed again, untimed.
void removeAdded(benchmark::State &state, const QList<WCKPersonPtr> &added)
{
    state.PauseTiming();
    WCKAddressBook *store = WCKAddressBook::sharedAddressBook();
    for (const WCKPersonPtr &person : added)
        store->removeRecord(person);
    store->save();
    state.ResumeTiming();
}

void BM_ImportWithCheck(benchmark::State &state)
{
    Book &b = book();
    for (auto _ : state) {
        const QList<WCKPersonPtr> added = b.list->addContacts(WCKPerson::peopleFromVCardData(b.vCards));
        if (added.size() != kImported)
            state.SkipWithError("not every card was added");
        removeAdded(state, added);
    }
}
BENCHMARK(BM_ImportWithCheck)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_FloorImport(benchmark::State &state)
{
    Book &b = book();
    for (auto _ : state) {
        const QList<WCKPersonPtr> added = b.list->addRecordToImportedGroup(WCKPerson::peopleFromVCardData(b.vCards));
        removeAdded(state, added);
    }
}
BENCHMARK(BM_FloorImport)->Unit(benchmark::kMillisecond)->Iterations(3);

void exportAs(benchmark::State &state, const char *type)
{
    Book &b = book();
    const QList<WCKPersonPtr> people = WCKAddressBook::sharedAddressBook()->people();
    const QString path = b.dir.filePath(QStringLiteral("export.") + QString::fromLatin1(type));
    for (auto _ : state)
        if (!WCKContactExport::writeExport(people, QString::fromLatin1(type), path))
            state.SkipWithError("export failed");
}
void BM_ExportVCard(benchmark::State &state) { exportAs(state, "vcf"); }
BENCHMARK(BM_ExportVCard)->Unit(benchmark::kMillisecond);
void BM_ExportTsv(benchmark::State &state) { exportAs(state, "tsv"); }
BENCHMARK(BM_ExportTsv)->Unit(benchmark::kMillisecond);
void BM_ExportCsv(benchmark::State &state) { exportAs(state, "csv"); }
BENCHMARK(BM_ExportCsv)->Unit(benchmark::kMillisecond);

void writeFile(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(bytes);
        file.commit();
    }
}

void BM_FloorVCard(benchmark::State &state)
{
    Book &b = book();
    const QList<WCKPersonPtr> people = WCKAddressBook::sharedAddressBook()->people();
    for (auto _ : state) {
        QString text;
        for (const WCKPersonPtr &person : people)
            text += person->vCardRepresentationAsString();
        writeFile(b.dir.filePath(QStringLiteral("floor.vcf")), text.toUtf8());
    }
}
BENCHMARK(BM_FloorVCard)->Unit(benchmark::kMillisecond);

// The export's cell, written the plainest way: a formula start guarded, the
// cell quoted when it holds the separator, a quote or a line break.
QString floorCell(QString value, QChar separator)
{
    if (!value.isEmpty() && QStringLiteral("=+-@\t\r").contains(value.front()))
        value.prepend(QLatin1Char('\''));
    if (!value.contains(separator) && !value.contains(QLatin1Char('"')) && !value.contains(QLatin1Char('\n'))
        && !value.contains(QLatin1Char('\r')) && !(!value.isEmpty() && (value.front().isSpace() || value.back().isSpace())))
        return value;
    return QLatin1Char('"') + value.replace(QLatin1String("\""), QLatin1String("\"\"")) + QLatin1Char('"');
}

// The value of a multi-valued property under a label (a key of it for an
// address).
QString labelled(const WCKPerson &person, const QString &property, const QString &label, const QString &key = {})
{
    const auto values = ABMultiValue::fromVariant(person.valueForProperty(property));
    if (!values)
        return {};
    for (int i = 0; i < values->count(); ++i) {
        if (values->labelAtIndex(i) == label)
            return key.isEmpty() ? values->valueAtIndex(i).toString() : values->valueAtIndex(i).toMap().value(key).toString();
    }
    return {};
}

// The export's 30 columns (its header, then each contact's values: plain
// properties, labelled values, the birthday, the groups; no categories
// without a category controller), joined by the separator.
void floorDelimited(benchmark::State &state, QChar separator)
{
    Book &b = book();
    const QList<WCKPersonPtr> people = WCKAddressBook::sharedAddressBook()->people();
    using Cell = std::function<QString(const WCKPerson &)>;
    const auto plain = [](const QString &property) {
        return Cell([property](const WCKPerson &p) { return p.valueForProperty(property).toString(); });
    };
    const auto of = [](const QString &property, const QString &label, const QString &key = {}) {
        return Cell([=](const WCKPerson &p) { return labelled(p, property, label, key); });
    };
    const QList<std::pair<QString, Cell>> columns{
        {QStringLiteral("firstname"), plain(kABFirstNameProperty)},
        {QStringLiteral("lastname"), plain(kABLastNameProperty)},
        {QStringLiteral("middlename"), plain(kABMiddleNameProperty)},
        {QStringLiteral("title"), plain(kABTitleProperty)},
        {QStringLiteral("suffix"), plain(kABSuffixProperty)},
        {QStringLiteral("nickname"), plain(kABNicknameProperty)},
        {QStringLiteral("organization"), plain(kABOrganizationProperty)},
        {QStringLiteral("department"), plain(kABDepartmentProperty)},
        {QStringLiteral("jobtitle"), plain(kABJobTitleProperty)},
        {QStringLiteral("email.work"), of(kABEmailProperty, kABWorkLabel)},
        {QStringLiteral("email.home"), of(kABEmailProperty, kABHomeLabel)},
        {QStringLiteral("phone.work"), of(kABPhoneProperty, kABWorkLabel)},
        {QStringLiteral("phone.home"), of(kABPhoneProperty, kABHomeLabel)},
        {QStringLiteral("phone.mobile.home"), of(kABPhoneProperty, kABPhoneMobileLabel)},
        {QStringLiteral("phone.fax.work"), of(kABPhoneProperty, kABPhoneWorkFAXLabel)},
        {QStringLiteral("url.primary"), [](const WCKPerson &p) {
             const auto urls = ABMultiValue::fromVariant(p.valueForProperty(kABURLsProperty));
             return urls ? urls->primaryValue().toString() : QString();
         }},
        {QStringLiteral("address.street.work"), of(kABAddressProperty, kABWorkLabel, kABAddressStreetKey)},
        {QStringLiteral("address.city.work"), of(kABAddressProperty, kABWorkLabel, kABAddressCityKey)},
        {QStringLiteral("address.state.work"), of(kABAddressProperty, kABWorkLabel, kABAddressStateKey)},
        {QStringLiteral("address.postal.work"), of(kABAddressProperty, kABWorkLabel, kABAddressZIPKey)},
        {QStringLiteral("address.country.work"), of(kABAddressProperty, kABWorkLabel, kABAddressCountryKey)},
        {QStringLiteral("address.street.home"), of(kABAddressProperty, kABHomeLabel, kABAddressStreetKey)},
        {QStringLiteral("address.city.home"), of(kABAddressProperty, kABHomeLabel, kABAddressCityKey)},
        {QStringLiteral("address.state.home"), of(kABAddressProperty, kABHomeLabel, kABAddressStateKey)},
        {QStringLiteral("address.postal.home"), of(kABAddressProperty, kABHomeLabel, kABAddressZIPKey)},
        {QStringLiteral("address.country.home"), of(kABAddressProperty, kABHomeLabel, kABAddressCountryKey)},
        {QStringLiteral("date.short.birthday"), [](const WCKPerson &p) {
             const QDate birthday = p.valueForProperty(kABBirthdayProperty).toDate();
             return birthday.isValid() ? QLocale().toString(birthday, QLocale::ShortFormat) : QString();
         }},
        {QStringLiteral("groups"), [](const WCKPerson &p) {
             QStringList names;
             for (const WCKRecordPtr &group : p.parentGroups())
                 if (group)
                     names << group->valueForProperty(kWCKGroupNameProperty).toString();
             return names.join(QLatin1String(", "));
         }},
        {QStringLiteral("categories"), [](const WCKPerson &) { return QString(); }},
        {QStringLiteral("note"), plain(kABNoteProperty)},
    };
    for (auto _ : state) {
        QStringList cells;
        for (const auto &column : columns)
            cells << floorCell(column.first, separator);
        QString text = cells.join(separator) + QLatin1String("\r\n");
        for (const WCKPersonPtr &person : people) {
            cells.clear();
            for (const auto &column : columns)
                cells << floorCell(column.second(*person), separator);
            text += cells.join(separator) + QLatin1String("\r\n");
        }
        writeFile(b.dir.filePath(QStringLiteral("floor.txt")), text.toUtf8());
    }
}
void BM_FloorTsv(benchmark::State &state) { floorDelimited(state, QLatin1Char('\t')); }
BENCHMARK(BM_FloorTsv)->Unit(benchmark::kMillisecond);
void BM_FloorCsv(benchmark::State &state) { floorDelimited(state, QLatin1Char(',')); }
BENCHMARK(BM_FloorCsv)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // An import of the 2,000 cards takes a few tens of milliseconds, three
    // times on each side: the two sides are timed in turn, seven times (each
    // run starting from the same book), and read by their medians.
    book();
    std::map<std::string, double> times = medianTimesInTurn({"^BM_ImportWithCheck/", "^BM_FloorImport/"}, 7);
    times.merge(medianTimesInTurn({"^BM_Export", "^BM_Floor(VCard|Tsv|Csv)$"}, 1));
    const auto ratio = [&](const char *ours, const char *floor) {
        const double a = times[ours], f = times[floor];
        if (a > 0 && f > 0)
            std::printf("%-36s %8.2fx %s\n", ours, a / f, floor);
    };
    std::printf("\nours / floor (aim: 1.5x)\n");
    ratio("BM_ImportWithCheck/iterations:3", "BM_FloorImport/iterations:3");
    ratio("BM_ExportVCard", "BM_FloorVCard");
    ratio("BM_ExportTsv", "BM_FloorTsv");
    ratio("BM_ExportCsv", "BM_FloorCsv");
    benchmark::Shutdown();
    return 0;
}
