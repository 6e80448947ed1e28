// Printing and the preferences as a person meets them in the running
// program: each event print style printed to PDF (its pages counted, looked
// at and read), the window kept once the job is printed, the card fields
// listed by their titles, a card's activities report, and Apply in the
// preferences window.

#include "PrintedPdf.h"
#include "ProgramFixture.h"

#include "WFKDateFormatter.h"

#include "platform/testmain/EventuallyChecks.h"
#include "platform/testmain/GalleryHelper.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QPdfDocument>
#include <QTime>

#include <algorithm>

namespace programtest {
namespace {

class PrintAndPreferences : public ProgramFixture
{
protected:
    // Opens the event print window from the menu bar.
    bool openEventPrintWindow()
    {
        chooseModule(QStringLiteral("Events"));
        if (!menu(QStringLiteral("File > Print…")))
            return false;
        sync();
        return windowTitles().contains(QStringLiteral("Print"));
    }

    // Prints the window's pages to a PDF file through its Print button.
    QString printToPdf(const QString &name)
    {
        const QString path = home() + QLatin1Char('/') + name + QStringLiteral(".pdf");
        click({.window = QStringLiteral("Print"), .name = QStringLiteral("printButton")});
        sync();
        printToFile(path);
        sync();
        return path;
    }
};

// The share of a page's pixels that are not white.
double inked(const QImage &page)
{
    qint64 ink = 0;
    for (int y = 0; y < page.height(); y += 2)
        for (int x = 0; x < page.width(); x += 2)
            ink += qGray(page.pixel(x, y)) < 200;
    return page.isNull() ? 0 : double(ink) / (double(page.width() / 2) * (page.height() / 2));
}

TEST_F(PrintAndPreferences, EveryEventStylePrintsToPdfAndTheWindowStays)
{
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    makeSampleRecords({}, 3);

    struct Style
    {
        const char *key; // typed into the style pop-up
        const char *name;
    };
    const Style styles[] = {{"C", "cards"}, {"M", "month"}, {"W", "week"}, {"D", "day"}};
    QDir().mkpath(galleryDirectory() + QStringLiteral("/program/print"));
    for (const Style &style : styles) {
        SCOPED_TRACE(style.name);
        ASSERT_TRUE(openEventPrintWindow()) << windowTitles().join(QLatin1Char('|')).toStdString();
        if (QLatin1String(style.name) == QLatin1String("cards")) {
            // Help opens the program's page on printing events.
            click({.window = QStringLiteral("Print"), .text = QStringLiteral("Help")});
            sync();
            EXPECT_TRUE(launches().join(QLatin1Char('\n')).contains(QLatin1String("printing-events.html")))
                << launches().join(QLatin1Char('|')).toStdString();
            EXPECT_TRUE(alerts().isEmpty()) << alerts().join(QLatin1Char('|')).toStdString();
            // The card fields are listed by their titles, not the events' keys.
            const QString listed = rows({.window = QStringLiteral("Print"), .cls = QStringLiteral("QListWidget")})
                                       .join(QLatin1Char('|'));
            EXPECT_TRUE(listed.contains(QLatin1String("Start Date"))) << listed.toStdString();
            EXPECT_FALSE(listed.contains(QLatin1String("dtstart"))) << listed.toStdString();
        }
        focus({.window = QStringLiteral("Print"), .cls = QStringLiteral("QComboBox"), .index = 0});
        type(QLatin1String(style.key));
        sync();
        const QString path = printToPdf(QLatin1String(style.name));
        // Printed, the window stays for another printout.
        EXPECT_TRUE(windowTitles().contains(QStringLiteral("Print"))) << windowTitles().join(QLatin1Char('|')).toStdString();
        const PrintedPdf printed = readPrintedPdf(path);
        ASSERT_GE(printed.pages, 1) << path.toStdString();
        printed.first.save(galleryDirectory() + QStringLiteral("/program/print/event-%1.png").arg(QLatin1String(style.name)));
        // One event card alone inks about 0.2 % of an A4 page.
        EXPECT_GT(inked(printed.first), 0.001) << "a blank page";
        // The locale's paper (A4 in the C locale): 595 × 842 points, either way up.
        EXPECT_EQ(std::min(printed.first.width(), printed.first.height()), 595);
        if (QLatin1String(style.name) == QLatin1String("cards")) {
            // The sample events have no category: each card's title wears
            // the flag's bare picture, one even grey, with no shading.
            const QImage &page = printed.first;
            const auto inkAt = [&page](int x, int y) { return qGray(page.pixel(x, y)) < 200; };
            int left = -1;
            for (int x = 0; x < page.width() && left < 0; ++x)
                for (int y = 0; y < page.height() && left < 0; ++y)
                    if (inkAt(x, y))
                        left = x;
            ASSERT_GE(left, 0);
            const int column = left + 5;
            int top = 0;
            while (top < page.height() && !inkAt(column, top))
                ++top;
            int bottom = top;
            while (bottom + 1 < page.height() && inkAt(column, bottom + 1))
                ++bottom;
            ASSERT_GE(bottom - top, 5) << "a flag " << top << " to " << bottom;
            EXPECT_NEAR(qGray(page.pixel(column, top + 2)), qGray(page.pixel(column, bottom - 2)), 10)
                << "the untinted flag is not shaded";
        }
        if (QLatin1String(style.name) == QLatin1String("week")) {
            // The hour labels stand at the hour lines, the first at 1:00
            // (none at the grid's top edge), written as the shared short
            // time format writes times.
            const WFKDateFormatter *shortTime = WFKDateFormatter::shortTimeAndNoDateFormatter();
            // (The page's text reads a narrow space as a plain one.)
            const auto hour = [shortTime](int h) {
                return shortTime->stringFromDate(QDateTime(QDate(2001, 1, 1), QTime(h, 0), shortTime->timeZone()))
                    .replace(QChar(0x202F), QLatin1Char(' '));
            };
            const qsizetype first = printed.text.indexOf(hour(1));
            EXPECT_GE(first, 0) << printed.text.left(600).toStdString();
            EXPECT_LT(first, printed.text.indexOf(hour(2))) << printed.text.left(600).toStdString();
        }
        if (QLatin1String(style.name) == QLatin1String("month")) {
            const QDate today = QDate::currentDate();
            const QString heading = programLocale().standaloneMonthName(today.month());
            EXPECT_TRUE(printed.text.contains(heading)) << printed.text.left(300).toStdString();
        }
        // Cancel ends the window.
        click({.window = QStringLiteral("Print"), .text = QStringLiteral("Cancel")});
        sync();
        EXPECT_EVENTUALLY(!windowTitles().contains(QStringLiteral("Print")));
        dismissWindows();
    }
}

// The activities report of a contact card: one paper and margin panel for
// the whole report, the communication fields listed by their titles, and a
// printout that starts with the contact's card; the panel stays for another.
TEST_F(PrintAndPreferences, TheActivitiesReportOfACardPrintsWithOnePageSetup)
{
    skipAssistant();
    setStoredDefault(QStringLiteral("3.5_UltraAlphaReportingTest"), true);
    ASSERT_TRUE(startAndDismissQuestions());
    chooseModule(QStringLiteral("Contacts"));
    importContacts(QStringLiteral("A vCard file"),
                   writeHomeFile(QStringLiteral("ada.vcf"), "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Lovelace;Ada;;;\r\n"
                                                            "FN:Ada Lovelace\r\nTEL;TYPE=WORK:020 7946 0018\r\nEND:VCARD\r\n"));
    answer(QStringLiteral("OK"));
    sync();
    const QString main = QStringLiteral("WABMainWindow");
    ASSERT_TRUE(select(QStringLiteral("Ada Lovelace"), {.window = main}));
    ASSERT_TRUE(rightClickRow(0, {.window = main, .cls = QStringLiteral("WABContactTableView")}));
    choosePopupItem(QStringLiteral("Open in Separate Window"));
    sync();
    const QString card = QStringLiteral("Ada Lovelace");
    click({.window = card, .cls = QStringLiteral("WTKPopUpButton"), .text = QStringLiteral("Actions")});
    choosePopupItem(QStringLiteral("Activities Report..."));
    sync();
    const QString report = QStringLiteral("Activities Report");
    ASSERT_TRUE(windowTitles().contains(report)) << windowTitles().join(QLatin1Char('|')).toStdString();

    int paperLabels = 0, marginLabels = 0;
    for (const QJsonValue &widget : widgets(report, QStringLiteral("QLabel"))) {
        const QJsonArray texts = widget.toObject().value(QLatin1String("texts")).toArray();
        paperLabels += texts.contains(QStringLiteral("Paper:")) || texts.contains(QStringLiteral("Paper"));
        marginLabels += texts.contains(QStringLiteral("Left:")) || texts.contains(QStringLiteral("Left"));
    }
    EXPECT_EQ(paperLabels, 1);
    EXPECT_EQ(marginLabels, 1);
    // The communications' field list, the last of the four.
    const QString fields = rows({.window = report, .cls = QStringLiteral("QListWidget"), .index = 3}).join(QLatin1Char('|'));
    EXPECT_TRUE(fields.contains(QLatin1String("Subject"))) << fields.toStdString();
    EXPECT_FALSE(fields.contains(QLatin1String("SUBJECT"))) << fields.toStdString();
    EXPECT_FALSE(fields.contains(QLatin1String("MAIN-DATE"))) << fields.toStdString();

    const QString path = home() + QStringLiteral("/report.pdf");
    click({.window = report, .cls = QStringLiteral("QPushButton"), .text = QStringLiteral("Print")});
    sync();
    printToFile(path);
    sync();
    const PrintedPdf printed = readPrintedPdf(path);
    ASSERT_GE(printed.pages, 1) << path.toStdString();
    EXPECT_TRUE(printed.text.contains(QLatin1String("Ada Lovelace"))) << printed.text.left(400).toStdString();
    EXPECT_GT(inked(printed.first), 0.001) << "a blank page";
    EXPECT_TRUE(windowTitles().contains(report)) << "the panel stays for another printout";
}

TEST_F(PrintAndPreferences, ApplyClosesThePreferencesWindowWhichOpensAgainOnThatPane)
{
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    ASSERT_TRUE(menu(QStringLiteral("Pelmora > Preferences…")));
    sync();
    const QStringList before = windowTitles();
    QString preferences;
    for (const QString &title : before)
        if (title.contains(QLatin1String("Preferences")))
            preferences = title;
    ASSERT_FALSE(preferences.isEmpty()) << before.join(QLatin1Char('|')).toStdString();
    // A pane first: Apply belongs to a pane's controls.
    click({.window = preferences, .cls = QStringLiteral("WPKIconbarPrefItem")});
    sync();
    QString pane;
    for (const QString &title : windowTitles())
        if (title.contains(QLatin1String("Preferences")))
            pane = title;
    ASSERT_NE(pane, preferences) << "the pane's own title";
    click({.window = pane, .text = QStringLiteral("Apply")});
    EXPECT_TRUE(eventually([&] { return windowTitles().filter(QStringLiteral("Preferences")).isEmpty(); }))
        << windowTitles().join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(menu(QStringLiteral("Pelmora > Preferences…")));
    EXPECT_TRUE(eventually([&] { return windowTitles().contains(pane); })) << windowTitles().join(QLatin1Char('|')).toStdString();
}

} // namespace
} // namespace programtest
