#include "WABCalendarExportController.h"
#include "WABColumnIdentifiers.h"

#include "WexaCalDataKit/tests/CalDataTestSupport.h"

#include "WBRKEvent.h"
#include "WBRKEventManager.h"
#include "WBRKManagedObjectContext.h"
#include "WBRKTodo.h"
#include "WBRKTodoManager.h"

#include <libical/ical.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QtGlobal>

#include <gtest/gtest.h>

namespace {

// A list of records as a browser hands it over; either list may be missing.
class ListSource : public WABExportDataSource
{
public:
    QObject *store = nullptr;
    std::optional<QVariantList> selected;
    std::optional<QVariantList> arranged;
    std::optional<QVariantList> selectedObjects() const override { return selected; }
    std::optional<QVariantList> arrangedObjects() const override { return arranged; }
    QObject *calendarStore() const override { return store; }
};

// The warnings logged while it lives.
class LoggedWarnings
{
public:
    LoggedWarnings() { s_lines.clear(); m_former = qInstallMessageHandler(&LoggedWarnings::log); }
    ~LoggedWarnings() { qInstallMessageHandler(m_former); }
    const QStringList &lines() const { return s_lines; }

private:
    static void log(QtMsgType type, const QMessageLogContext &, const QString &text)
    {
        if (type == QtWarningMsg)
            s_lines << text;
    }
    static inline QStringList s_lines;
    QtMessageHandler m_former = nullptr;
};

QString fileText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QStringList summariesInCalendar(const QString &path, icalcomponent_kind kind, QString *productId)
{
    QStringList summaries;
    icalcomponent *calendar = icalparser_parse_string(fileText(path).toUtf8().constData());
    if (!calendar)
        return summaries;
    if (icalproperty *prodid = icalcomponent_get_first_property(calendar, ICAL_PRODID_PROPERTY))
        *productId = QString::fromUtf8(icalproperty_get_prodid(prodid));
    for (icalcomponent *c = icalcomponent_get_first_component(calendar, kind); c;
         c = icalcomponent_get_next_component(calendar, kind))
        summaries << QString::fromUtf8(icalcomponent_get_summary(c));
    icalcomponent_free(calendar);
    summaries.sort();
    return summaries;
}

class CalendarExportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        events = std::make_unique<WBRKEventManager>(QString(), WBRKDayWindows::noExpansion());
        tasks = std::make_unique<WBRKTodoManager>(QString(), WBRKOccurrenceWindows::none());
        ASSERT_TRUE(events->isOpen() && tasks->isOpen());
        const QDateTime start(QDate(2026, 3, 4), QTime(9, 0), QTimeZone("Europe/Paris"));
        for (const char *summary : { "Plain", "Comma, \"quoted\"\nand two lines", "Third" }) {
            auto *event = events->managedObjectContext()->insertNewObject<WBRKEvent>(QStringLiteral("Event"));
            events->managedObjectContext()->assignObjectToPersistentStore(event, events->primaryStore());
            event->setSummary(QString::fromUtf8(summary));
            event->setDtstart(start, QTimeZone("Europe/Paris"), false);
            event->setDtend(start.addSecs(3600), QTimeZone("Europe/Paris"), false);
            eventRecords << QVariant::fromValue<QObject *>(event);

            auto *task = tasks->managedObjectContext()->insertNewObject<WBRKTodo>(QStringLiteral("Todo"));
            tasks->managedObjectContext()->assignObjectToPersistentStore(task, tasks->primaryStore());
            task->setSummary(QString::fromUtf8(summary));
            task->setDue(start);
            taskRecords << QVariant::fromValue<QObject *>(task);
        }
        ASSERT_TRUE(events->saveToArchive());
        ASSERT_TRUE(tasks->saveToArchive());
    }

    QString path(const char *name) const { return dir.filePath(QString::fromLatin1(name)); }

    QTemporaryDir dir;
    std::unique_ptr<WBRKEventManager> events;
    std::unique_ptr<WBRKTodoManager> tasks;
    QVariantList eventRecords;
    QVariantList taskRecords;
};

} // namespace

TEST_F(CalendarExportTest, FormatsReadBackRecordForRecord)
{
    ListSource source;
    source.store = events.get();
    source.arranged = eventRecords;
    WABEventExportController &controller = WABEventExportController::sharedInstance();
    controller.setDataSource(&source);

    using Outcome = WABCalendarExportController::Outcome;
    ASSERT_EQ(controller.finishExport(true, path("e.ics"), QStringLiteral("ics"), 1).outcome, Outcome::Written);
    QString productId;
    EXPECT_EQ(summariesInCalendar(path("e.ics"), ICAL_VEVENT_COMPONENT, &productId),
              QStringList({ QStringLiteral("Comma, \"quoted\"\nand two lines"), QStringLiteral("Plain"),
                            QStringLiteral("Third") }));
    EXPECT_EQ(productId, PRO_ID);

    for (const auto &[type, separator] : { std::pair { "csv", u',' }, std::pair { "txt", u'\t' } }) {
        const QString file = path(type) + QStringLiteral(".") + QString::fromLatin1(type);
        ASSERT_EQ(controller.finishExport(true, file, QString::fromLatin1(type), 1).outcome, Outcome::Written);
        const QList<QStringList> rows = parseCsv(fileText(file), QChar(separator));
        ASSERT_EQ(rows.size(), 4) << type;
        for (const QStringList &row : rows)
            EXPECT_EQ(row.size(), controller.textColumns().size()) << type << " " << row.join(u'|').toStdString();
        QStringList summaries;
        for (qsizetype i = 1; i < rows.size(); ++i)
            summaries << rows[i].first();
        EXPECT_TRUE(summaries.contains(QStringLiteral("Comma, \"quoted\"\nand two lines"))) << type;
    }
    controller.setDataSource(nullptr);
}

TEST_F(CalendarExportTest, TaskExportOfTheWholeStoreAndOfTheSelection)
{
    ListSource source;
    source.store = tasks.get();
    source.selected = QVariantList { taskRecords.first() };
    WABTaskExportController &controller = WABTaskExportController::sharedInstance();
    controller.setDataSource(&source);

    using Outcome = WABCalendarExportController::Outcome;
    QString productId;
    ASSERT_EQ(controller.finishExport(true, path("all.ics"), QStringLiteral("ics"), 2).outcome, Outcome::Written);
    EXPECT_EQ(summariesInCalendar(path("all.ics"), ICAL_VTODO_COMPONENT, &productId).size(), 3);
    ASSERT_EQ(controller.finishExport(true, path("one.csv"), QStringLiteral("csv"), 0).outcome, Outcome::Written);
    const QList<QStringList> rows = parseCsv(fileText(path("one.csv")), u',');
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[1].first(), QStringLiteral("Plain"));
    EXPECT_EQ(rows[1].size(), 11);
    controller.setDataSource(nullptr);
}

TEST_F(CalendarExportTest, NothingIsWrittenWhenTheExportCannotRun)
{
    ListSource source; // answers neither list
    source.store = events.get();
    WABEventExportController &controller = WABEventExportController::sharedInstance();
    controller.setDataSource(&source);

    using Outcome = WABCalendarExportController::Outcome;
    const struct {
        bool accepted;
        int type;
        const char *fileType;
        Outcome outcome;
    } cases[] = {
        { false, 2, "ics", Outcome::Cancelled },
        { true, 0, "ics", Outcome::NoRecords },
        { true, 1, "csv", Outcome::NoRecords },
        { true, 3, "ics", Outcome::UnknownType },
        { true, -1, "txt", Outcome::UnknownType },
        { true, 2, "pdf", Outcome::UnknownFormat },
    };
    for (const auto &c : cases) {
        const QString file = path("out");
        const LoggedWarnings warnings;
        EXPECT_EQ(controller.finishExport(c.accepted, file, QString::fromLatin1(c.fileType), c.type).outcome,
                  c.outcome)
            << c.type << c.fileType;
        EXPECT_FALSE(QFile::exists(file)) << c.type << c.fileType;
        // Only an unknown type is logged, naming the kind's controller.
        const QStringList expected = c.outcome == Outcome::UnknownType
            ? QStringList { QStringLiteral("WABEventExportController,finishExport no export type (contectInfo) "
                                           "specified! export aborted!") }
            : QStringList {};
        EXPECT_EQ(warnings.lines(), expected) << c.type << c.fileType;
    }
    {
        ListSource taskSource;
        taskSource.store = tasks.get();
        WABTaskExportController &taskExport = WABTaskExportController::sharedInstance();
        taskExport.setDataSource(&taskSource);
        const LoggedWarnings warnings;
        EXPECT_EQ(taskExport.finishExport(true, path("out"), QStringLiteral("ics"), 5).outcome, Outcome::UnknownType);
        EXPECT_EQ(warnings.lines(), QStringList { QStringLiteral("WABTaskExportController,finishExport no export "
                                                                 "type (contectInfo) specified! export aborted!") });
        taskExport.setDataSource(nullptr);
    }

    // An empty selection still writes the header line.
    source.selected = QVariantList {};
    ASSERT_EQ(controller.finishExport(true, path("empty.txt"), QStringLiteral("txt"), 0).outcome,
              Outcome::Written);
    EXPECT_EQ(parseCsv(fileText(path("empty.txt")), u'\t').size(), 1);
    // and the calendar format a calendar without events.
    ASSERT_EQ(controller.finishExport(true, path("empty.ics"), QStringLiteral("ics"), 0).outcome, Outcome::Written);
    QString productId;
    EXPECT_TRUE(fileText(path("empty.ics")).startsWith(QStringLiteral("BEGIN:VCALENDAR\r\n")));
    EXPECT_EQ(summariesInCalendar(path("empty.ics"), ICAL_VEVENT_COMPONENT, &productId), QStringList {});
    EXPECT_EQ(productId, PRO_ID);
    controller.setDataSource(nullptr);
}

// A file that cannot be made fails in every format with a sentence for the
// user that names the file; the separated texts fail no more quietly than
// the calendar does.
TEST_F(CalendarExportTest, AFailedWriteTellsWhyInEveryFormat)
{
    ListSource source;
    source.store = tasks.get();
    source.selected = taskRecords;
    WABTaskExportController &taskExport = WABTaskExportController::sharedInstance();
    WABEventExportController &eventExport = WABEventExportController::sharedInstance();
    ListSource eventSource;
    eventSource.store = events.get();
    eventSource.selected = eventRecords;
    taskExport.setDataSource(&source);
    eventExport.setDataSource(&eventSource);

    for (WABCalendarExportController *controller :
         std::initializer_list<WABCalendarExportController *> { &taskExport, &eventExport }) {
        for (const char *fileType : { "ics", "txt", "csv" }) {
            const QString file = path("missing folder/out.") + QString::fromLatin1(fileType);
            const WABCalendarExportController::Result result
                = controller->finishExport(true, file, QString::fromLatin1(fileType), 0);
            EXPECT_EQ(result.outcome, WABCalendarExportController::Outcome::WriteFailed) << fileType;
            EXPECT_TRUE(result.error.contains(QStringLiteral("out.") + QString::fromLatin1(fileType)))
                << fileType << result.error.toStdString();
            EXPECT_FALSE(QFile::exists(file)) << fileType;
        }
    }
    taskExport.setDataSource(nullptr);
    eventExport.setDataSource(nullptr);
}
