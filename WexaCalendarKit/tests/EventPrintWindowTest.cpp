#include "platform/ui/Alert.h"
#include "platform/ui/HelpProvider.h"
#include "platform/ui/ResponderChain.h"
#include "CalendarViewsFixture.h"
#include "platform/testmain/GalleryHelper.h"
#include "platform/testmain/RenderedPdfPages.h"
#include "platform/testmain/LogCapture.h"
#include "platform/testmain/ZoneAndLocale.h"
#include "WCLKEventPrintController.h"
#include "WCLKMonthEventPrintController.h"
#include "WCLKTaskPrintController.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLabel>
#include <QPdfDocument>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

class EventPrintWindowTest : public CalendarViewsFixture
{
public:
    void SetUp() override
    {
        CalendarViewsFixture::SetUp();
        platform::Alert::setResponder([this](const platform::AlertRequest &request) {
            alerts.append(request.messageText);
            informative.append(request.informativeText);
            return platform::AlertAnswer{0, false};
        });
        events = {timed(QStringLiteral("Winter course"), paris(QDate(2025, 1, 30), 9), paris(QDate(2025, 3, 2), 17)),
                  allDay(QStringLiteral("Holiday"), QDate(2025, 2, 10), QDate(2025, 2, 12))};
    }
    void TearDown() override
    {
        platform::Alert::setResponder({});
        CalendarViewsFixture::TearDown();
    }
    QStringList alerts;
    QStringList informative;
    QList<WBRKEvent *> events;
};

TEST_F(EventPrintWindowTest, MarginsAreCheckedAndConverted)
{
    // The fields show numbers the way the locale writes them: checked with a point.
    const testsupport::LocaleScope english(QLocale::c());
    WCLKEventPrintController window(events);
    ASSERT_TRUE(window.selectPaper(QStringLiteral("US Letter")));
    EXPECT_EQ(window.marginText(Qt::LeftEdge), "36");

    window.setMarginUnit(Qt::LeftEdge, WCLKMarginUnit::Centimeters);
    EXPECT_EQ(window.marginText(Qt::LeftEdge), "1.27");
    EXPECT_EQ(window.editMargin(Qt::LeftEdge, QStringLiteral("5")), WCLKMarginFault::None);
    EXPECT_NEAR(window.pageLayout().margins(QPageLayout::Point).left(), 141.732, 1e-3);

    // Left and right reaching the paper's width (792 in landscape): refused,
    // logged and the field restored; no alert interrupts the user.
    {
        const LogCapture log;
        EXPECT_EQ(window.editMargin(Qt::RightEdge, QStringLiteral("700")), WCLKMarginFault::TooWide);
        EXPECT_TRUE(log.contains(WCLKMarginFaultText(WCLKMarginFault::TooWide)));
    }
    QCoreApplication::processEvents();
    EXPECT_TRUE(alerts.isEmpty());
    EXPECT_EQ(window.marginText(Qt::RightEdge), "36");
    EXPECT_EQ(window.pageLayout().margins(QPageLayout::Point).right(), 36);
    // The reason stays written under the fields until margins fit again.
    EXPECT_EQ(window.marginMessage(), WCLKMarginFaultText(WCLKMarginFault::TooWide));
    window.window()->resize(900, 700);
    saveGalleryImage(QStringLiteral("calendar-print-margin-refused"), window.window()->grab().toImage());
    EXPECT_EQ(window.editMargin(Qt::TopEdge, QStringLiteral("600")), WCLKMarginFault::TooHigh);
    EXPECT_EQ(window.marginMessage(), WCLKMarginFaultText(WCLKMarginFault::TooHigh));
    EXPECT_EQ(window.editMargin(Qt::RightEdge, QStringLiteral("40")), WCLKMarginFault::None);
    EXPECT_TRUE(window.marginMessage().isEmpty());
    EXPECT_EQ(window.editMargin(Qt::RightEdge, QStringLiteral("-1")), WCLKMarginFault::Negative);
    EXPECT_EQ(window.marginMessage(), WCLKMarginFaultText(WCLKMarginFault::Negative));
    EXPECT_EQ(window.marginText(Qt::RightEdge), "40");

    // Choosing A4 keeps the margins in points and resets the units.
    ASSERT_TRUE(window.selectPaper(QStringLiteral("A4")));
    EXPECT_EQ(WCLKPaperNameOfSize(window.pageLayout().pageSize()), "iso-a4");
    EXPECT_EQ(window.marginText(Qt::LeftEdge).left(6), "141.73");
    EXPECT_TRUE(window.marginMessage().isEmpty()) << "a new paper shows its margins anew";
    EXPECT_FALSE(window.selectPaper(QStringLiteral("Napkin")));
}

TEST_F(EventPrintWindowTest, PreviewAndPrintFollowTheMonthPages)
{
    QString previewPath;
    {
        WCLKEventPrintController window(events);
        ASSERT_TRUE(window.selectPaper(QStringLiteral("US Letter")));
        EXPECT_EQ(window.style(), WCLKEventPrintController::CardsStyle) << "the first style of the pop-up";
        window.selectMonthMode();
        ASSERT_EQ(window.pageKeys(), (QStringList{"202501", "202502", "202503"}));
        previewPath = window.previewPath();
        ASSERT_FALSE(previewPath.isEmpty());
        EXPECT_TRUE(QFile::exists(previewPath));
        EXPECT_EQ(QFileInfo(QFileInfo(previewPath).path()).permissions() & (QFile::ReadOther | QFile::ReadGroup),
                  QFile::Permissions());
        EXPECT_EQ(window.previewPageCount(), 1);

        window.setCurrentPage(2);
        window.monthController()->showCalendarsButton()->click();
        QPdfDocument preview;
        ASSERT_EQ(preview.load(previewPath), QPdfDocument::Error::None);
        saveGalleryImage(QStringLiteral("calendar-print-preview-february"), preview.render(0, QSize(792, 612)));

        QTemporaryDir dir;
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("printed.pdf")));
        ASSERT_TRUE(window.printAll(printer));
        QPdfDocument printed;
        ASSERT_EQ(printed.load(printer.outputFileName()), QPdfDocument::Error::None);
        EXPECT_EQ(printed.pageCount(), 3);
        EXPECT_EQ(printed.pagePointSize(0).toSize(), QSize(792, 612)) << "landscape";

        window.window()->resize(900, 700);
        window.window()->show();
        RenderedPdfPages pages(window.window());
        EXPECT_GT(pages.views(), 0);
        EXPECT_TRUE(pages.wait());
        saveGalleryImage(QStringLiteral("calendar-print-window"), window.window()->grab().toImage());
    }
    EXPECT_FALSE(QFile::exists(previewPath)) << "the preview file goes with the window";
}

// A page that cannot be written says so and leaves the last good page on
// view; the next page that can be written replaces it.
TEST_F(EventPrintWindowTest, APreviewThatCannotBeWrittenKeepsTheLastPage)
{
    WCLKEventPrintController window(events);
    window.selectMonthMode();
    const QString path = window.previewPath();
    ASSERT_FALSE(path.isEmpty());
    ASSERT_EQ(window.previewPageCount(), 1);
    ASSERT_TRUE(alerts.isEmpty());

    // The preview's place is taken by a folder: no file can replace it.
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QDir().mkpath(path + QStringLiteral("/kept")));
    window.setCurrentPage(2);
    // The alert is shown once the event loop runs.
    EXPECT_TRUE(QTest::qWaitFor([this] { return !alerts.isEmpty(); }));
    EXPECT_EQ(alerts, QStringList{QStringLiteral("Cannot create preview.")});
    EXPECT_EQ(informative, QStringList{QStringLiteral("Please, try again.")});
    EXPECT_EQ(window.previewPageCount(), 1) << "the last good page stays on view";
    EXPECT_FALSE(window.isBuildingPreview());
    EXPECT_TRUE(window.window()->findChild<QPushButton *>(QStringLiteral("printButton"))->isEnabled());
    const QStringList left = QDir(QFileInfo(path).path()).entryList(QDir::Files);
    EXPECT_TRUE(left.filter(QStringLiteral(".part")).isEmpty()) << left.join(QLatin1Char(' ')).toStdString();

    ASSERT_TRUE(QDir(path).removeRecursively());
    window.setCurrentPage(3);
    QCoreApplication::processEvents();
    EXPECT_EQ(alerts.size(), 1);
    EXPECT_EQ(window.previewPageCount(), 1);
    QPdfDocument preview;
    ASSERT_EQ(preview.load(path), QPdfDocument::Error::None);
    EXPECT_EQ(preview.pageCount(), 1);
}

TEST_F(EventPrintWindowTest, HelpWithoutADelegateSaysSo)
{
    WCLKEventPrintController window(events);
    window.showHelp();
    QCoreApplication::processEvents();
    EXPECT_EQ(alerts, QStringList{"Help not yet available"});
}

namespace {
// An application delegate with the help pages of some keys.
class HelpPages : public QObject, public platform::HelpProvider
{
public:
    QHash<QString, QUrl> pages;
    QList<QUrl> opened;
    QUrl helpURLForKey(const QString &key) const override { return pages.value(key); }
    void openHelpURL(const QUrl &url) override { opened << url; }
};
} // namespace

TEST_F(EventPrintWindowTest, HelpOpensTheApplicationDelegatesPageOfThePrintKey)
{
    HelpPages help;
    platform::ResponderChain::setApplicationDelegate(&help);
    WCLKEventPrintController window(events);
    window.showHelp(); // a delegate without the page
    QCoreApplication::processEvents();
    EXPECT_EQ(alerts, QStringList{"Help not yet available"});
    EXPECT_TRUE(help.opened.isEmpty());

    alerts.clear();
    const QUrl page(QStringLiteral("https://help.example/event-print"));
    help.pages.insert(QStringLiteral("3.2_HELP_EVENT_PRINT"), page);
    window.showHelp();
    QCoreApplication::processEvents();
    EXPECT_TRUE(alerts.isEmpty());
    EXPECT_EQ(help.opened, QList<QUrl>{page});

    // The task window asks for its own page, not the events' one.
    WCLKTaskPrintController tasks({});
    tasks.showHelp();
    QCoreApplication::processEvents();
    EXPECT_EQ(alerts, QStringList{"Help not yet available"});
    EXPECT_EQ(help.opened.size(), 1);
    const QUrl taskPage(QStringLiteral("https://help.example/task-print"));
    help.pages.insert(QStringLiteral("3.2_HELP_TASK_PRINT"), taskPage);
    tasks.showHelp();
    QCoreApplication::processEvents();
    EXPECT_EQ(help.opened, (QList<QUrl>{page, taskPage}));
    platform::ResponderChain::setApplicationDelegate(nullptr);
}

namespace {
// The "of …" label beside the page stepper.
QString pageCountLabel(const WCLKPrintWindowController &window)
{
    for (const QLabel *label : window.window()->findChildren<QLabel *>())
        if (label->text().startsWith(QLatin1String("of ")))
            return label->text();
    return {};
}
} // namespace

// Beside the stepper the label counts the pages of the style on view; a
// style without pages says "of 0" and shows no page.
TEST_F(EventPrintWindowTest, ThePageLabelCountsThePagesOfTheStyle)
{
    WCLKEventPrintController window(events);
    struct Case {
        WCLKEventPrintController::Style style;
        const char *label;
    };
    // 30 January to 2 March: three months and 32 days; as many weeks as
    // their keys (five from Monday, six from Sunday: 2 March is a Sunday).
    for (const Case &c : {Case{WCLKEventPrintController::MonthStyle, "of 3"},
                          Case{WCLKEventPrintController::WeekStyle, nullptr},
                          Case{WCLKEventPrintController::DayStyle, "of 32"}}) {
        window.selectStyle(c.style);
        const QString expected = c.label ? QString::fromLatin1(c.label)
                                         : QStringLiteral("of %1").arg(window.pageKeys().size());
        SCOPED_TRACE(expected.toStdString());
        EXPECT_EQ(pageCountLabel(window), expected);
        EXPECT_EQ(window.pageCount(), window.pageKeys().size());
        if (!c.label)
            EXPECT_GE(window.pageCount(), 5);
    }
    window.selectCardMode();
    EXPECT_EQ(pageCountLabel(window), QStringLiteral("of %1").arg(window.pageCount()));

    WCLKEventPrintController empty({});
    empty.selectMonthMode();
    EXPECT_EQ(pageCountLabel(empty), QStringLiteral("of 0"));
    EXPECT_EQ(empty.currentPage(), 1);
    EXPECT_TRUE(alerts.isEmpty());
}
