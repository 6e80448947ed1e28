// The contact activity report: the layouts a start sets up, the paper and
// margin handling of its panel, and the sections of its printout.

#include "WABCardsComPrintController.h"
#include "WABContactReportingController.h"

#include "WABKCardsCanvasController.h"
#include "WBRKCalendarConstants.h"
#include "WCKEditableCopyPerson.h"
#include "WCKGlobals.h"
#include "WCLKCardsEventPrintController.h"
#include "WCLKCardsTaskPrintController.h"

#include "platform/addressbook/ABGlobals.h"
#include "platform/foundation/PropertyList.h"
#include "platform/testmain/GalleryHelper.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QPdfDocument>
#include <QPrinter>
#include <QStandardPaths>
#include <QTemporaryDir>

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
    QList<WBRKTodo *> tasksArray() const override { return {}; }
    QList<WBRKEvent *> eventsArray() const override { return {}; }
    QList<WCMKCoreRecord *> comsArray() const override { return {}; }
    WCKPersonPtr contact;
};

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

TEST(RecordReport, UnitsPapersAndMarginsThatDoNotFit)
{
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

    // Left plus right equal to the width is refused like a larger sum.
    EXPECT_FALSE(report.editMargin(Qt::RightEdge, QStringLiteral("540")));
    EXPECT_EQ(report.marginText(Qt::RightEdge), QStringLiteral("36"));
    EXPECT_DOUBLE_EQ(report.printInfo().margins().right(), 36);
    EXPECT_TRUE(report.editMargin(Qt::RightEdge, QStringLiteral("539")));

    // A custom paper brings its margins, shown in points.
    report.setMarginUnit(Qt::TopEdge, MarginUnit::Inches);
    ASSERT_TRUE(report.selectPaper(QStringLiteral("Mine")));
    EXPECT_EQ(report.printInfo().paperSize(), QSizeF(500, 700));
    EXPECT_EQ(report.printInfo().margins(), QMarginsF(10, 30, 20, 40));
    EXPECT_EQ(report.marginText(Qt::TopEdge), QStringLiteral("30"));
    EXPECT_FALSE(report.selectPaper(QStringLiteral("Napkin")));
    EXPECT_EQ(report.printInfo().paperSize(), QSizeF(500, 700));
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
    QTemporaryDir folder;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(folder.filePath(QStringLiteral("report.pdf")));
    ASSERT_TRUE(report.printReport(printer));
    QPdfDocument document;
    ASSERT_EQ(document.load(printer.outputFileName()), QPdfDocument::Error::None);
    ASSERT_EQ(document.pageCount(), 3);
    EXPECT_TRUE(document.getAllText(0).text().contains(QStringLiteral("Ann")));
}
