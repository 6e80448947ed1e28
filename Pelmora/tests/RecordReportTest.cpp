// The contact activity report: the layouts a start sets up, the paper and
// margin handling of its panel, and the sections of its printout.

#include "WABCardsComPrintController.h"
#include "PrintedPages.h"
#include "WABContactReportingController.h"
#include "WABRecordPrintGeometry.h"

#include "WABKCardsCanvasController.h"
#include "WBRKCalendarConstants.h"
#include "WBRKDayWindows.h"
#include "WBRKEvent.h"
#include "WBRKEventManager.h"
#include "WBRKManagedObjectContext.h"
#include "WBRKTodo.h"
#include "WBRKTodoManager.h"
#include "WCKEditableCopyPerson.h"
#include "WCKGlobals.h"
#include "WCLKCardsEventPrintController.h"
#include "WCLKCardsTaskPrintController.h"

#include "platform/addressbook/ABGlobals.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PropertyList.h"
#include "platform/testmain/GalleryHelper.h"
#include "platform/testmain/ZoneAndLocale.h"

#include <gtest/gtest.h>

#include <memory>

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>

using WABKPrintGeometry::MarginUnit;

namespace {

class Owner : public WABContactReportOwner
{
public:
    explicit Owner(const QString &first = QStringLiteral("Ann"))
    {
        QVariantMap values;
        values.insert(kWCKFirstNameProperty, first);
        values.insert(kWCKLastNameProperty, QStringLiteral("Lee"));
        values.insert(kWCKUIDProperty, QStringLiteral("ann-lee:ABPerson"));
        contact = WCKEditableCopyPerson::personWithDictionary(values);
    }
    WCKPersonPtr displayedContact() const override { return contact; }
    QList<WBRKTodo *> tasksArray() const override { return tasks; }
    QList<WBRKEvent *> eventsArray() const override { return events; }
    QList<WCMKCoreRecord *> comsArray() const override { return {}; }
    WCKPersonPtr contact;
    QList<WBRKTodo *> tasks;
    QList<WBRKEvent *> events;
};

QStringList reportLog;

QString customPapersPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/Pelmora/CustomPapers.plist");
}

} // namespace

TEST(RecordReport, StartSetsUpTheFourLayoutsOnce)
{
    Owner owner;
    WABContactReportingController report;
    report.startReportingForWindow(nullptr, &owner);
    // The contact's name as the address book shows it.
    const QString name = owner.contact->displayName();
    ASSERT_TRUE(name.contains(QStringLiteral("Ann")));
    EXPECT_EQ(report.reportTitle(), QStringLiteral("Activities Report for ") + name);

    const QStringList contactKeys = report.contactController()->settings().properties;
    for (const QString &key : {kWCKURLsProperty, platform::kABAddressProperty, platform::kABEmailProperty,
                               platform::kABPhoneProperty, kWCKJobTitleProperty, kWCKIdceeProperty,
                               platform::kABOrganizationProperty})
        EXPECT_TRUE(contactKeys.contains(key)) << key.toStdString();

    WCLKCardsTaskPrintController *tasks = report.tasksController();
    for (const QString &key : {kWBRKSummaryProperty, kWBRKCompletedProperty, kWBRKPriorityProperty, kWBRKNoteProperty})
        EXPECT_TRUE(tasks->isTicked(key)) << key.toStdString();
    EXPECT_FALSE(tasks->isTicked(kWBRKStatusProperty));
    EXPECT_TRUE(tasks->displayTitleButton()->isChecked());
    EXPECT_TRUE(tasks->titleTextField()->isEnabled());
    EXPECT_EQ(tasks->titleTextField()->text(), QStringLiteral("Tasks Report for ") + name);
    EXPECT_TRUE(report.eventsController()->isTicked(kWBRKLocationProperty));
    EXPECT_TRUE(report.eventsController()->isTicked(kWBRKNoteProperty));
    EXPECT_EQ(report.eventsController()->titleTextField()->text(), QStringLiteral("Events Report for ") + name);
    // The communication layout keeps its own defaults.
    EXPECT_EQ(report.comsController()->properties(), WABCardsComPrintController().properties());
    EXPECT_EQ(report.comsController()->titleTextField()->text(), QStringLiteral("Communications Report for ") + name);
    for (QCheckBox *box : {report.tasksButton(), report.eventsButton(), report.comsButton()})
        EXPECT_TRUE(box->isChecked());
    report.reportPanel()->resize(1100, 700);
    saveGalleryImage(QStringLiteral("recprint-report-panel"), report.reportPanel()->grab().toImage());

    // A second start keeps the layouts and what the user changed in them.
    WCLKCardsTaskPrintController *first = tasks;
    tasks->setTicked(kWBRKNoteProperty, false);
    report.tasksButton()->setChecked(false);
    Owner anna(QStringLiteral("Anna"));
    report.startReportingForWindow(nullptr, &anna);
    EXPECT_EQ(report.tasksController(), first);
    EXPECT_FALSE(first->isTicked(kWBRKNoteProperty));
    EXPECT_FALSE(report.tasksButton()->isChecked());
    EXPECT_EQ(report.reportTitle(), QStringLiteral("Activities Report for ") + anna.contact->displayName());
}

// The print dialog's printer goes with the dialog when the panel closes
// with the dialog still unanswered (the sanitizer build's leak check sees a
// printer left behind).
TEST(RecordReport, APrintDialogNeverAnsweredTakesItsPrinterAlong)
{
    Owner owner;
    auto report = std::make_unique<WABContactReportingController>();
    report->startReportingForWindow(nullptr, &owner);
    QPushButton *print = nullptr;
    for (QPushButton *button : report->reportPanel()->findChildren<QPushButton *>())
        if (button->text() == QStringLiteral("Print"))
            print = button;
    ASSERT_NE(print, nullptr);
    print->click();
    const QPointer<QPrintDialog> dialog = report->reportPanel()->findChild<QPrintDialog *>();
    ASSERT_FALSE(dialog.isNull());
    report.reset();
    EXPECT_TRUE(dialog.isNull());
}

TEST(RecordReport, UnitsPapersAndMarginsThatDoNotFit)
{
    // The margin fields write numbers the locale's way: checked with a point.
    const testsupport::LocaleScope english(QLocale::c());
    QDir().mkpath(QFileInfo(customPapersPath()).path());
    QVariantMap mine{{QStringLiteral("width"), 500}, {QStringLiteral("height"), 700}, {QStringLiteral("left"), 10},
                     {QStringLiteral("right"), 20},  {QStringLiteral("top"), 30},     {QStringLiteral("bottom"), 40}};
    ASSERT_TRUE(platform::PropertyList::writeFile(customPapersPath(), QVariantMap{{QStringLiteral("Mine"), mine}},
                                                  platform::PlistFormat::Xml));
    WABContactReportingController report;
    QFile::remove(customPapersPath());
    EXPECT_EQ(report.paperTitles().last(), QStringLiteral("Mine"));
    EXPECT_EQ(report.paperTitles().size(), 9);

    // Units convert the shown value only.
    ASSERT_TRUE(report.selectPaper(QStringLiteral("US Letter")));
    report.editMargin(Qt::LeftEdge, QStringLiteral("72"));
    report.setMarginUnit(Qt::LeftEdge, MarginUnit::Inches);
    EXPECT_EQ(report.marginText(Qt::LeftEdge), QStringLiteral("1"));
    report.setMarginUnit(Qt::LeftEdge, MarginUnit::Centimetres);
    EXPECT_EQ(report.marginText(Qt::LeftEdge), QStringLiteral("2.54"));
    report.setMarginUnit(Qt::LeftEdge, MarginUnit::Points);
    EXPECT_EQ(report.marginText(Qt::LeftEdge), QStringLiteral("72"));
    EXPECT_DOUBLE_EQ(report.printInfo().margins().left(), 72);

    // Left plus right equal to the width is refused like a larger sum; a
    // refused edit logs the direction the margins fill, and a negative
    // margin is refused without a line.
    struct Refused
    {
        Qt::Edge side;
        const char *text;
        const char *shownAgain;
        QStringList logged;
    };
    const Refused refused[] = {
        {Qt::RightEdge, "540", "36", {QStringLiteral("Margin sizes are bigger than the paper width")}},
        {Qt::BottomEdge, "756", "36", {QStringLiteral("Margin sizes are bigger than the paper height")}},
        {Qt::TopEdge, "-1", "36", {}},
    };
    for (const Refused &r : refused) {
        reportLog.clear();
        platform::setLogSink([](const QString &line) { reportLog << line; });
        EXPECT_FALSE(report.editMargin(r.side, QString::fromLatin1(r.text))) << r.text;
        platform::setLogSink(nullptr);
        QStringList logged;
        for (const QString &line : std::as_const(reportLog))
            logged << line.section(QLatin1Char(' '), 3);
        EXPECT_EQ(logged, r.logged) << r.text;
        EXPECT_EQ(report.marginText(r.side), QString::fromLatin1(r.shownAgain)) << r.text;
    }
    EXPECT_EQ(report.printInfo().margins(), QMarginsF(72, 36, 36, 36));
    EXPECT_TRUE(report.editMargin(Qt::RightEdge, QStringLiteral("539")));

    // A custom paper brings its margins, shown in points.
    report.setMarginUnit(Qt::TopEdge, MarginUnit::Inches);
    ASSERT_TRUE(report.selectPaper(QStringLiteral("Mine")));
    EXPECT_EQ(report.printInfo().paperSize(), QSizeF(500, 700));
    EXPECT_EQ(report.printInfo().margins(), QMarginsF(10, 30, 20, 40));
    EXPECT_EQ(report.marginText(Qt::TopEdge), QStringLiteral("30"));
    EXPECT_FALSE(report.selectPaper(QStringLiteral("Napkin")));
    EXPECT_EQ(report.printInfo().paperSize(), QSizeF(500, 700));

    // The orientation's second button turns the paper, and every paper
    // chosen after it keeps to it.
    QRadioButton *landscape = nullptr;
    for (QRadioButton *button : report.reportPanel()->findChildren<QRadioButton *>())
        if (button->text() == QStringLiteral("Landscape"))
            landscape = button;
    ASSERT_NE(landscape, nullptr);
    landscape->click();
    EXPECT_EQ(report.printInfo().paperSize(), QSizeF(700, 500));
    EXPECT_EQ(report.printInfo().margins(), QMarginsF(10, 30, 20, 40));
    ASSERT_TRUE(report.selectPaper(QStringLiteral("US Letter")));
    EXPECT_EQ(report.printInfo().paperSize(), QSizeF(792, 612));
    EXPECT_FALSE(report.selectPaper(QStringLiteral("Napkin")));
    EXPECT_EQ(report.printInfo().layout.orientation(), QPageLayout::Landscape);
}

TEST(RecordReport, SectionsWithoutPagesAreLeftOut)
{
    Owner owner;
    WABContactReportingController report;
    report.startReportingForWindow(nullptr, &owner);
    report.selectPaper(QStringLiteral("US Letter"));
    for (Qt::Edge side : {Qt::LeftEdge, Qt::TopEdge, Qt::RightEdge, Qt::BottomEdge})
        report.editMargin(side, QStringLiteral("20"));
    EXPECT_EQ(report.printInfo().printableRect(), QRectF(20, 20, 572, 752));

    // No task, event or communication: a section of cards in one chain
    // prints its title on one page; one card per page gives no page at all.
    struct Case
    {
        bool tasks, events, coms, onePerPage;
        QList<int> sections;
    };
    const Case cases[] = {
        {false, false, false, false, {1}},
        {true, false, true, false, {1, 1, 1}},
        {true, true, true, true, {1}},
    };
    for (const Case &c : cases) {
        report.tasksButton()->setChecked(c.tasks);
        report.eventsButton()->setChecked(c.events);
        report.comsButton()->setChecked(c.coms);
        for (WCLKCardsPrintController *cards : std::initializer_list<WCLKCardsPrintController *>{
                 report.tasksController(), report.eventsController(), report.comsController()})
            cards->displayOnePerPageButton()->setChecked(c.onePerPage);
        EXPECT_EQ(report.buildPages().sectionPageCounts, c.sections);
    }

    // Printed, each page has a sheet of its own.
    report.tasksButton()->setChecked(true);
    report.comsButton()->setChecked(true);
    report.tasksController()->displayOnePerPageButton()->setChecked(false);
    report.comsController()->displayOnePerPageButton()->setChecked(false);
    const QStringList pages = printedPageTexts([&report](QPrinter &printer) { return report.printReport(printer); });
    ASSERT_EQ(pages.size(), 3);
    EXPECT_TRUE(pages.first().contains(QStringLiteral("Ann")));
}

TEST(RecordReport, PeriodsEndNowAndLeaveUndatedRecordsToAll)
{
    using WABRecordPrintGeometry::ReportPeriod;
    const QDateTime now(QDate(2026, 6, 15), QTime(12, 0));
    struct Case
    {
        QDateTime date;
        ReportPeriod period;
        bool in;
    };
    const Case cases[] = {
        {now.addDays(-3), ReportPeriod::Week, true},      {now.addDays(-7), ReportPeriod::Week, true},
        {now.addDays(-8), ReportPeriod::Week, false},     {now.addDays(-30), ReportPeriod::Month, true},
        {now.addDays(-31), ReportPeriod::Month, false},   {QDateTime(QDate(2026, 3, 15), QTime(12, 0)), ReportPeriod::Quarter, true},
        {QDateTime(QDate(2026, 3, 14), QTime(12, 0)), ReportPeriod::Quarter, false},
        {now.addDays(-360), ReportPeriod::Year, true},    {now.addDays(-370), ReportPeriod::Year, false},
        {now.addDays(2), ReportPeriod::Year, false},      {QDateTime(), ReportPeriod::Week, false},
        {QDateTime(), ReportPeriod::All, true},           {now.addYears(-9), ReportPeriod::All, true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(WABRecordPrintGeometry::isInReportPeriod(c.date, c.period, now), c.in)
            << c.date.toString(Qt::ISODate).toStdString() << " period " << int(c.period);
}

TEST(RecordReport, ASectionPrintsOnlyTheRecordsOfItsPeriod)
{
    WBRKEventManager manager{QString(), WBRKDayWindows::noExpansion()};
    WBRKManagedObjectContext *context = manager.managedObjectContext();
    const QDateTime now(QDate(2026, 6, 15), QTime(12, 0));
    Owner owner;
    for (int daysAgo : {2, 20, 200}) {
        auto *event = context->insertNewObject<WBRKEvent>(QStringLiteral("Event"));
        context->assignObjectToPersistentStore(event, manager.primaryStore());
        event->setSummary(QStringLiteral("Meeting %1 days ago").arg(daysAgo));
        const QDateTime start = now.addDays(-daysAgo);
        event->setDtstartInstant(start, start.timeZone(), false);
        event->setDtendInstant(start.addSecs(3600), start.timeZone(), false);
        owner.events << event;
    }
    WABContactReportingController report;
    report.setNow(now);
    report.startReportingForWindow(nullptr, &owner);
    report.tasksButton()->setChecked(false);
    report.comsButton()->setChecked(false);
    report.eventsController()->displayOnePerPageButton()->setChecked(true);

    // The pop-up is live with its section's check box.
    QComboBox *period = report.eventsPeriodButton();
    ASSERT_EQ(period->count(), WABRecordPrintGeometry::kReportPeriodCount);
    EXPECT_TRUE(period->isEnabled());
    const QList<int> expected[] = {{1, 3}, {1, 1}, {1, 2}, {1, 2}, {1, 3}}; // All, 7 days, 30 days, 3 months, 12 months
    for (int p = 0; p < period->count(); ++p) {
        period->setCurrentIndex(p);
        EXPECT_EQ(report.buildPages().sectionPageCounts, expected[p]) << period->itemText(p).toStdString();
    }
    report.eventsButton()->setChecked(false);
    EXPECT_FALSE(period->isEnabled());
}

// The tasks come latest completion first, whatever order the owner keeps
// them in; tasks never completed follow, in the owner's order.
TEST(RecordReport, TasksComeLatestCompletionFirst)
{
    WBRKTodoManager manager;
    WBRKManagedObjectContext *context = manager.managedObjectContext();
    Owner owner;
    struct Task
    {
        const char *summary;
        QDate completed;
    };
    const Task given[] = {{"Open", {}},
                          {"March", QDate(2026, 3, 10)},
                          {"Also open", {}},
                          {"June", QDate(2026, 6, 1)},
                          {"January", QDate(2026, 1, 5)}};
    for (const Task &t : given) {
        auto *task = context->insertNewObject<WBRKTodo>(QStringLiteral("Todo"));
        context->assignObjectToPersistentStore(task, manager.primaryStore());
        task->setSummary(QString::fromLatin1(t.summary));
        if (t.completed.isValid())
            task->setCompletedDate(QDateTime(t.completed, QTime(12, 0), QTimeZone::utc()));
        owner.tasks << task;
    }
    WABContactReportingController report;
    report.startReportingForWindow(nullptr, &owner);
    QStringList order;
    for (const WBRKTodo *task : report.tasksArray())
        order << task->summary();
    EXPECT_EQ(order, (QStringList{"June", "March", "January", "Open", "Also open"}));
    // The owner's own list is left as it was.
    EXPECT_EQ(owner.tasks.first()->summary(), QStringLiteral("Open"));
}
