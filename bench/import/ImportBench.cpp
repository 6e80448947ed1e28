// 10,000-line CSV files of contacts and of tasks read and turned into
// records, beside a bare CSV parse plus raw SQLite inserts of its fields
// (contacts), or the reader plus raw SQLite inserts of the rows the task
// import writes into a fresh copy of an empty task store (tasks); and
// 1,000 contacts merged into an .odt beside libzip alone rewriting the body
// part 1,000 times. Prints the ratios.

#include "WABCsvContactMapping.h"
#include "WABDelimitedTextReader.h"
#include "WABFusion.h"
#include "WABTaskCsvImportController.h"

#include "WBRKTodoManager.h"
#include "WCKAddressBook.h"
#include "WCKPerson.h"

#include "platform/addressbook/ABAddressBook.h"
#include "platform/addressbook/ABGlobals.h"
#include "platform/zip/ZipArchive.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include "RawInserts.h"
#include "TimesReporter.h"

#include <benchmark/benchmark.h>
#include <zip.h>

#include <cstdio>

namespace {

constexpr int Rows = 10000;
constexpr int Merges = 1000;

QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    return dir;
}

QString writeFile(const QString &name, const QByteArray &bytes)
{
    const QString path = folder().filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

const QString &contactsCsv()
{
    static const QString path = [] {
        QByteArray text;
        for (int i = 0; i < Rows; ++i)
            text += QStringLiteral("First%1,Last%1,\"Company %2, Inc.\",+33 1 %1,w%1@example.org,%1 Main St,Paris,"
                                   "4/1/75\r\n")
                        .arg(i)
                        .arg(i % 97)
                        .toUtf8();
        return writeFile(QStringLiteral("contacts.csv"), text);
    }();
    return path;
}

const QString &tasksCsv()
{
    static const QString path = [] {
        QByteArray text;
        for (int i = 0; i < Rows; ++i)
            text += QStringLiteral("Task %1,%2,01/05/26,01/09/26,,10033,Email\n").arg(i).arg(i % 6).toUtf8();
        return writeFile(QStringLiteral("tasks.csv"), text);
    }();
    return path;
}

// A bare parse: split lines and fields, no quoting, then the rows inserted
// raw, as they are split.
void bareParseAndInsert(const QString &path, int columns)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    const QString text = QString::fromUtf8(file.readAll());
    QTemporaryDir dir;
    RawInserter inserter(dir.filePath(QStringLiteral("bare.sqlite")), columns);
    for (const QStringView line : QStringView(text).split(QLatin1Char('\n'))) {
        if (line.isEmpty())
            continue;
        const QList<QStringView> fields = line.split(QLatin1Char(','));
        inserter.insert([&fields](int c) { return c < fields.size() ? fields.at(c).toUtf8() : QByteArray(); });
    }
}

void BM_ContactImport(benchmark::State &state)
{
    using namespace WABCsvContactMapping;
    const QList<Column> columns{{2, noLabelText()}, {4, noLabelText()}, {16, noLabelText()}, {23, QString()},
                                {25, QString()},    {27, QString()},    {29, QString()},    {13, defaultDateFormat}};
    QList<Column> labelled = columns;
    for (Column &c : labelled)
        if (c.text.isEmpty())
            c.text = platform::kABHomeLabel;
    for (auto _ : state) {
        // The import ends with the people saved into the address book, as the
        // floor ends with its rows inserted.
        QTemporaryDir dir;
        platform::ABAddressBook ab(dir.filePath(QStringLiteral("AddressBook.sqlite")));
        WCKCoreDataAddressBook book(&ab);
        const auto read = WABDelimitedTextReader::readFile(contactsCsv(), std::nullopt, QStringLiteral(","));
        const ContactPlan plan(labelled);
        // The people read are added as one list, as the import hands them
        // over (WABImportSupport::addToLastImport).
        QList<WCKPersonPtr> people;
        people.reserve(read.rows.size());
        for (const QStringList &row : read.rows)
            people.append(plan.person(row, QStringLiteral("fr")));
        book.addPeople(people);
        if (!book.save())
            state.SkipWithError("the address book was not saved");
    }
}

// Through the task import sheet, as the program imports: the file read and
// shown, every line a task, one save.
void BM_TaskImport(benchmark::State &state)
{
    WABTaskCsvImportController *sheet = WABTaskCsvImportController::sharedInstance();
    for (auto _ : state) {
        QTemporaryDir dir;
        WBRKTodoManager manager(dir.filePath(QStringLiteral("Tasks.coredata")), WBRKOccurrenceWindows::none());
        sheet->setTodoManager(&manager);
        sheet->displayPanelWithFilenames({tasksCsv()});
        if (sheet->importTasks().size() != Rows)
            state.SkipWithError("the import did not add every line");
        sheet->setTodoManager(nullptr);
    }
}

void BM_BareContacts(benchmark::State &state)
{
    for (auto _ : state)
        bareParseAndInsert(contactsCsv(), 8);
}

// The import into a task store at path (or only the empty store).
bool makeTaskStore(const QString &path, bool imports)
{
    WBRKTodoManager manager(path, WBRKOccurrenceWindows::none());
    if (!imports)
        return true;
    WABTaskCsvImportController *sheet = WABTaskCsvImportController::sharedInstance();
    sheet->setTodoManager(&manager);
    sheet->displayPanelWithFilenames({tasksCsv()});
    const bool imported = sheet->importTasks().size() == Rows;
    sheet->setTodoManager(nullptr);
    return imported;
}

const std::optional<StoreRows> &taskRows()
{
    static const std::optional<StoreRows> rows = learnStoreRows(tasksCsv(), makeTaskStore);
    return rows;
}

// The reader the sheet reads with, then the rows the import writes inserted
// raw into a copy of an empty store made before the clock runs.
void BM_ReaderTasks(benchmark::State &state)
{
    runFloor(state, taskRows(), tasksCsv());
}

const QString &odtTemplate()
{
    static const QString path = [] {
        const QString file = folder().filePath(QStringLiteral("letter.odt"));
        QByteArray content = "<office:document-content><office:body><office:text>";
        for (int i = 0; i < 40; ++i)
            content += "<text:p text:style-name=\"P1\">Dear <text:span>${contact.first</text:span>name} "
                       "${contact.lastname}, a paragraph of the letter's text.</text:p>";
        content += "</office:text></office:body></office:document-content>";
        int code = 0;
        zip_t *archive = zip_open(QFile::encodeName(file).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
        static const QByteArray mimetype = "application/vnd.oasis.opendocument.text";
        static QByteArray body;
        body = content;
        zip_file_add(archive, "mimetype", zip_source_buffer(archive, mimetype.constData(), mimetype.size(), 0), 0);
        zip_set_file_compression(archive, 0, ZIP_CM_STORE, 0);
        zip_file_add(archive, "content.xml", zip_source_buffer(archive, body.constData(), body.size(), 0), 0);
        zip_close(archive);
        return file;
    }();
    return path;
}

void BM_OdtMerge(benchmark::State &state)
{
    WCKPersonPtr person = WCKPerson::create();
    person->setValueForProperty(QStringLiteral("Ada"), platform::kABFirstNameProperty);
    person->setValueForProperty(QStringLiteral("Lovelace"), platform::kABLastNameProperty);
    PagesFusion engine;
    engine.setFilePath(odtTemplate());
    for (auto _ : state) {
        for (int i = 0; i < Merges; ++i) {
            engine.setSelectedPath(folder().filePath(QStringLiteral("merged.odt")));
            engine.fusionForContact(person.get(), nullptr);
        }
    }
}

void BM_BareOdtRewrite(benchmark::State &state)
{
    const QString out = folder().filePath(QStringLiteral("bare.odt"));
    for (auto _ : state) {
        for (int i = 0; i < Merges; ++i) {
            const QByteArray body = *platform::zip::readMember(odtTemplate(), QStringLiteral("content.xml"));
            QFile::remove(out);
            QFile::copy(odtTemplate(), out);
            platform::zip::replaceMembers(out, {{QStringLiteral("content.xml"), body}});
        }
    }
}

BENCHMARK(BM_ContactImport)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BareContacts)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_TaskImport)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReaderTasks)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OdtMerge)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_BareOdtRewrite)->Unit(benchmark::kMillisecond)->Iterations(2);

double timeOf(const TimesReporter &reporter, const char *name)
{
    for (const auto &[run, time] : reporter.times)
        if (run == name || run.rfind(std::string(name) + "/", 0) == 0)
            return time;
    return 0;
}

void printRatio(const TimesReporter &reporter, const char *what, const char *slow, const char *fast, double aim)
{
    const double a = timeOf(reporter, slow), b = timeOf(reporter, fast);
    if (a > 0 && b > 0)
        std::printf("%s: %.2fx (aim: within %gx)\n", what, a / b, aim);
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir home;
    const QByteArray path = QFile::encodeName(home.path());
    for (const char *var : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        setenv(var, path.constData(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    contactsCsv();
    tasksCsv();
    odtTemplate();
    taskRows();
    benchmark::Initialize(&argc, argv);
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printRatio(reporter, "10,000 contacts from CSV / bare parse and SQLite inserts", "BM_ContactImport",
               "BM_BareContacts", 3);
    printRatio(reporter, "10,000 tasks from CSV / reader alone and raw SQLite inserts", "BM_TaskImport", "BM_ReaderTasks",
               1.5);
    printRatio(reporter, "1,000 contacts merged into an .odt / libzip rewriting the body", "BM_OdtMerge",
               "BM_BareOdtRewrite", 2);
    return 0;
}
