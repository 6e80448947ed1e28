// Contact database figures, each beside a raw-SQLite floor doing the least
// the same work needs: import 10,000 vCards, open the book and load every
// person, search last names by substring. Prints ours/floor ratios at the end.

#include "platform/addressbook/ABAddressBook.h"
#include "platform/addressbook/ABGlobals.h"
#include "platform/addressbook/ABSqlite.h"
#include "platform/addressbook/ABVCard.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

using namespace platform;

namespace {

constexpr int kPeople = 10000;
std::map<std::string, double> g_seconds; // mean seconds per iteration

void record(benchmark::State &state, const char *name, double total)
{
    g_seconds[name] = total / double(state.iterations());
}

QByteArray vCards()
{
    static const QByteArray all = [] {
        QByteArray out;
        for (int i = 0; i < kPeople; ++i) {
            out += "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Lastname" + QByteArray::number(i) + ";First" + QByteArray::number(i)
                + ";;;\r\nFN:First Last\r\nORG:Company " + QByteArray::number(i % 97)
                + "\r\nEMAIL;type=INTERNET;type=WORK:p" + QByteArray::number(i)
                + "@example.com\r\nTEL;type=CELL:+33 6 00 00 " + QByteArray::number(i)
                + "\r\nitem1.ADR;type=HOME:;;" + QByteArray::number(i) + " Main Street;Springfield;;12345;USA\r\n"
                + "item1.X-ABADR:us\r\nNOTE:Some note for person " + QByteArray::number(i) + "\r\nEND:VCARD\r\n";
        }
        return out;
    }();
    return all;
}

struct RawDb
{
    sqlite3 *db = nullptr;
    explicit RawDb(const QString &path)
    {
        sqlite3_open(path.toUtf8().constData(), &db);
        abSqliteExec(db, "PRAGMA journal_mode=WAL");
        abSqliteExec(db, "CREATE TABLE IF NOT EXISTS people(uid TEXT PRIMARY KEY, first TEXT, last TEXT, data BLOB)");
    }
    ~RawDb() { sqlite3_close(db); }
};

// A filled book file, made once.
QString filledBook(QTemporaryDir &dir)
{
    const QString path = dir.filePath(QStringLiteral("filled.sqlite"));
    ABAddressBook book(path);
    for (const ABPersonPtr &p : ABVCard::parse(vCards()))
        book.addRecord(p);
    book.save();
    return path;
}

QString filledRaw(QTemporaryDir &dir)
{
    const QString path = dir.filePath(QStringLiteral("raw.sqlite"));
    RawDb raw(path);
    abSqliteExec(raw.db, "BEGIN");
    ABSqliteStatement st(raw.db, "INSERT INTO people(uid, first, last, data) VALUES(?1, ?2, ?3, ?4)");
    for (int i = 0; i < kPeople; ++i) {
        st.reset();
        // Unique ids of the shape the book gives its persons.
        st.bind(1, abNewUniqueString() + QStringLiteral(":ABPerson"))
            .bind(2, QStringLiteral("First%1").arg(i))
            .bind(3, QStringLiteral("Lastname%1").arg(i))
            .bind(4, QByteArray(200, 'x'));
        st.exec();
    }
    abSqliteExec(raw.db, "COMMIT");
    return path;
}

void BM_ImportVCards(benchmark::State &state)
{
    const QByteArray data = vCards();
    double total = 0;
    for (auto _ : state) {
        QTemporaryDir dir;
        const auto start = std::chrono::steady_clock::now();
        ABAddressBook book(dir.filePath(QStringLiteral("import.sqlite")));
        for (const ABPersonPtr &p : ABVCard::parse(data))
            book.addRecord(p);
        book.save();
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    record(state, "import", total);
}

void BM_ImportFloor(benchmark::State &state)
{
    const QByteArray data = vCards();
    double total = 0;
    for (auto _ : state) {
        QTemporaryDir dir;
        const auto start = std::chrono::steady_clock::now();
        RawDb raw(dir.filePath(QStringLiteral("raw.sqlite")));
        abSqliteExec(raw.db, "BEGIN");
        ABSqliteStatement st(raw.db, "INSERT INTO people(uid, first, last, data) VALUES(?1, ?2, ?3, ?4)");
        // Floor: split the text into cards and each card into lines, take
        // each line's name apart from its value (the least any import must
        // read), keep the names of the N line and store each card's bytes.
        qsizetype from = 0;
        int i = 0;
        while ((from = data.indexOf("BEGIN:VCARD", from)) >= 0) {
            const qsizetype end = data.indexOf("END:VCARD", from);
            QString first, last;
            for (qsizetype line = from; line < end;) {
                qsizetype eol = data.indexOf("\r\n", line);
                if (eol < 0 || eol > end)
                    eol = end;
                const QByteArrayView text(data.constData() + line, eol - line);
                const qsizetype colon = text.indexOf(':');
                if (colon > 0 && text.first(colon) == "N") {
                    const QByteArrayView value = text.sliced(colon + 1);
                    const qsizetype semi = value.indexOf(';');
                    last = QString::fromUtf8(value.first(semi));
                    const qsizetype semi2 = value.indexOf(';', semi + 1);
                    first = QString::fromUtf8(value.sliced(semi + 1, semi2 - semi - 1));
                }
                line = eol + 2;
            }
            st.reset();
            st.bind(1, QString::number(i++)).bind(2, first).bind(3, last).bind(4, data.mid(from, end - from));
            st.exec();
            from = end;
        }
        abSqliteExec(raw.db, "COMMIT");
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    record(state, "import floor", total);
}

void BM_OpenAndLoad(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = filledBook(dir);
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        ABAddressBook book(path);
        qsizetype n = 0;
        for (const ABPersonPtr &p : book.people())
            n += p->valueForProperty(kABLastNameProperty).toString().size();
        benchmark::DoNotOptimize(n);
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    record(state, "open+load", total);
}

void BM_OpenAndLoadFloor(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = filledRaw(dir);
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        RawDb raw(path);
        ABSqliteStatement st(raw.db, "SELECT uid, first, last, data FROM people");
        qsizetype n = 0;
        // A loaded person needs its unique id as much as its data, and both
        // are held while the book is open, as a book holds its persons.
        struct Loaded
        {
            QString uid;
            QByteArray data;
        };
        std::vector<Loaded> loaded;
        loaded.reserve(kPeople);
        while (st.step() == SQLITE_ROW) {
            loaded.push_back({st.text(0), st.blob(3)});
            n += loaded.back().uid.size() + st.text(2).size() + loaded.back().data.size();
        }
        benchmark::DoNotOptimize(n);
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    record(state, "open+load floor", total);
}

void BM_SearchSubstring(benchmark::State &state)
{
    QTemporaryDir dir;
    ABAddressBook book(filledBook(dir));
    const auto element = ABPerson::searchElementForProperty(kABLastNameProperty, {}, {}, QStringLiteral("NAME99"),
                                                            kABContainsSubStringCaseInsensitive);
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(book.recordsMatchingSearchElement(element).size());
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    record(state, "search", total);
}

void BM_SearchSubstringFloor(benchmark::State &state)
{
    QTemporaryDir dir;
    RawDb raw(filledRaw(dir));
    ABSqliteStatement st(raw.db, "SELECT uid FROM people WHERE last LIKE ?1");
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        st.reset();
        st.bind(1, QStringLiteral("%NAME99%"));
        int n = 0;
        while (st.step() == SQLITE_ROW)
            ++n;
        benchmark::DoNotOptimize(n);
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    record(state, "search floor", total);
}

BENCHMARK(BM_ImportVCards)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_ImportFloor)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_OpenAndLoad)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OpenAndLoadFloor)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SearchSubstring)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchSubstringFloor)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    std::printf("\n%-12s %12s %12s %8s\n", "figure", "ours (ms)", "floor (ms)", "ratio");
    for (const char *name : {"import", "open+load", "search"}) {
        const auto ours = g_seconds.find(name);
        const auto floor = g_seconds.find(std::string(name) + " floor");
        if (ours == g_seconds.end() || floor == g_seconds.end() || floor->second <= 0)
            continue;
        std::printf("%-12s %12.2f %12.2f %8.1f\n", name, ours->second * 1e3, floor->second * 1e3,
                    ours->second / floor->second);
    }
    benchmark::Shutdown();
    return 0;
}
