// The program at scale, measured from outside as a person meets it: the built
// Pelmora started on a home of its own (on the session bus this benchmark runs
// on) and steered through its test driver.
//
// A first start imports 10,000 contacts from a .vcf file (File > Import
// Contacts…) and 50,000 events, a tenth of them recurring, from an .ics file
// (File > Import Calendar…), each beside its floor: the bare parse of the same
// file and one SQLite row per record in one transaction (for the events,
// importWithLibicalAndSqlite: the file parsed by bare libical and the fields
// it reads written into tables of the floor's own), then the quit right after
// them (which writes what the imports left to write). The contact import is made twice more, each on a new home of
// its own, so that it is a median of three like its floor, each import made
// right after one run of the floor. The calendar import is made twice more, each time into the
// event store as the first import found it, so that it is a median of three
// like its floor, each import followed by one run of the floor. The next start
// on that home measures launch until the main window shows the 10,000 contacts
// and has painted them, beside a bare Qt Widgets program (this binary again)
// that opens a window and fills a QTableView with the same rows from SQLite;
// then the program's CPU while it idles, the switch to the events module's
// month and back to the contacts list, and its peak memory. Two more starts
// follow; the launch is the median of the three, each start made right after
// one run of the bare window, whose median is the floor.

#include "CalendarText.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalSocket>
#include <QMainWindow>
#include <QProcess>
#include <QTableView>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <libical/ical.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include <unistd.h>

namespace {

// The sizes; `programscale_bench CONTACTS EVENTS` tries others.
int kContacts = 10000;
int kEvents = 50000;

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// ---------------------------------------------------------------- the files

struct Contact
{
    QString first, last, organization, email, phone;
};

std::vector<Contact> contacts()
{
    std::vector<Contact> people;
    people.reserve(kContacts);
    for (int i = 0; i < kContacts; ++i)
        people.push_back({QStringLiteral("First%1").arg(i), QStringLiteral("Last%1").arg(i % 7000),
                          QStringLiteral("Company %1").arg(i % 97), QStringLiteral("person%1@example.com").arg(i),
                          QStringLiteral("+33 1 23 45 %1").arg(i % 100, 2, 10, QLatin1Char('0'))});
    return people;
}

QByteArray vCardText(const std::vector<Contact> &people)
{
    QByteArray out;
    for (const Contact &c : people)
        out += QStringLiteral("BEGIN:VCARD\r\nVERSION:3.0\r\nN:%2;%1;;;\r\nFN:%1 %2\r\nORG:%3\r\n"
                              "EMAIL;TYPE=INTERNET,WORK:%4\r\nTEL;TYPE=WORK:%5\r\nEND:VCARD\r\n")
                   .arg(c.first, c.last, c.organization, c.email, c.phone)
                   .toUtf8();
    return out;
}

// Events over the year before and after today, four an hour from 8:00; every
// tenth weekly for ten weeks.
QByteArray calendarText()
{
    QByteArray out = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//bench//EN\r\n";
    const QDate first = QDate::currentDate().addDays(-365);
    for (int i = 0; i < kEvents; ++i) {
        const QByteArray date = first.addDays(i % 730).toString(QStringLiteral("yyyyMMdd")).toLatin1();
        const int hour = 8 + (i / 730) % 10;
        const QByteArray start = date + 'T' + QByteArray::number(hour).rightJustified(2, '0') + "0000Z";
        const QByteArray end = date + 'T' + QByteArray::number(hour).rightJustified(2, '0') + "4500Z";
        out += "BEGIN:VEVENT\r\nUID:scale-" + QByteArray::number(i) + "\r\nSUMMARY:Event number "
            + QByteArray::number(i) + "\r\nDTSTAMP:20240101T000000Z\r\nDTSTART:" + start + "\r\nDTEND:" + end + "\r\n";
        if (i % 10 == 0)
            out += "RRULE:FREQ=WEEKLY;COUNT=10\r\n";
        out += "END:VEVENT\r\n";
    }
    return out + "END:VCALENDAR\r\n";
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::exit(1);
    }
}

// ---------------------------------------------------------------- the floors

// The events' floor: the file read, parsed by bare libical and written by
// raw SQLite into tables of the floor's own (see CalendarText.h), into a new
// file. Answers the seconds, or nothing when it did not write every event.
std::optional<double> floorEventImport(const QString &file, int events)
{
    QTemporaryDir dir;
    const benchcalendar::FloorImport done
        = benchcalendar::importWithLibicalAndSqlite(file, dir.filePath(QStringLiteral("floor.sqlite")));
    if (done.events != events)
        return std::nullopt;
    return done.seconds;
}

// Copies a store file and its write-ahead log, when it has one.
bool copyStore(const QString &from, const QString &to)
{
    if (!QFile::copy(from, to))
        return false;
    const QString wal = from + QStringLiteral("-wal");
    return !QFile::exists(wal) || QFile::copy(wal, to + QStringLiteral("-wal"));
}

sqlite3 *openStore(const QString &path)
{
    sqlite3 *db = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &db);
    sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    return db;
}

// The vCard file read, its folded lines joined and split into properties,
// one row per card and one per e-mail address and phone number, in one
// transaction, as the object store opens its files. Answers the seconds.
double floorContactImport(const QString &file)
{
    QTemporaryDir dir;
    const auto start = std::chrono::steady_clock::now();
    QFile in(file);
    in.open(QIODevice::ReadOnly);
    QByteArray text = in.readAll();
    text.replace("\r\n ", "").replace("\r\n\t", "");
    sqlite3 *db = openStore(dir.filePath(QStringLiteral("floor.sqlite")));
    sqlite3_exec(db,
                 "CREATE TABLE person(id INTEGER PRIMARY KEY, first TEXT, last TEXT, full TEXT, organization TEXT);"
                 "CREATE TABLE value(person INTEGER, property TEXT, label TEXT, value TEXT)",
                 nullptr, nullptr, nullptr);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt *person = nullptr, *value = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO person VALUES(?,?,?,?,?)", -1, &person, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO value VALUES(?,?,?,?)", -1, &value, nullptr);
    qint64 id = 0;
    QString first, last, full, organization;
    struct Value { QString property, label, text; };
    std::vector<Value> values;
    for (const QByteArray &line : text.split('\n')) {
        const QByteArray trimmed = line.endsWith('\r') ? line.chopped(1) : line;
        const int colon = trimmed.indexOf(':');
        if (colon < 0)
            continue;
        const QByteArray head = trimmed.left(colon);
        const QString body = QString::fromUtf8(trimmed.mid(colon + 1));
        const int semicolon = head.indexOf(';');
        const QByteArray name = (semicolon < 0 ? head : head.left(semicolon)).toUpper();
        const QString params = semicolon < 0 ? QString() : QString::fromUtf8(head.mid(semicolon + 1));
        if (name == "BEGIN") {
            first.clear(), last.clear(), full.clear(), organization.clear(), values.clear();
        } else if (name == "N") {
            const QStringList parts = body.split(QLatin1Char(';'));
            last = parts.value(0), first = parts.value(1);
        } else if (name == "FN") {
            full = body;
        } else if (name == "ORG") {
            organization = body.section(QLatin1Char(';'), 0, 0);
        } else if (name == "EMAIL" || name == "TEL") {
            values.push_back({QString::fromLatin1(name), params, body});
        } else if (name == "END") {
            ++id;
            const auto bind = [](sqlite3_stmt *s, int column, const QString &text) {
                const QByteArray utf8 = text.toUtf8();
                sqlite3_bind_text(s, column, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
            };
            sqlite3_bind_int64(person, 1, id);
            bind(person, 2, first), bind(person, 3, last), bind(person, 4, full), bind(person, 5, organization);
            sqlite3_step(person);
            sqlite3_reset(person);
            for (const Value &v : values) {
                sqlite3_bind_int64(value, 1, id);
                bind(value, 2, v.property), bind(value, 3, v.label), bind(value, 4, v.text);
                sqlite3_step(value);
                sqlite3_reset(value);
            }
        }
    }
    sqlite3_finalize(person);
    sqlite3_finalize(value);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return secondsSince(start);
}

// The rows the contacts list shows, in a SQLite file the bare window reads.
void writeListStore(const QString &path, const std::vector<Contact> &people)
{
    sqlite3 *db = openStore(path);
    sqlite3_exec(db,
                 "CREATE TABLE person(first TEXT, last TEXT, full TEXT, organization TEXT, email TEXT, phone TEXT,"
                 " modified REAL)",
                 nullptr, nullptr, nullptr);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt *insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO person VALUES(?,?,?,?,?,?,?)", -1, &insert, nullptr);
    for (const Contact &c : people) {
        int column = 1;
        for (const QString &text : {c.first, c.last, c.first + QLatin1Char(' ') + c.last, c.organization, c.email, c.phone}) {
            const QByteArray utf8 = text.toUtf8();
            sqlite3_bind_text(insert, column++, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        }
        sqlite3_bind_double(insert, column, double(QDateTime::currentSecsSinceEpoch()));
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// The bare window's model: the rows as read, sorted by name.
class RowsModel : public QAbstractTableModel
{
public:
    std::vector<QStringList> rows;
    QStringList headers{QStringLiteral("First"), QStringLiteral("Last"), QStringLiteral("Name"),
                        QStringLiteral("Company"), QStringLiteral("E-mail"), QStringLiteral("Phone"),
                        QStringLiteral("Modified")};
    int rowCount(const QModelIndex &parent) const override { return parent.isValid() ? 0 : int(rows.size()); }
    int columnCount(const QModelIndex &parent) const override { return parent.isValid() ? 0 : int(headers.size()); }
    QVariant data(const QModelIndex &index, int role) const override
    {
        return role == Qt::DisplayRole ? QVariant(rows[size_t(index.row())].value(index.column())) : QVariant();
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
            return headers.value(section);
        return QAbstractTableModel::headerData(section, orientation, role);
    }
};

// A painted viewport ends the bare window's run.
class FirstPaint : public QObject
{
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            QTimer::singleShot(0, qApp, [] {
                std::printf("painted\n");
                std::fflush(stdout);
                QCoreApplication::exit(0);
            });
        return QObject::eventFilter(watched, event);
    }
};

// The bare program: a window with a QTableView of the rows of the SQLite file.
int bareWindow(int argc, char **argv)
{
    QApplication app(argc, argv);
    RowsModel model;
    sqlite3 *db = nullptr;
    sqlite3_open_v2(argv[2], &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *select = nullptr;
    sqlite3_prepare_v2(db, "SELECT first, last, full, organization, email, phone, modified FROM person ORDER BY last, first",
                       -1, &select, nullptr);
    while (sqlite3_step(select) == SQLITE_ROW) {
        QStringList row;
        for (int column = 0; column < 6; ++column)
            row << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(select, column)));
        row << QDateTime::fromSecsSinceEpoch(qint64(sqlite3_column_double(select, 6))).toString(QStringLiteral("d MMM yyyy HH:mm:ss"));
        model.rows.push_back(std::move(row));
    }
    sqlite3_finalize(select);
    sqlite3_close(db);
    QMainWindow window;
    auto *view = new QTableView;
    view->setModel(&model);
    view->verticalHeader()->setDefaultSectionSize(18);
    window.setCentralWidget(view);
    window.resize(1000, 680);
    FirstPaint paint;
    view->viewport()->installEventFilter(&paint);
    window.show();
    return app.exec();
}

// ---------------------------------------------------------------- the program

class Program
{
public:
    explicit Program(const QString &home) : m_home(home) { }
    ~Program()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

    // Starts the program; answers once its driver is connected.
    bool start()
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), m_home);
        for (const auto &[name, sub] : {std::pair{"XDG_CONFIG_HOME", "/.config"}, {"XDG_DATA_HOME", "/.local/share"},
                                        {"XDG_CACHE_HOME", "/.cache"}, {"XDG_STATE_HOME", "/.local/state"},
                                        {"XDG_RUNTIME_DIR", "/run"}}) {
            QDir().mkpath(m_home + QLatin1String(sub));
            env.insert(QLatin1String(name), m_home + QLatin1String(sub));
        }
        QFile::setPermissions(m_home + QStringLiteral("/run"),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("PELMORA_TEST_DRIVER"), socketPath());
        env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        QFile::remove(socketPath());
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.setStandardOutputFile(m_home + QStringLiteral("/program.log"), QIODevice::Append);
        m_process.start(QStringLiteral(PELMORA_PROGRAM), {});
        if (!m_process.waitForStarted(10000))
            return false;
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 60000 && m_process.state() == QProcess::Running) {
            m_socket.connectToServer(socketPath());
            if (m_socket.waitForConnected(100))
                return true;
            m_socket.abort();
            QThread::msleep(2);
        }
        return false;
    }

    QJsonObject call(const QString &command, QJsonObject arguments = {})
    {
        const int id = ++m_nextId;
        arguments[QLatin1String("cmd")] = command;
        arguments[QLatin1String("id")] = id;
        m_socket.write(QJsonDocument(arguments).toJson(QJsonDocument::Compact) + '\n');
        m_socket.flush();
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 900000 && m_socket.state() == QLocalSocket::ConnectedState) {
            for (qsizetype end = m_input.indexOf('\n'); end >= 0; end = m_input.indexOf('\n')) {
                const QJsonObject reply = QJsonDocument::fromJson(m_input.left(end)).object();
                m_input.remove(0, end + 1);
                if (reply.value(QLatin1String("id")).toInt() == id) {
                    if (!reply.value(QLatin1String("ok")).toBool())
                        fail(command + QStringLiteral(": ") + reply.value(QLatin1String("error")).toString());
                    return reply;
                }
            }
            if (m_socket.waitForReadyRead(1000))
                m_input += m_socket.readAll();
        }
        fail(QStringLiteral("no answer to ") + command);
        return {};
    }

    void sync() { call(QStringLiteral("sync")); }
    void menu(const QString &path)
    {
        call(QStringLiteral("menu"), {{QLatin1String("path"), path}});
        sync();
    }
    void answer(const QString &button)
    {
        call(QStringLiteral("answer"), {{QLatin1String("button"), button}});
        sync();
    }
    QJsonArray windows() { return call(QStringLiteral("windows")).value(QLatin1String("windows")).toArray(); }
    // Whether a window shown has `text` in its message or informative text.
    bool shows(const QString &text)
    {
        for (const QJsonValue &window : windows()) {
            const QJsonObject w = window.toObject();
            if (w.value(QLatin1String("text")).toString().contains(text)
                || w.value(QLatin1String("informative")).toString().contains(text))
                return true;
        }
        return false;
    }
    bool waitFor(const QString &text, int timeoutMs)
    {
        QElapsedTimer timer;
        timer.start();
        while (!shows(text)) {
            if (timer.elapsed() > timeoutMs || m_process.state() != QProcess::Running)
                return false;
            QThread::msleep(2);
        }
        return true;
    }
    // The question about the user's own card comes a second after the
    // window (when the book has no card of the user): answered "Later".
    void dismissOwnCardQuestion()
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 4000) {
            for (const QJsonValue &window : windows())
                if (window.toObject().value(QLatin1String("name")).toString() == QLatin1String("NoMeCard")) {
                    answer(QStringLiteral("Later"));
                    return;
                }
            QThread::msleep(20);
        }
    }
    // The rows of the main window's largest list.
    int mainRows()
    {
        return call(QStringLiteral("rows"), {{QLatin1String("window"), QStringLiteral("mainWindow")},
                                             {QLatin1String("countOnly"), true}})
            .value(QLatin1String("count"))
            .toInt(-1);
    }
    qint64 pid() { return call(QStringLiteral("ping")).value(QLatin1String("pid")).toInteger(); }

    // Quits through the program's own menu; fails unless it ends with status 0.
    void quit()
    {
        call(QStringLiteral("menu"), {{QLatin1String("path"), QStringLiteral("Pelmora > Quit Pelmora")}});
        if (!m_process.waitForFinished(300000))
            fail(QStringLiteral("the program did not end after Quit"));
        if (m_process.exitStatus() != QProcess::NormalExit || m_process.exitCode() != 0)
            fail(QStringLiteral("the program ended with status %1 after Quit (%2)")
                     .arg(m_process.exitCode())
                     .arg(m_process.exitStatus() == QProcess::CrashExit ? QStringLiteral("crashed")
                                                                       : QStringLiteral("exited")));
    }

    [[noreturn]] void fail(const QString &what)
    {
        QFile log(m_home + QStringLiteral("/program.log"));
        log.open(QIODevice::ReadOnly);
        std::fprintf(stderr, "the program at scale failed: %s\nthe program said:\n%s\n", qPrintable(what),
                     log.readAll().right(4000).constData());
        std::exit(1);
    }

private:
    QString socketPath() const { return m_home + QStringLiteral("/run/driver"); }

    QString m_home;
    QProcess m_process;
    QLocalSocket m_socket;
    QByteArray m_input;
    int m_nextId = 0;
};

// CPU seconds a process has used (user and system).
double cpuSeconds(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray text = stat.readAll();
    // The fields after the command's closing parenthesis; utime and stime are the 14th and 15th.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    return (fields.value(11).toDouble() + fields.value(12).toDouble()) / double(sysconf(_SC_CLK_TCK));
}

// The share of one core a process uses over `seconds` of wall clock.
double idleCpuPercent(qint64 pid, double seconds)
{
    const double before = cpuSeconds(pid);
    const auto start = std::chrono::steady_clock::now();
    QThread::msleep(ulong(seconds * 1000));
    return 100 * (cpuSeconds(pid) - before) / secondsSince(start);
}

double peakMegabytes(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    status.open(QIODevice::ReadOnly);
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    return 0;
}

// Time between `start` and the moment the bare window painted its rows.
double bareLaunch(const QString &store, double *peakMb)
{
    QProcess bare;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    bare.setProcessEnvironment(env);
    const auto start = std::chrono::steady_clock::now();
    bare.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--bare-window"), store});
    while (!bare.canReadLine() && bare.waitForReadyRead(30000)) { }
    const double seconds = secondsSince(start);
    if (!bare.readLine().startsWith("painted")) {
        std::fprintf(stderr, "the bare window did not paint\n");
        std::exit(1);
    }
    // Its peak memory, read before it ends.
    *peakMb = peakMegabytes(bare.processId());
    bare.waitForFinished(10000);
    return seconds;
}

// Through File > Import Calendar... of a program showing the events module:
// the seconds until the import says it has finished with every event.
double importCalendar(Program &program, const QString &ics)
{
    program.menu(QStringLiteral("File > Import Calendar..."));
    const auto start = std::chrono::steady_clock::now();
    program.call(QStringLiteral("file"), {{QLatin1String("path"), ics}});
    if (!program.waitFor(QStringLiteral("Import finished"), 900000))
        program.fail(QStringLiteral("the calendar import did not finish"));
    const double seconds = secondsSince(start);
    if (!program.shows(QStringLiteral("Imported: %1 events.").arg(kEvents)))
        program.fail(QStringLiteral("the calendar import did not import every event"));
    program.answer(QStringLiteral("OK"));
    // The next start shows the contacts list.
    program.menu(QStringLiteral("View > Contacts"));
    return seconds;
}

// Through File > Import Contacts... of a program just started on a home
// without contacts: the seconds from the file given until the list shows
// every card, the question "Adding N contacts" answered on the way.
double importContacts(Program &program, const QString &vcf)
{
    program.menu(QStringLiteral("File > Import Contacts..."));
    program.call(QStringLiteral("click"), {{QLatin1String("locator"),
                                            QJsonObject{{QLatin1String("window"), QStringLiteral("Import Contacts")},
                                                        {QLatin1String("text"), QStringLiteral("A vCard file")}}}});
    program.answer(QStringLiteral("OK"));
    auto start = std::chrono::steady_clock::now();
    program.call(QStringLiteral("file"), {{QLatin1String("path"), vcf}});
    const QString adding = QStringLiteral("Adding %1 contacts").arg(kContacts);
    if (!program.waitFor(adding, 600000))
        program.fail(QStringLiteral("the contact import did not ask to add the cards"));
    const double untilAsked = secondsSince(start);
    start = std::chrono::steady_clock::now();
    program.answer(QStringLiteral("OK"));
    while (program.mainRows() < kContacts || program.shows(adding))
        QThread::msleep(2);
    return untilAsked + secondsSince(start);
}

// Starts the program and answers the seconds until its contacts list shows
// every contact and has painted them.
double launchUntilPainted(Program &program)
{
    const auto launched = std::chrono::steady_clock::now();
    if (!program.start())
        program.fail(QStringLiteral("the program did not start again"));
    while (program.mainRows() < kContacts)
        QThread::msleep(1);
    program.sync(); // what the filled list asked to paint has painted
    return secondsSince(launched);
}

QString milliseconds(const std::vector<double> &seconds)
{
    QStringList out;
    for (double s : seconds)
        out << QString::number(qRound(s * 1000));
    return out.join(QLatin1String(", "));
}

// `programscale_bench --launches DIR [N]`: only the launch part, N times
// (3 unless told), on the folder a full run of the default sizes kept
// (PELMORA_BENCH_KEEP=1 keeps it and prints where): each start right after
// one run of the bare window, as in the full run. For comparing builds.
int launchesOnly(const QString &dir, int times)
{
    const QString home = dir + QStringLiteral("/home"), listStore = dir + QStringLiteral("/list.sqlite");
    std::vector<double> launches, launchFloor;
    double barePeak = 0;
    for (int i = 0; i < times; ++i) {
        launchFloor.push_back(bareLaunch(listStore, &barePeak));
        Program program(home);
        launches.push_back(launchUntilPainted(program));
        program.quit();
    }
    std::printf("  each launch: %s ms; each bare window: %s ms\n", qPrintable(milliseconds(launches)),
                qPrintable(milliseconds(launchFloor)));
    std::printf("launch until the list is painted / bare QTableView from SQLite: %.2f\n",
                median(launches) / median(launchFloor));
    return 0;
}

// The contact import of a program started on a new home just past its first
// start (no assistant), then quit.
double importContactsOnNewHome(const QString &home, const QString &vcf)
{
    QDir().mkpath(home + QStringLiteral("/.local/share/Pelmora"));
    Program program(home);
    if (!program.start())
        program.fail(QStringLiteral("the program did not start for a contact import"));
    program.dismissOwnCardQuestion();
    const double seconds = importContacts(program, vcf);
    program.quit();
    return seconds;
}

// `programscale_bench --contact-imports N`: only the contact import, N
// times, each on a home of its own past its first start and right after one
// run of its floor. For comparing builds.
int contactImportsOnly(int times)
{
    QTemporaryDir dir;
    const QString vcf = dir.filePath(QStringLiteral("contacts.vcf"));
    writeFile(vcf, vCardText(contacts()));
    std::vector<double> imports, floors;
    for (int i = 0; i < times; ++i) {
        floors.push_back(floorContactImport(vcf));
        imports.push_back(importContactsOnNewHome(dir.filePath(QStringLiteral("home%1").arg(i)), vcf));
    }
    std::printf("  each import: %s ms; each floor: %s ms\n", qPrintable(milliseconds(imports)),
                qPrintable(milliseconds(floors)));
    std::printf("vcf import / bare parse + SQLite inserts: %.2f\n", median(imports) / median(floors));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && qstrcmp(argv[1], "--bare-window") == 0)
        return bareWindow(argc, argv);
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) {
        std::fprintf(stderr, "run under a session bus of its own: dbus-run-session -- %s\n", argv[0]);
        return 1;
    }
    if (argc == 3 && qstrcmp(argv[1], "--contact-imports") == 0)
        return contactImportsOnly(std::max(1, atoi(argv[2])));
    if (argc >= 3 && qstrcmp(argv[1], "--launches") == 0)
        return launchesOnly(QString::fromLocal8Bit(argv[2]), argc > 3 ? std::max(1, atoi(argv[3])) : 3);
    if (argc == 3) {
        kContacts = std::max(1, atoi(argv[1]));
        kEvents = std::max(10, atoi(argv[2]));
    }
    icalerror_set_error_state(ICAL_MALFORMEDDATA_ERROR, ICAL_ERROR_NONFATAL);

    QTemporaryDir dir;
    if (qEnvironmentVariableIsSet("PELMORA_BENCH_KEEP")) {
        dir.setAutoRemove(false);
        std::printf("kept for --launches: %s\n", qPrintable(dir.path()));
        std::fflush(stdout);
    }
    const QString home = dir.filePath(QStringLiteral("home"));
    // A home past its first start: no assistant.
    QDir().mkpath(home + QStringLiteral("/.local/share/Pelmora"));
    const std::vector<Contact> people = contacts();
    const QString vcf = dir.filePath(QStringLiteral("contacts.vcf")), ics = dir.filePath(QStringLiteral("events.ics"));
    const QByteArray events = calendarText();
    writeFile(vcf, vCardText(people));
    writeFile(ics, events);
    const QString listStore = dir.filePath(QStringLiteral("list.sqlite"));
    writeListStore(listStore, people);

    std::vector<double> contactFloor, eventFloor, launchFloor;
    double barePeak = 0;
    contactFloor.push_back(floorContactImport(vcf));

    // The program's event store, and a copy of it before the calendar import.
    const QString eventStore = home + QStringLiteral("/.local/share/Pelmora/Events.coredata");
    const QString emptyEventStore = dir.filePath(QStringLiteral("events-before-import.coredata"));

    // The first start: both files through the program's own imports.
    double quitAfterImports = 0;
    std::vector<double> contactImports, eventImports;
    {
        Program program(home);
        if (!program.start())
            program.fail(QStringLiteral("the program did not start"));
        program.dismissOwnCardQuestion();
        contactImports.push_back(importContacts(program, vcf));

        program.menu(QStringLiteral("View > Events"));
        // The event store as the import finds it, for the imports that follow.
        if (!copyStore(eventStore, emptyEventStore))
            program.fail(QStringLiteral("the event store could not be copied"));
        eventImports.push_back(importCalendar(program, ics));
        // The quit writes what the imports left to write (the search index
        // files of every saved event among it).
        const auto start = std::chrono::steady_clock::now();
        program.quit();
        quitAfterImports = secondsSince(start);
    }
    // The contact import twice more, each on a home of its own just past its
    // first start, as the first one was, right after one run of its floor:
    // a median of three like its floor.
    for (int i = 1; i < 3; ++i) {
        contactFloor.push_back(floorContactImport(vcf));
        contactImports.push_back(importContactsOnNewHome(dir.filePath(QStringLiteral("contacts-home%1").arg(i)), vcf));
    }

    const auto runEventFloor = [&] {
        const std::optional<double> seconds = floorEventImport(ics, kEvents);
        if (!seconds) {
            std::fprintf(stderr, "the events' floor did not write every event\n");
            std::exit(1);
        }
        eventFloor.push_back(*seconds);
    };
    runEventFloor();
    // The calendar import again, twice, each into the event store as the
    // first import found it, then the floor once more.
    for (int i = 1; i < 3; ++i) {
        for (const char *suffix : {"", "-wal", "-shm"})
            QFile::remove(eventStore + QLatin1String(suffix));
        if (!copyStore(emptyEventStore, eventStore)) {
            std::fprintf(stderr, "the event store could not be put back\n");
            return 1;
        }
        Program again(home);
        if (!again.start())
            again.fail(QStringLiteral("the program did not start for another calendar import"));
        again.dismissOwnCardQuestion();
        again.menu(QStringLiteral("View > Events"));
        eventImports.push_back(importCalendar(again, ics));
        again.quit();
        runEventFloor();
    }

    // Starts on the home holding them; the first one is looked at further.
    std::vector<double> launches;
    launchFloor.push_back(bareLaunch(listStore, &barePeak));
    Program program(home);
    launches.push_back(launchUntilPainted(program));
    const qint64 pid = program.pid();
    // The question about the user's own card, then the program left alone.
    program.dismissOwnCardQuestion();
    QThread::msleep(1000);
    const double idleAfterStart = idleCpuPercent(pid, 5);

    auto start = std::chrono::steady_clock::now();
    program.menu(QStringLiteral("View > Events"));
    program.menu(QStringLiteral("View > Month"));
    const double toMonth = secondsSince(start);
    QThread::msleep(1000);
    const double idleInMonth = idleCpuPercent(pid, 5);
    start = std::chrono::steady_clock::now();
    program.menu(QStringLiteral("View > Contacts"));
    while (program.mainRows() < kContacts)
        QThread::msleep(1);
    program.sync();
    const double toContacts = secondsSince(start);
    const double peak = peakMegabytes(pid);
    program.quit();
    for (int i = 1; i < 3; ++i) {
        launchFloor.push_back(bareLaunch(listStore, &barePeak));
        Program next(home);
        launches.push_back(launchUntilPainted(next));
        next.quit();
    }
    const double launch = median(launches), eventImport = median(eventImports);
    const double contactImport = median(contactImports);

    std::printf("\n%d contacts and %d events (a tenth recurring), the program at scale:\n", kContacts, kEvents);
    std::printf("%d contacts from .vcf through the program's import: %.0f ms, floor %.0f ms\n", kContacts,
                contactImport * 1000, median(contactFloor) * 1000);
    std::printf("  each import: %s ms; each floor: %s ms\n", qPrintable(milliseconds(contactImports)),
                qPrintable(milliseconds(contactFloor)));
    std::printf("%d events from .ics through the program's import: %.0f ms, floor %.0f ms\n", kEvents, eventImport * 1000,
                median(eventFloor) * 1000);
    std::printf("  each import: %s ms; each floor: %s ms\n", qPrintable(milliseconds(eventImports)),
                qPrintable(milliseconds(eventFloor)));
    std::printf("quit right after the imports: %.0f ms\n", quitAfterImports * 1000);
    std::printf("launch to the contacts list filled and painted: %.0f ms, bare window %.0f ms\n", launch * 1000,
                median(launchFloor) * 1000);
    std::printf("  each launch: %s ms; each bare window: %s ms\n", qPrintable(milliseconds(launches)),
                qPrintable(milliseconds(launchFloor)));
    std::printf("switch to the events module's month until painted: %.0f ms\n", toMonth * 1000);
    std::printf("switch back to the contacts list until painted: %.0f ms\n", toContacts * 1000);
    std::printf("peak memory: %.0f MB (bare window: %.0f MB)\n", peak, barePeak);
    std::printf("\nvcf import / bare parse + SQLite inserts: %.2f\n", contactImport / median(contactFloor));
    std::printf("ics import / libical + SQLite inserts: %.2f\n", eventImport / median(eventFloor));
    std::printf("launch until the list is painted / bare QTableView from SQLite: %.2f\n", launch / median(launchFloor));
    std::printf("idle CPU after start, percent of a core: %.2f\n", idleAfterStart);
    std::printf("idle CPU in the month view, percent of a core: %.2f\n", idleInMonth);
    return 0;
}
