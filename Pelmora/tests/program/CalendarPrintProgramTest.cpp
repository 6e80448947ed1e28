// The event and task print windows as a person uses them: the pages each
// style makes of the events' days, the margins and paper chosen in the window
// as they reach the printed page, the outline the preview draws around the
// printable area, saved print templates kept across a restart, and cards cut
// across pages without losing a word.

#include "ProgramFixture.h"

#include "WFKDateFormatter.h"

#include <QDate>
#include <QDateTime>
#include <QDirIterator>
#include <QColor>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QPdfDocument>
#include <QRegularExpression>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace programtest {
namespace {

const QString kPrint = QStringLiteral("Print");

// A printed or previewed PDF: each page's text and page 1 rendered at 72 dpi.
struct Pdf
{
    QStringList pages;
    QImage first;
};

Pdf readPdf(const QString &path)
{
    Pdf pdf;
    QPdfDocument document;
    if (document.load(path) != QPdfDocument::Error::None)
        return pdf;
    for (int page = 0; page < document.pageCount(); ++page)
        pdf.pages << document.getAllText(page).text();
    const QImage page = document.render(0, document.pagePointSize(0).toSize());
    pdf.first = QImage(page.size(), QImage::Format_RGB32);
    pdf.first.fill(Qt::white);
    QPainter(&pdf.first).drawImage(0, 0, page);
    return pdf;
}

// The leftmost column of a page that holds a pixel darker than `below`.
int leftmostInk(const QImage &page, int below = 200)
{
    for (int x = 0; x < page.width(); ++x)
        for (int y = 0; y < page.height(); ++y)
            if (qGray(page.pixel(x, y)) < below)
                return x;
    return -1;
}

// The topmost row of a page that holds a pixel darker than `below`: the
// leftmost column of the page turned over its diagonal.
int topmostInk(const QImage &page, int below = 200)
{
    return leftmostInk(page.transformed(QTransform(0, 1, 1, 0, 0, 0)), below);
}

// How many pixels of a column are neither white nor black: the light rule
// the preview draws around the printable area.
int lightPixelsInColumn(const QImage &page, int x)
{
    int light = 0;
    for (int y = 0; y < page.height(); ++y) {
        const int gray = qGray(page.pixel(x, y));
        light += gray > 120 && gray < 245;
    }
    return light;
}

class CalendarPrint : public ProgramFixture
{
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        skipAssistant();
        storeDefaults();
        ASSERT_TRUE(startAndDismissQuestions());
    }
    // Preferences stored before the program starts.
    virtual void storeDefaults() {}

    // One event without a zone, its start and end as iCalendar local times.
    void importEvent(const QString &uid, const QString &start, const QString &end, const QString &summary)
    {
        importCalendar(QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Elsewhere//EN\r\n"
                                      "BEGIN:VEVENT\r\nUID:%1\r\nDTSTART:%2\r\nDTEND:%3\r\nSUMMARY:%4\r\n"
                                      "END:VEVENT\r\nEND:VCALENDAR\r\n")
                           .arg(uid, start, end, summary));
    }

    // A check box of the print window clicked on its box.
    void tick(const QString &box)
    {
        click({.window = kPrint, .cls = QStringLiteral("QCheckBox"), .text = box}, QPoint(8, 10));
        sync();
    }

    // Whether a check box of the print window is ticked.
    bool checked(const QString &box)
    {
        return value({.window = kPrint, .cls = QStringLiteral("QCheckBox"), .text = box})
            .value(QLatin1String("checked"))
            .toBool();
    }

    // A row of the card style's field list ticked from the keyboard:
    // selected, then Space.
    bool tickField(const QString &row)
    {
        const Locator fields{.window = kPrint, .cls = QStringLiteral("QListWidget")};
        if (!select(row, fields))
            return false;
        key(QStringLiteral("Space"), fields);
        sync();
        return true;
    }

    // Whether a window shows a label of that text.
    bool showsLabel(const QString &window, const QString &text)
    {
        for (const QJsonValue &label : widgets(window, QStringLiteral("QLabel")))
            if (label.toObject().value(QLatin1String("texts")).toArray().contains(text))
                return true;
        return false;
    }

    bool openPrintWindow(const QString &module)
    {
        chooseModule(module);
        if (!menu(QStringLiteral("File > Print…")))
            return false;
        sync();
        return windowTitles().contains(kPrint);
    }

    // The style pop-up is the window's first; a style is chosen by its initial.
    void chooseStyle(const QString &initial) { choose({.window = kPrint, .cls = QStringLiteral("QComboBox"), .index = 0}, initial); }

    // A new event "Dinner out" of the category "Friends", printed in a style
    // (its initial) with "Print categories" ticked.
    Pdf printCategorisedEvent(const QString &style, const QString &name)
    {
        chooseModule(QStringLiteral("Events"));
        makeRecordIn(QStringLiteral("File > New > New Event"), QStringLiteral("WTKIconWindow"),
                     {.text = QStringLiteral("Done")}, QStringLiteral("Dinner out"), QStringLiteral("Friends"));
        if (HasFatalFailure() || !openPrintWindow(QStringLiteral("Events")))
            return {};
        chooseStyle(style);
        tick(QStringLiteral("Print categories"));
        return readPdf(printToPdf(name));
    }

    // The text of the one day page the events print to in the day style,
    // narrow spaces read as spaces; empty when it does not print one page.
    QString printedDayPage(const QString &name)
    {
        if (!openPrintWindow(QStringLiteral("Events"))) {
            ADD_FAILURE() << "no print window";
            return {};
        }
        chooseStyle(QStringLiteral("D"));
        const Pdf pdf = readPdf(printToPdf(name));
        if (pdf.pages.size() != 1) {
            ADD_FAILURE() << pdf.pages.size() << " pages";
            return {};
        }
        return QString(pdf.pages.at(0)).replace(QChar(0x202F), QLatin1Char(' '));
    }
    // The short time of an hour as the program writes it, narrow spaces read
    // as spaces.
    QString shortTimeAt(int hour) const
    {
        WFKDateFormatter *shortTime = WFKDateFormatter::shortTimeAndNoDateFormatter();
        return inProgramLocale(shortTime, QDateTime(QDate(2001, 1, 1), QTime(hour, 0), shortTime->timeZone()))
            .replace(QChar(0x202F), QLatin1Char(' '));
    }

    QString printToPdf(const QString &name)
    {
        const QString path = home() + QLatin1Char('/') + name + QStringLiteral(".pdf");
        click({.window = kPrint, .name = QStringLiteral("printButton")});
        sync();
        printToFile(path);
        sync();
        return path;
    }

    // The preview file the window shows (the newest one of the events' window).
    QString previewFile(const QString &prefix)
    {
        QString found;
        QDirIterator it(home(), {prefix + QStringLiteral("-*.pdf")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            found = it.next();
        return found;
    }

    // A margin field (0 left, 1 top, 2 right, 3 bottom) given a value typed
    // as a person types it, then left.
    void typeMargin(int side, const QString &text)
    {
        const Locator field{.window = kPrint, .cls = QStringLiteral("QLineEdit"), .index = side};
        focus(field);
        key(QStringLiteral("Ctrl+A"), field);
        type(text, field);
        key(QStringLiteral("Tab"), field);
        sync();
    }
    QString margin(int side) { return text({.window = kPrint, .cls = QStringLiteral("QLineEdit"), .index = side}); }

    // The margins' unit pop-ups follow the style, template and paper pop-ups.
    Locator unitPopup(int side) const { return {.window = kPrint, .cls = QStringLiteral("QComboBox"), .index = 3 + side}; }
    // A pop-up's item chosen as a person does from the keyboard: its first letters typed.
    void choose(const Locator &popup, const QString &item)
    {
        focus(popup);
        type(item, popup);
        sync();
    }
    void chooseUnit(int side, const QString &unit) { choose(unitPopup(side), unit); }
    Locator templatePopup() const { return {.window = kPrint, .name = QStringLiteral("templatePopup")}; }
    // The window's settings saved as a new template under a name, through Save As….
    void saveTemplateAs(const QString &name)
    {
        choose(templatePopup(), QStringLiteral("Save")); // the first item so named: Save As…
        type(name);
        sync();
        click({.cls = QStringLiteral("QPushButton"), .text = QStringLiteral("OK")});
        sync();
    }
    void templateKeepsBoxesAndTitleButNotTheFont(const QString &style, const QString &name, const QString &styleBox);
    QStringList templateItems()
    {
        QStringList items;
        for (const QJsonValue &item : value(templatePopup()).value(QLatin1String("items")).toArray())
            if (!item.toString().isEmpty()) // separators
                items << item.toString();
        return items;
    }
};

// Page titles of every page, in order, found in the printed text.
QStringList titlesFound(const QStringList &pages, const QStringList &titles)
{
    QStringList found;
    for (const QString &page : pages) {
        QString which;
        for (const QString &title : titles)
            if (page.contains(title))
                which = title;
        found << which;
    }
    return found;
}

// Weeks from Monday, as the screen shows them with "First day of the week:
// Monday": the printed weeks are ISO weeks.
class CalendarPrintFromMonday : public CalendarPrint
{
protected:
    void storeDefaults() override
    {
        setStoredDefault(QStringLiteral("3_FirstDay"), 1);
        setStoredDefault(QStringLiteral("3_WeekNumberMode"), 0);
    }
};

// Month, week and day pages are made for every month, week and day an event
// covers, in calendar order; an event that crosses midnight into a new week
// is on both weeks' pages and both days' pages, one that ends at midnight
// makes no page of the day, week or month that midnight opens.
TEST_F(CalendarPrintFromMonday, EachStyleMakesAPageForEveryPeriodTheEventsCover)
{
    importCalendar(QStringLiteral(
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Elsewhere//EN\r\n"
        // Sunday 30 November 2025 (week 48) until Monday 1 December 00:00 (week 49).
        "BEGIN:VEVENT\r\nUID:call\r\nDTSTART:20251130T220000\r\nDTEND:20251201T000000\r\nSUMMARY:Late call\r\nEND:VEVENT\r\n"
        // Friday 30 January to Monday 2 March 2026 (ISO weeks 5 to 10).
        "BEGIN:VEVENT\r\nUID:trip\r\nDTSTART:20260130T090000\r\nDTEND:20260302T170000\r\nSUMMARY:Long trip\r\nEND:VEVENT\r\n"
        // Sunday 7 June 22:00 (week 23) to Monday 8 June 01:00 (week 24).
        "BEGIN:VEVENT\r\nUID:show\r\nDTSTART:20260607T220000\r\nDTEND:20260608T010000\r\nSUMMARY:Late show\r\nEND:VEVENT\r\n"
        // Friday 1 January 2027 belongs to week 53 of 2026.
        "BEGIN:VEVENT\r\nUID:year\r\nDTSTART:20270101T100000\r\nDTEND:20270101T110000\r\nSUMMARY:New year walk\r\nEND:VEVENT\r\n"
        "END:VCALENDAR\r\n"));
    ASSERT_TRUE(openPrintWindow(QStringLiteral("Events"))) << windowTitles().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(showsLabel(kPrint, QStringLiteral("4 Events")));

    // Month pages: every month of the trip, February included.
    chooseStyle(QStringLiteral("M"));
    {
        // Each page is headed with its month's name alone, the year left out.
        QStringList months;
        for (int month : {11, 1, 2, 3, 6, 1})
            months << programLocale().standaloneMonthName(month);
        // The preview shows the page the stepper asks for, one at a time.
        const Locator stepper{.window = kPrint, .name = QStringLiteral("pageStepper")};
        for (int page : {3, 1}) {
            focus(stepper);
            key(QStringLiteral("Ctrl+A"), stepper);
            type(QString::number(page), stepper);
            key(QStringLiteral("Tab"), stepper);
            sync();
            const Pdf preview = readPdf(previewFile(QStringLiteral("WBRKEvent")));
            EXPECT_EQ(titlesFound(preview.pages, months), QStringList{months.at(page - 1)}) << "page " << page;
        }
        const Pdf pdf = readPdf(printToPdf(QStringLiteral("month")));
        EXPECT_EQ(titlesFound(pdf.pages, months), months);
        ASSERT_FALSE(pdf.pages.isEmpty());
        EXPECT_FALSE(pdf.pages.first().contains(months.first() + QStringLiteral(" 2025"))) << "no year in the title";
    }
    dismissWindows();

    // Week pages: weeks 5 to 10, 23 and 24 of 2026, then week 53 of 2026
    // (which holds 1 January 2027).
    ASSERT_TRUE(openPrintWindow(QStringLiteral("Events")));
    chooseStyle(QStringLiteral("W"));
    {
        QStringList weeks{QStringLiteral("Week 48 2025")};
        for (int week : {5, 6, 7, 8, 9, 10, 23, 24, 53})
            weeks << QStringLiteral("Week %1 2026").arg(week);
        const Pdf pdf = readPdf(printToPdf(QStringLiteral("week")));
        EXPECT_EQ(titlesFound(pdf.pages, weeks), weeks);
        ASSERT_EQ(pdf.pages.size(), weeks.size());
        EXPECT_TRUE(pdf.pages.at(0).contains(QLatin1String("Late call")));
        EXPECT_TRUE(pdf.pages.at(7).contains(QLatin1String("Late show")));
        EXPECT_TRUE(pdf.pages.at(8).contains(QLatin1String("Late show")));
        EXPECT_TRUE(pdf.pages.at(9).contains(QLatin1String("New year walk")));
    }
    dismissWindows();

    // Day pages: the call's day, the 32 days of the trip, both days of the
    // show, New Year's Day.
    ASSERT_TRUE(openPrintWindow(QStringLiteral("Events")));
    chooseStyle(QStringLiteral("D"));
    {
        const Pdf pdf = readPdf(printToPdf(QStringLiteral("day")));
        ASSERT_EQ(pdf.pages.size(), 1 + 32 + 2 + 1);
        EXPECT_TRUE(pdf.pages.at(0).contains(QLatin1String("Late call")));
        for (int page = 1; page <= 32; ++page)
            EXPECT_TRUE(pdf.pages.at(page).contains(QLatin1String("Long trip"))) << "page " << page + 1;
        EXPECT_TRUE(pdf.pages.at(33).contains(QLatin1String("Late show")));
        EXPECT_TRUE(pdf.pages.at(34).contains(QLatin1String("Late show")));
        EXPECT_TRUE(pdf.pages.at(35).contains(QLatin1String("New year walk")));
    }
}

// A printed day is headed with its date in the long date style, the
// weekday left to the day's column; it writes a timed event's box as its
// title, " - " and its start time, and an all-day event's bar with its title
// alone.
TEST_F(CalendarPrintFromMonday, APrintedDayWritesTheTitleAndStartOfEachBox)
{
    importEvent(QStringLiteral("budget"), QStringLiteral("20261210T090000"), QStringLiteral("20261210T100000"),
                QStringLiteral("Budget review"));
    importCalendar(QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Elsewhere//EN\r\n"
                                  "BEGIN:VEVENT\r\nUID:fair\r\nDTSTART;VALUE=DATE:20261210\r\n"
                                  "DTEND;VALUE=DATE:20261211\r\nSUMMARY:Fair day\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n"));
    const QString page = printedDayPage(QStringLiteral("day-boxes"));
    ASSERT_FALSE(page.isEmpty());
    EXPECT_TRUE(page.contains(QStringLiteral("Budget review - ") + shortTimeAt(9))) << page.left(900).toStdString();
    EXPECT_TRUE(page.contains(QLatin1String("Fair day"))) << page.left(900).toStdString();
    EXPECT_FALSE(page.contains(QLatin1String("Fair day -"))) << page.left(900).toStdString();
    WFKDateFormatter *longDay = WFKDateFormatter::noTimeAndLongDateFormatter();
    const QString heading = inProgramLocale(longDay, QDateTime(QDate(2026, 12, 10), QTime(12, 0), longDay->timeZone()))
                                .replace(QChar(0x202F), QLatin1Char(' '));
    EXPECT_TRUE(page.startsWith(heading)) << heading.toStdString() << " heads " << page.left(300).toStdString();
}

// A printed day's box writes the start the box stands at, on the machine's
// clock, also for an event stored in another zone: a New York call at 4:00
// reads 10:00 in Paris.
class CalendarPrintInParis : public CalendarPrintFromMonday
{
protected:
    void storeDefaults() override
    {
        setEnvironment(QStringLiteral("TZ"), QStringLiteral("Europe/Paris"));
        CalendarPrintFromMonday::storeDefaults();
    }
};

TEST_F(CalendarPrintInParis, APrintedDaysBoxWritesItsStartOnTheMachinesClock)
{
    importCalendar(QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Elsewhere//EN\r\n"
                                  "BEGIN:VEVENT\r\nUID:call\r\nDTSTART;TZID=America/New_York:20261210T040000\r\n"
                                  "DTEND;TZID=America/New_York:20261210T050000\r\nSUMMARY:Call\r\nEND:VEVENT\r\n"
                                  "END:VCALENDAR\r\n"));
    const QString page = printedDayPage(QStringLiteral("day-zones"));
    ASSERT_FALSE(page.isEmpty());
    EXPECT_TRUE(page.contains(QStringLiteral("Call - ") + shortTimeAt(10))) << page.left(900).toStdString();
    EXPECT_FALSE(page.contains(QStringLiteral("Call - ") + shortTimeAt(4))) << page.left(900).toStdString();
}

// The margins typed in a unit reach the printed page in points; changing the
// unit converts the figure shown; a margin the paper cannot hold is refused
// and the field shows the margin kept; a new paper shows the margins in
// points again. The preview outlines the printable area, the printout does not.
// With weeks from Monday, as on the screen, the printed month page names
// Monday first and Sunday last.
TEST_F(CalendarPrintFromMonday, TheMonthPageBeginsItsWeeksOnMonday)
{
    importEvent(QStringLiteral("fair"), QStringLiteral("20261210T090000"), QStringLiteral("20261210T100000"),
                QStringLiteral("Winter fair"));
    ASSERT_TRUE(openPrintWindow(QStringLiteral("Events")));
    chooseStyle(QStringLiteral("M"));
    const Pdf pdf = readPdf(printToPdf(QStringLiteral("month")));
    ASSERT_EQ(pdf.pages.size(), 1);
    const QString page = pdf.pages.constFirst();
    // The column names are printed left to right.
    qsizetype last = -1;
    for (const int weekday : {1, 2, 3, 4, 5, 6, 7}) {
        const qsizetype at = page.indexOf(programLocale().standaloneDayName(weekday));
        EXPECT_GT(at, last) << programLocale().standaloneDayName(weekday).toStdString() << " in " << page.toStdString();
        last = at;
    }
}

// With "Show event times in the month view" on, a printed month bar writes
// the event's start time before its title, as the month view does; an
// all-day event keeps its title alone.
class CalendarPrintWithMonthTimes : public CalendarPrint
{
protected:
    void storeDefaults() override { setStoredDefault(QStringLiteral("WCLKShowTimeInMonthView"), true); }
};

TEST_F(CalendarPrintWithMonthTimes, AMonthBarWritesTheStartTimeBeforeTheTitle)
{
    importEvent(QStringLiteral("fair"), QStringLiteral("20261210T093000"), QStringLiteral("20261210T110000"),
                QStringLiteral("Winter fair"));
    importCalendar(QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Elsewhere//EN\r\n"
                                  "BEGIN:VEVENT\r\nUID:feast\r\nDTSTART;VALUE=DATE:20261214\r\n"
                                  "DTEND;VALUE=DATE:20261215\r\nSUMMARY:Feast\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n"));
    ASSERT_TRUE(openPrintWindow(QStringLiteral("Events")));
    chooseStyle(QStringLiteral("M"));
    const Pdf pdf = readPdf(printToPdf(QStringLiteral("month-times")));
    ASSERT_EQ(pdf.pages.size(), 1);
    const QString page = pdf.pages.constFirst();
    EXPECT_TRUE(page.contains(QRegularExpression(QStringLiteral("9[:.h]30\\D{0,4}\\s*Winter fair"))))
        << page.toStdString();
    EXPECT_TRUE(page.contains(QLatin1String("Feast")));
    EXPECT_FALSE(page.contains(QRegularExpression(QStringLiteral("\\d[:.h]\\d\\d\\D{0,4}\\s*Feast"))))
        << page.toStdString();
}

// With the first day of the week left at Sunday the week pages run from
// Sunday to Saturday, as the screen's weeks do: a Sunday night until Monday
// 01:00 is on one page, and the week holding 1 January is week 1 of the new
// year.
TEST_F(CalendarPrint, TheWeekPagesBeginOnTheFirstDayOfTheWeek)
{
    importEvent(QStringLiteral("night"), QStringLiteral("20261129T220000"), QStringLiteral("20261130T010000"),
                QStringLiteral("Night train"));
    importEvent(QStringLiteral("walk"), QStringLiteral("20261228T100000"), QStringLiteral("20261228T110000"),
                QStringLiteral("Winter walk"));
    ASSERT_TRUE(openPrintWindow(QStringLiteral("Events")));
    chooseStyle(QStringLiteral("W"));
    const Pdf pdf = readPdf(printToPdf(QStringLiteral("week")));
    const QStringList weeks{QStringLiteral("Week 49 2026"), QStringLiteral("Week 1 2027")};
    ASSERT_EQ(pdf.pages.size(), weeks.size());
    EXPECT_EQ(titlesFound(pdf.pages, weeks), weeks);
    EXPECT_TRUE(pdf.pages.at(0).contains(QLatin1String("Night train")));
    EXPECT_TRUE(pdf.pages.at(1).contains(QLatin1String("Winter walk")));
}

// A week page's all-day bar one day wide writes the words of its title that
// fit its line, whole, and no more of it.
TEST_F(CalendarPrint, AWeekPagesAllDayBarWritesTheWordsThatFit)
{
    importCalendar(QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Elsewhere//EN\r\n"
                                  "BEGIN:VEVENT\r\nUID:review\r\nDTSTART;VALUE=DATE:20261210\r\n"
                                  "DTEND;VALUE=DATE:20261211\r\nSUMMARY:Quarterly planning review with the whole "
                                  "regional team\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n"));
    ASSERT_TRUE(openPrintWindow(QStringLiteral("Events")));
    chooseStyle(QStringLiteral("W"));
    const Pdf pdf = readPdf(printToPdf(QStringLiteral("week-long-title")));
    ASSERT_EQ(pdf.pages.size(), 1);
    const QString page = pdf.pages.at(0);
    EXPECT_TRUE(page.contains(QLatin1String("Quarterly"))) << page.left(900).toStdString();
    EXPECT_FALSE(page.contains(QLatin1String("regional team"))) << page.left(900).toStdString();
}

TEST_F(CalendarPrint, TheWindowsMarginsAndPaperReachThePrintedPage)
{
    newEvent(QStringLiteral("Margin check"));
    ASSERT_TRUE(openPrintWindow(QStringLiteral("Events")));
    chooseStyle(QStringLiteral("C"));

    chooseUnit(0, QStringLiteral("cm"));
    typeMargin(0, QStringLiteral("5"));
    EXPECT_EQ(text(unitPopup(0)), QStringLiteral("cm"));
    // The card begins at the left margin: 5 cm is 141.7 points.
    const Pdf printed = readPdf(printToPdf(QStringLiteral("five-cm")));
    ASSERT_FALSE(printed.first.isNull());
    // The event window prints on landscape A4 until told otherwise.
    EXPECT_EQ(printed.first.size(), QSize(842, 595));
    const int left = leftmostInk(printed.first);
    EXPECT_GE(left, 141) << left;
    EXPECT_LE(left, 150) << left;
    // The printout draws nothing at the margin's edge; the preview outlines it.
    EXPECT_EQ(lightPixelsInColumn(printed.first, 140), 0);
    ASSERT_TRUE(windowTitles().contains(kPrint) || openPrintWindow(QStringLiteral("Events")));
    if (text(unitPopup(0)) != QStringLiteral("cm")) { // a new window: the margin set again
        chooseStyle(QStringLiteral("C"));
        chooseUnit(0, QStringLiteral("cm"));
        typeMargin(0, QStringLiteral("5"));
    }
    const Pdf preview = readPdf(previewFile(QStringLiteral("WBRKEvent")));
    ASSERT_FALSE(preview.first.isNull());
    EXPECT_GT(lightPixelsInColumn(preview.first, 140) + lightPixelsInColumn(preview.first, 141), preview.first.height() / 2);

    // 5 cm shown in inches.
    chooseUnit(0, QStringLiteral("inches"));
    EXPECT_NEAR(programLocale().toDouble(margin(0)), 5 / 2.54, 0.001) << margin(0).toStdString();

    // A left margin wider than the paper is refused: the field shows the
    // margin it had again, and no alert interrupts the user.
    const QString kept = margin(0);
    typeMargin(0, QStringLiteral("100"));
    sync();
    EXPECT_TRUE(alerts().isEmpty()) << alerts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(margin(0), kept);
    // The reason is written under the margin fields.
    const QString tooWide = QStringLiteral("Margin sizes are bigger than the paper width");
    EXPECT_TRUE(textsFromTop(kPrint, QStringLiteral("QLabel")).contains(tooWide))
        << textsFromTop(kPrint, QStringLiteral("QLabel")).join(QLatin1Char('|')).toStdString();

    // Another paper: the four margins are shown in points.
    choose({.window = kPrint, .cls = QStringLiteral("QComboBox"), .index = 2}, QStringLiteral("A4"));
    EXPECT_FALSE(textsFromTop(kPrint, QStringLiteral("QLabel")).contains(tooWide)) << "shown anew on the new paper";
    for (int side = 0; side < 4; ++side)
        EXPECT_EQ(text(unitPopup(side)), QStringLiteral("pts")) << "side " << side;
    EXPECT_NEAR(programLocale().toDouble(margin(0)), 5 * 72 / 2.54, 0.01) << margin(0).toStdString();

    // Portrait: the printed page turns, the margin stays.
    click({.window = kPrint, .cls = QStringLiteral("QRadioButton"), .text = QStringLiteral("Portrait")}, QPoint(8, 10));
    sync();
    const Pdf portrait = readPdf(printToPdf(QStringLiteral("portrait")));
    EXPECT_EQ(portrait.first.size(), QSize(595, 842));
    EXPECT_GE(leftmostInk(portrait.first), 141);
}

// Templates saved from the window are listed newest first; a name already
// taken cannot be saved again; after a restart the templates are still
// there and applying one brings back its margin in its own unit.
TEST_F(CalendarPrint, SavedTemplatesAreListedNewestFirstAndKeptAcrossARestart)
{
    newEvent(QStringLiteral("Template check"));
    ASSERT_TRUE(openPrintWindow(QStringLiteral("Events")));
    chooseStyle(QStringLiteral("C"));
    chooseUnit(0, QStringLiteral("cm"));
    typeMargin(0, QStringLiteral("2"));
    saveTemplateAs(QStringLiteral("Alpha"));
    chooseUnit(0, QStringLiteral("pts"));
    typeMargin(0, QStringLiteral("30"));
    saveTemplateAs(QStringLiteral("Beta"));
    saveTemplateAs(QStringLiteral("Gamma"));
    const QStringList listed{QStringLiteral("No Settings"), QStringLiteral("Gamma"), QStringLiteral("Beta"),
                             QStringLiteral("Alpha"),       QStringLiteral("Save As…"), QStringLiteral("Save")};
    EXPECT_EQ(templateItems(), listed);
    EXPECT_EQ(text(templatePopup()), QStringLiteral("Gamma")) << "the template saved is the one applied";

    // A name in use keeps OK disabled and says why; another case is a new name.
    choose(templatePopup(), QStringLiteral("Save")); // the first item so named: Save As…
    type(QStringLiteral("Beta"));
    sync();
    const Locator ok{.cls = QStringLiteral("QPushButton"), .text = QStringLiteral("OK")};
    EXPECT_TRUE(value(ok).value(QLatin1String("disabled")).toBool());
    EXPECT_TRUE(showsLabel({}, QStringLiteral("Please, enter another name for the template")));
    key(QStringLiteral("Ctrl+A"));
    type(QStringLiteral("beta"));
    sync();
    EXPECT_FALSE(value(ok).value(QLatin1String("disabled")).toBool());
    click({.cls = QStringLiteral("QPushButton"), .text = QStringLiteral("Cancel"), .index = 0});
    sync();
    EXPECT_EQ(templateItems(), listed) << "a cancelled name is not saved";
    dismissWindows();

    restartOnTheSameHome();
    ASSERT_TRUE(openPrintWindow(QStringLiteral("Events")));
    EXPECT_EQ(templateItems(), listed);
    choose(templatePopup(), QStringLiteral("Alpha"));
    EXPECT_EQ(text(unitPopup(0)), QStringLiteral("cm"));
    EXPECT_NEAR(programLocale().toDouble(margin(0)), 2, 0.001) << margin(0).toStdString();
    // The printed page begins 2 cm (56.7 points) in.
    const Pdf printed = readPdf(printToPdf(QStringLiteral("alpha")));
    const int left = leftmostInk(printed.first);
    EXPECT_GE(left, 56) << left;
    EXPECT_LE(left, 65) << left;
}

// A template applied in the events' print window holds its style; moving
// through the pages leaves its picture as it is, a changed margin marks it,
// the Save key saves it and takes the mark away, and No Settings keeps the
// window's settings and lets the style be chosen again.
TEST_F(CalendarPrint, AChangedTemplateIsMarkedUntilSavedAndNoSettingsKeepsTheSettings)
{
    importCalendar(QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Elsewhere//EN\r\n"
                                  "BEGIN:VEVENT\r\nUID:1\r\nDTSTART:20260410T090000Z\r\nDTEND:20260410T100000Z\r\nSUMMARY:April visit\r\nEND:VEVENT\r\n"
                                  "BEGIN:VEVENT\r\nUID:2\r\nDTSTART:20260511T090000Z\r\nDTEND:20260511T100000Z\r\nSUMMARY:May visit\r\nEND:VEVENT\r\n"
                                  "END:VCALENDAR\r\n"));
    ASSERT_TRUE(openPrintWindow(QStringLiteral("Events")));
    chooseStyle(QStringLiteral("C"));
    tick(QStringLiteral("One card per page"));
    saveTemplateAs(QStringLiteral("Cards"));
    ASSERT_EQ(text(templatePopup()), QStringLiteral("Cards"));
    const Locator style{.window = kPrint, .cls = QStringLiteral("QComboBox"), .index = 0};
    EXPECT_TRUE(value(style).value(QLatin1String("disabled")).toBool()) << "the template's style holds";
    // No Settings, a separator, then the template.
    const auto picture = [this] { return value(templatePopup()).value(QLatin1String("itemPictures")).toArray().at(2).toString(); };
    const QString unmarked = picture();
    ASSERT_FALSE(unmarked.isEmpty());

    const Locator stepper{.window = kPrint, .name = QStringLiteral("pageStepper")};
    for (int page : {2, 1}) {
        focus(stepper);
        key(QStringLiteral("Ctrl+A"), stepper);
        type(QString::number(page), stepper);
        key(QStringLiteral("Tab"), stepper);
        sync();
        ASSERT_EQ(text(stepper), QString::number(page));
        EXPECT_EQ(picture().toStdString(), unmarked.toStdString()) << "moving to page " << page;
    }
    typeMargin(0, QStringLiteral("50"));
    EXPECT_NE(picture().toStdString(), unmarked.toStdString()) << "a changed margin marks the template";
    focus({.window = kPrint, .cls = QStringLiteral("QLineEdit"), .index = 0});
    key(QStringLiteral("Ctrl+S"));
    sync();
    EXPECT_EQ(picture().toStdString(), unmarked.toStdString()) << "saved";

    choose(templatePopup(), QStringLiteral("No"));
    EXPECT_EQ(text(templatePopup()), QStringLiteral("No Settings"));
    EXPECT_FALSE(value(style).value(QLatin1String("disabled")).toBool());
    EXPECT_NEAR(programLocale().toDouble(margin(0)), 50, 0.001) << "the settings stay";
    typeMargin(0, QStringLiteral("20"));

    // The template kept the margin saved: applied in a new window it is back.
    dismissWindows();
    ASSERT_TRUE(openPrintWindow(QStringLiteral("Events")));
    choose(templatePopup(), QStringLiteral("Cards"));
    EXPECT_NEAR(programLocale().toDouble(margin(0)), 50, 0.001) << margin(0).toStdString();
}

// Cancelling the Save As sheet only closes it: the changes not saved stay
// in the window, the template stays applied and marked, and Save then
// stores them.
TEST_F(CalendarPrint, CancellingSaveAsKeepsTheChangesNotSaved)
{
    newEvent(QStringLiteral("Template cancel"));
    ASSERT_TRUE(openPrintWindow(QStringLiteral("Events")));
    chooseStyle(QStringLiteral("C"));
    typeMargin(0, QStringLiteral("30"));
    saveTemplateAs(QStringLiteral("Kept"));
    ASSERT_EQ(text(templatePopup()), QStringLiteral("Kept"));

    typeMargin(0, QStringLiteral("50"));
    EXPECT_NEAR(programLocale().toDouble(margin(0)), 50, 0.001);
    choose(templatePopup(), QStringLiteral("Save")); // Save As…
    type(QStringLiteral("Other"));
    sync();
    const auto picture = [this] { return value(templatePopup()).value(QLatin1String("itemPictures")).toArray().at(2).toString(); };
    const QString marked = picture();
    click({.cls = QStringLiteral("QPushButton"), .text = QStringLiteral("Cancel"), .index = 0});
    sync();
    EXPECT_NEAR(programLocale().toDouble(margin(0)), 50, 0.001) << margin(0).toStdString();
    EXPECT_EQ(text(templatePopup()), QStringLiteral("Kept"));
    EXPECT_EQ(templateItems(), (QStringList{QStringLiteral("No Settings"), QStringLiteral("Kept"),
                                            QStringLiteral("Save As…"), QStringLiteral("Save")}));
    EXPECT_EQ(picture().toStdString(), marked.toStdString()) << "still marked as changed";

    // Saved now, the template holds the margin kept through the cancel.
    focus({.window = kPrint, .cls = QStringLiteral("QLineEdit"), .index = 0});
    key(QStringLiteral("Ctrl+S"));
    sync();
    EXPECT_NE(picture().toStdString(), marked.toStdString()) << "saved";
    dismissWindows();
    ASSERT_TRUE(openPrintWindow(QStringLiteral("Events")));
    choose(templatePopup(), QStringLiteral("Kept"));
    EXPECT_NEAR(programLocale().toDouble(margin(0)), 50, 0.001) << margin(0).toStdString();
}

// A template store that refuses the new template: the user is told once,
// with the store's own error, in the program's alert, and the window keeps
// the new template applied with the settings it was given.
TEST_F(CalendarPrint, ATemplateTheStoreRefusesIsToldWithTheStoresError)
{
    newEvent(QStringLiteral("Template refused"));
    ASSERT_TRUE(openPrintWindow(QStringLiteral("Events")));
    chooseStyle(QStringLiteral("C"));
    saveTemplateAs(QStringLiteral("Kept"));
    const QString file = dataFolder() + QStringLiteral("/EventPrintTemplate.coredata");
    const QList<QVariantList> tables =
        query(file, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name LIKE '%Template'"));
    ASSERT_EQ(tables.size(), 1) << "every template kind in one table";
    writeStore(file, QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON \"%1\" BEGIN SELECT RAISE(ABORT, 'no room'); END")
                         .arg(tables.first().first().toString()));

    typeMargin(0, QStringLiteral("40"));
    saveTemplateAs(QStringLiteral("Refused"));
    ASSERT_TRUE(eventually([this] { return !alerts().isEmpty(); }));
    const QStringList shown = alerts();
    ASSERT_EQ(shown.size(), 1) << shown.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(shown.first().contains(QLatin1String("The template could not be saved"))) << shown.first().toStdString();
    EXPECT_TRUE(shown.first().contains(QLatin1String("no room"))) << shown.first().toStdString();
    answer(QStringLiteral("OK"));
    EXPECT_EQ(text(templatePopup()), QStringLiteral("Refused"));
    EXPECT_NEAR(programLocale().toDouble(margin(0)), 40, 0.001) << margin(0).toStdString();
}

// A card longer than a page goes on over the following pages: every word of
// its note is printed once, in order, and nothing is printed past the paper.
TEST_F(CalendarPrint, ACardLongerThanAPageIsCutBetweenWordsAcrossPages)
{
    QStringList words;
    // About three landscape pages of text.
    for (int i = 1; i <= 2400; ++i)
        words << QStringLiteral("w%1").arg(i, 4, 10, QLatin1Char('0'));
    importCalendar(QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Elsewhere//EN\r\n"
                                  "BEGIN:VEVENT\r\nUID:long\r\nDTSTART:20260610T090000\r\nDTEND:20260610T100000\r\n"
                                  "SUMMARY:Long minutes\r\nDESCRIPTION:%1\r\nEND:VEVENT\r\n"
                                  "BEGIN:VEVENT\r\nUID:short\r\nDTSTART:20260611T090000\r\nDTEND:20260611T100000\r\n"
                                  "SUMMARY:Short call\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n")
                       .arg(words.join(QLatin1Char(' '))));
    ASSERT_TRUE(openPrintWindow(QStringLiteral("Events")));
    chooseStyle(QStringLiteral("C"));
    // The note is printed once its row is ticked in the card's field list.
    const Locator fields{.window = kPrint, .cls = QStringLiteral("QListWidget")};
    const QStringList listed = rows(fields);
    const auto note = std::find_if(listed.begin(), listed.end(), [](const QString &row) {
        return row.contains(QLatin1String("Note")) || row.contains(QLatin1String("Description"));
    });
    ASSERT_NE(note, listed.end()) << listed.join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(tickField(*note));

    const Pdf pdf = readPdf(printToPdf(QStringLiteral("long-card")));
    ASSERT_GE(pdf.pages.size(), 3);
    const QString all = pdf.pages.join(QLatin1Char(' '));
    QStringList printed;
    const QRegularExpression word(QStringLiteral("\\bw\\d{4}\\b"));
    for (auto it = word.globalMatch(all); it.hasNext();)
        printed << it.next().captured();
    EXPECT_EQ(printed, words);
    EXPECT_EQ(all.count(QLatin1String("Short call")), 1);
    EXPECT_EQ(all.count(QLatin1String("Long minutes")), 1);
}

// One card per page: each event on a page of its own, in the list's order,
// numbered when asked; the document title only on the first.
TEST_F(CalendarPrint, OneCardPerPageNumbersThePagesAndTitlesTheFirst)
{
    importCalendar(QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Elsewhere//EN\r\n"
                                  "BEGIN:VEVENT\r\nUID:1\r\nDTSTART:20260610T090000Z\r\nDTEND:20260610T100000Z\r\nSUMMARY:First visit\r\nEND:VEVENT\r\n"
                                  "BEGIN:VEVENT\r\nUID:2\r\nDTSTART:20260611T090000Z\r\nDTEND:20260611T100000Z\r\nSUMMARY:Second visit\r\nEND:VEVENT\r\n"
                                  "BEGIN:VEVENT\r\nUID:3\r\nDTSTART:20260612T090000Z\r\nDTEND:20260612T100000Z\r\nSUMMARY:Third visit\r\nEND:VEVENT\r\n"
                                  "END:VCALENDAR\r\n"));
    ASSERT_TRUE(openPrintWindow(QStringLiteral("Events")));
    chooseStyle(QStringLiteral("C"));
    for (const char *box : {"One card per page", "Print page numbers", "Title:"})
        tick(QLatin1String(box));
    const Pdf pdf = readPdf(printToPdf(QStringLiteral("one-per-page")));
    ASSERT_EQ(pdf.pages.size(), 3);
    const char *titles[] = {"First visit", "Second visit", "Third visit"};
    for (int page = 0; page < 3; ++page) {
        SCOPED_TRACE(page + 1);
        const QString text = pdf.pages.at(page);
        for (int card = 0; card < 3; ++card)
            EXPECT_EQ(text.contains(QLatin1String(titles[card])), card == page) << text.toStdString();
        EXPECT_TRUE(text.trimmed().endsWith(QString::number(page + 1))) << text.toStdString();
        // The title field is empty: its placeholder stands for the title.
        EXPECT_EQ(text.contains(QLatin1String("Untitled")), page == 0) << text.toStdString();
    }
}

// A card template gives back the fields ticked, the font, the date grouping
// and the document title it was saved with, over whatever was changed since.
TEST_F(CalendarPrint, ACardTemplateGivesBackItsFieldsFontGroupingAndTitle)
{
    importCalendar(QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Elsewhere//EN\r\n"
                                  "BEGIN:VEVENT\r\nUID:trip\r\nDTSTART:20260610T090000\r\nDTEND:20260610T100000\r\n"
                                  "SUMMARY:Site visit\r\nLOCATION:Harbour office\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n"));
    ASSERT_TRUE(openPrintWindow(QStringLiteral("Events")));
    chooseStyle(QStringLiteral("C"));
    const Locator font{.window = kPrint, .label = QStringLiteral("Font size:")};
    WFKDateFormatter *longDay = WFKDateFormatter::noTimeAndLongDateFormatter();
    const QString heading
        = inProgramLocale(longDay, QDateTime(QDate(2026, 6, 10), QTime(12, 0), longDay->timeZone()))
              .replace(QChar(0x202F), QLatin1Char(' '));
    ASSERT_TRUE(tickField(QStringLiteral("Location")));
    tick(QStringLiteral("Group events by date"));
    tick(QStringLiteral("Title:")); // the field takes the typing
    type(QStringLiteral("Harbour trip"));
    key(QStringLiteral("Tab"));
    sync();
    choose(font, QStringLiteral("Large"));
    ASSERT_EQ(text(font), QStringLiteral("Large"));
    saveTemplateAs(QStringLiteral("Trip cards"));
    ASSERT_EQ(text(templatePopup()), QStringLiteral("Trip cards"));

    // Everything changed under No Settings, and the cards show it.
    choose(templatePopup(), QStringLiteral("No"));
    ASSERT_TRUE(tickField(QStringLiteral("Location")));
    tick(QStringLiteral("Group events by date"));
    const Locator title{.window = kPrint, .cls = QStringLiteral("QLineEdit"), .text = QStringLiteral("Harbour trip")};
    focus(title);
    key(QStringLiteral("Ctrl+A"), title);
    type(QStringLiteral("Dock visit"), title);
    key(QStringLiteral("Tab"));
    sync();
    tick(QStringLiteral("Title:"));
    choose(font, QStringLiteral("Regular"));
    const Pdf changed = readPdf(printToPdf(QStringLiteral("cards-changed")));
    ASSERT_EQ(changed.pages.size(), 1);
    EXPECT_TRUE(changed.pages.at(0).contains(QLatin1String("Site visit"))) << changed.pages.at(0).toStdString();
    for (const QString &gone : {QStringLiteral("Harbour office"), QStringLiteral("Harbour trip"),
                                QStringLiteral("Dock visit"), heading})
        EXPECT_FALSE(changed.pages.at(0).contains(gone)) << gone.toStdString();

    choose(templatePopup(), QStringLiteral("Trip"));
    ASSERT_EQ(text(templatePopup()), QStringLiteral("Trip cards"));
    EXPECT_TRUE(checked(QStringLiteral("Group events by date")));
    EXPECT_TRUE(checked(QStringLiteral("Title:")));
    EXPECT_EQ(text(font), QStringLiteral("Large")) << "a card template holds its font";
    EXPECT_EQ(text({.window = kPrint, .cls = QStringLiteral("QLineEdit"), .text = QStringLiteral("Harbour trip")}),
              QStringLiteral("Harbour trip"));
    const Pdf kept = readPdf(printToPdf(QStringLiteral("cards-kept")));
    ASSERT_EQ(kept.pages.size(), 1);
    for (const QString &back : {QStringLiteral("Harbour trip"), heading, QStringLiteral("Site visit"),
                                QStringLiteral("Harbour office")})
        EXPECT_TRUE(kept.pages.at(0).contains(back)) << back.toStdString() << "\n" << kept.pages.at(0).toStdString();
}

// A week or month template keeps the style's boxes and its title, typed
// with the title box off, in a field then disabled; the page font is no part
// of it and stays as the user left it. `styleBox` is a box of that style
// alone, ticked before saving; the others are changed under No Settings.
void CalendarPrint::templateKeepsBoxesAndTitleButNotTheFont(const QString &style, const QString &name,
                                                            const QString &styleBox)
{
    chooseStyle(style);
    const Locator font{.window = kPrint, .label = QStringLiteral("Font size:")};
    const Locator title{.window = kPrint, .cls = QStringLiteral("QLineEdit"), .text = QStringLiteral("Team")};

    tick(QStringLiteral("Add title:")); // the field takes the typing
    type(QStringLiteral("Team"));
    key(QStringLiteral("Tab"));
    sync();
    tick(QStringLiteral("Add title:"));
    ASSERT_TRUE(value(title).value(QLatin1String("disabled")).toBool());
    tick(QStringLiteral("Print categories"));
    if (!styleBox.isEmpty())
        tick(styleBox);
    choose(font, QStringLiteral("Small"));
    ASSERT_EQ(text(font), QStringLiteral("Small"));
    saveTemplateAs(name);
    ASSERT_EQ(text(templatePopup()), name);

    // Everything changed under No Settings, then the template applied again.
    choose(templatePopup(), QStringLiteral("No"));
    tick(QStringLiteral("Print categories"));
    if (!styleBox.isEmpty())
        tick(styleBox);
    tick(QStringLiteral("Print calendars"));
    tick(QStringLiteral("Add title:")); // the field takes the typing: another title
    key(QStringLiteral("Ctrl+A"));
    type(QStringLiteral("Crew"));
    key(QStringLiteral("Tab"));
    sync();
    choose(font, QStringLiteral("Normal"));
    ASSERT_FALSE(checked(QStringLiteral("Print categories")));
    ASSERT_EQ(text({.window = kPrint, .cls = QStringLiteral("QLineEdit"), .text = QStringLiteral("Crew")}),
              QStringLiteral("Crew"));
    choose(templatePopup(), name);
    ASSERT_EQ(text(templatePopup()), name);

    EXPECT_TRUE(checked(QStringLiteral("Print categories")));
    if (!styleBox.isEmpty())
        EXPECT_TRUE(checked(styleBox));
    EXPECT_FALSE(checked(QStringLiteral("Print calendars")));
    EXPECT_FALSE(checked(QStringLiteral("Add title:")));
    EXPECT_TRUE(value(title).value(QLatin1String("disabled")).toBool()) << "the title kept, its field disabled";
    EXPECT_EQ(text(font), QStringLiteral("Normal")) << "no template holds the font";
}

TEST_F(CalendarPrint, AWeekTemplateKeepsItsBoxesAndTitleButNotTheFont)
{
    newEvent(QStringLiteral("Week template"));
    ASSERT_TRUE(openPrintWindow(QStringLiteral("Events")));
    templateKeepsBoxesAndTitleButNotTheFont(QStringLiteral("W"), QStringLiteral("Weekly"),
                                            QStringLiteral("Print only working hours"));
}

// The month template as well; its page is headed with the month alone while
// the kept title's box is off, and with "<month> - <title>" once it is ticked.
TEST_F(CalendarPrint, AMonthTemplateKeepsItsBoxesAndTitleButNotTheFont)
{
    importEvent(QStringLiteral("june"), QStringLiteral("20260610T090000"), QStringLiteral("20260610T100000"),
                QStringLiteral("Beach day"));
    ASSERT_TRUE(openPrintWindow(QStringLiteral("Events")));
    templateKeepsBoxesAndTitleButNotTheFont(QStringLiteral("M"), QStringLiteral("Monthly"), QString());
    if (HasFatalFailure())
        return;
    const QString june = programLocale().standaloneMonthName(6);
    const Pdf plain = readPdf(printToPdf(QStringLiteral("month-template-plain")));
    ASSERT_EQ(plain.pages.size(), 1);
    EXPECT_TRUE(plain.pages.at(0).contains(june)) << plain.pages.at(0).left(300).toStdString();
    EXPECT_FALSE(plain.pages.at(0).contains(QLatin1String("Team")));
    tick(QStringLiteral("Add title:"));
    const Pdf titled = readPdf(printToPdf(QStringLiteral("month-template-titled")));
    ASSERT_EQ(titled.pages.size(), 1);
    EXPECT_TRUE(titled.pages.at(0).contains(june + QStringLiteral(" - Team"))) << titled.pages.at(0).left(300).toStdString();
}

// A page number typed into the page field beyond the pages shows the first
// card page; on month pages it shows the last page. A style shown before
// keeps the page of the stepper.
TEST_F(CalendarPrint, APageTypedBeyondTheCardsShowsTheFirstCard)
{
    importCalendar(QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Elsewhere//EN\r\n"
                                  "BEGIN:VEVENT\r\nUID:1\r\nDTSTART:20260410T090000Z\r\nDTEND:20260410T100000Z\r\nSUMMARY:April visit\r\nEND:VEVENT\r\n"
                                  "BEGIN:VEVENT\r\nUID:2\r\nDTSTART:20260511T090000Z\r\nDTEND:20260511T100000Z\r\nSUMMARY:May visit\r\nEND:VEVENT\r\n"
                                  "BEGIN:VEVENT\r\nUID:3\r\nDTSTART:20260612T090000Z\r\nDTEND:20260612T100000Z\r\nSUMMARY:June visit\r\nEND:VEVENT\r\n"
                                  "END:VCALENDAR\r\n"));
    ASSERT_TRUE(openPrintWindow(QStringLiteral("Events")));
    const Locator stepper{.window = kPrint, .name = QStringLiteral("pageStepper")};
    const auto typePage = [&](int page) {
        focus(stepper);
        key(QStringLiteral("Ctrl+A"), stepper);
        type(QString::number(page), stepper);
        key(QStringLiteral("Tab"), stepper);
        sync();
        return readPdf(previewFile(QStringLiteral("WBRKEvent"))).pages.join(QLatin1Char(' '));
    };
    // One card a page: three card pages, in the list's order.
    chooseStyle(QStringLiteral("C"));
    tick(QStringLiteral("One card per page"));
    const QString first = typePage(1);
    const QString second = typePage(2);
    EXPECT_NE(first, second);
    EXPECT_EQ(text(stepper), QStringLiteral("2"));
    EXPECT_EQ(typePage(9), first);
    EXPECT_EQ(text(stepper), QStringLiteral("1"));
    // So do a negative number and 0.
    for (int typed : {-2, 0}) {
        EXPECT_NE(typePage(3), first);
        EXPECT_EQ(typePage(typed), first) << typed;
        EXPECT_EQ(text(stepper), QStringLiteral("1")) << typed;
    }

    // Month pages are kept within their pages: beyond them is June's.
    chooseStyle(QStringLiteral("M"));
    const QString last = typePage(9);
    EXPECT_TRUE(last.contains(QLatin1String("June visit"))) << last.toStdString();
    EXPECT_FALSE(last.contains(QLatin1String("April visit"))) << last.toStdString();
    EXPECT_EQ(text(stepper), QStringLiteral("3"));

    // Day pages are keyed for the first time: they start on the first; back
    // on the month pages, keyed before, the stepper's page stays.
    chooseStyle(QStringLiteral("D"));
    EXPECT_EQ(text(stepper), QStringLiteral("1"));
    typePage(2);
    chooseStyle(QStringLiteral("M"));
    sync();
    EXPECT_EQ(text(stepper), QStringLiteral("2"));
    const QString may = readPdf(previewFile(QStringLiteral("WBRKEvent"))).pages.join(QLatin1Char(' '));
    EXPECT_TRUE(may.contains(QLatin1String("May visit"))) << may.toStdString();
}

// A floating time reads the same on every clock: an event at 9:00 without a
// zone prints at 9:00 on its card, in its schedule and its start date alike,
// whatever the program's zone (Paris here, two hours from GMT in June).
TEST_F(CalendarPrint, ACardPrintsAFloatingEventAtItsOwnTime)
{
    importEvent(QStringLiteral("floating"), QStringLiteral("20260610T090000"), QStringLiteral("20260610T100000"),
                QStringLiteral("Standup"));
    ASSERT_TRUE(openPrintWindow(QStringLiteral("Events")));
    chooseStyle(QStringLiteral("C"));
    ASSERT_TRUE(tickField(QStringLiteral("Start Date")));
    const Pdf pdf = readPdf(printToPdf(QStringLiteral("floating")));
    ASSERT_EQ(pdf.pages.size(), 1);
    const QString page = pdf.pages.at(0);
    const QRegularExpression nine(QStringLiteral("\\b0?9:00\\b"));
    EXPECT_EQ(page.count(nine), 2) << page.toStdString(); // the schedule and the start date
    EXPECT_TRUE(page.contains(QRegularExpression(QStringLiteral("\\b10:00\\b")))) << page.toStdString();
    EXPECT_FALSE(page.contains(QRegularExpression(QStringLiteral("\\b11:00\\b")))) << page.toStdString();
}

// A card's "All Day" and "Private" rows print a 10-point check box after
// their labels, and each row is no taller than its label's line: the box
// is not blown up to its picture's pixels.
TEST_F(CalendarPrint, ACardsCheckBoxRowsPrintTenPointBoxes)
{
    importEvent(QStringLiteral("checks"), QStringLiteral("20260610T090000"), QStringLiteral("20260610T100000"),
                QStringLiteral("Standup"));
    ASSERT_TRUE(openPrintWindow(QStringLiteral("Events")));
    chooseStyle(QStringLiteral("C"));
    ASSERT_TRUE(tickField(QStringLiteral("All Day")));
    ASSERT_TRUE(tickField(QStringLiteral("Private")));
    const QString path = printToPdf(QStringLiteral("check-rows"));
    const Pdf pdf = readPdf(path);
    ASSERT_EQ(pdf.pages.size(), 1);
    QPdfDocument document;
    ASSERT_EQ(document.load(path), QPdfDocument::Error::None);
    const QString page = document.getAllText(0).text();
    const auto labelRect = [&](const QString &label) {
        const qsizetype at = page.indexOf(label);
        EXPECT_GE(at, 0) << page.toStdString();
        return at < 0 ? QRectF() : document.getSelectionAtIndex(0, int(at), int(label.size())).boundingRectangle();
    };
    const QRectF allDay = labelRect(QStringLiteral("All Day")), isPrivate = labelRect(QStringLiteral("Private"));
    ASSERT_FALSE(allDay.isEmpty());
    ASSERT_FALSE(isPrivate.isEmpty());
    const qreal rowHeight = isPrivate.top() - allDay.top();
    EXPECT_GT(rowHeight, allDay.height() - 1);
    EXPECT_LT(rowHeight, 16) << "the check box row is taller than its label's line";
    // The box of the "All Day" row: the ink right of its label, above the next row.
    QRect box;
    for (int y = int(allDay.top()) - 3; y < int(isPrivate.top()) - 1; ++y)
        for (int x = int(allDay.right()) + 2; x < int(allDay.right()) + 40; ++x)
            if (qGray(pdf.first.pixel(x, y)) < 180)
                box |= QRect(x, y, 1, 1);
    ASSERT_FALSE(box.isEmpty()) << "no check box after the label";
    EXPECT_NEAR(box.width(), 10, 1.5);
    EXPECT_NEAR(box.height(), 10, 1.5);
}

// Cards grouped by date are headed with their days in the long date style
// (no weekday), and a card's start row writes its date and time as the
// program's other date texts do, not the bare locale's form.
TEST_F(CalendarPrint, GroupedCardsHeadTheirDaysAndWriteTheirStartsInTheProgramsStyle)
{
    importEvent(QStringLiteral("standup"), QStringLiteral("20260610T090000"), QStringLiteral("20260610T093000"),
                QStringLiteral("Standup"));
    importEvent(QStringLiteral("review"), QStringLiteral("20260612T090000"), QStringLiteral("20260612T100000"),
                QStringLiteral("Review"));
    ASSERT_TRUE(openPrintWindow(QStringLiteral("Events")));
    chooseStyle(QStringLiteral("C"));
    tick(QStringLiteral("Group events by date"));
    ASSERT_TRUE(tickField(QStringLiteral("Start Date")));
    const Pdf pdf = readPdf(printToPdf(QStringLiteral("grouped-cards")));
    ASSERT_EQ(pdf.pages.size(), 1);
    const auto spaced = [](QString text) { return text.replace(QChar(0x202F), QLatin1Char(' ')); };
    const QString page = spaced(pdf.pages.at(0));
    WFKDateFormatter *longDay = WFKDateFormatter::noTimeAndLongDateFormatter();
    WFKDateFormatter *start = WFKDateFormatter::shortTimeAndShortDateFormatter();
    // The events have no zone: they start at 9:00 on every clock.
    for (const int day : {10, 12}) {
        SCOPED_TRACE(day);
        const QDate date(2026, 6, day);
        const QString heading = spaced(inProgramLocale(longDay, QDateTime(date, QTime(12, 0), longDay->timeZone())));
        const QString nine = spaced(inProgramLocale(start, QDateTime(date, QTime(9, 0), start->timeZone())));
        EXPECT_TRUE(page.contains(heading)) << heading.toStdString() << " in " << page.toStdString();
        // The schedule row and the start row.
        EXPECT_EQ(page.count(nine), 2) << nine.toStdString() << " in " << page.toStdString();
        EXPECT_FALSE(page.contains(programLocale().dayName(date.dayOfWeek()))) << page.toStdString();
    }
    EXPECT_LT(page.indexOf(QLatin1String("Standup")), page.indexOf(QLatin1String("Review"))) << page.toStdString();
}

// The day's hours chosen in the Dates preferences bound the week page when
// only the working hours are printed.
TEST_F(CalendarPrint, TheWorkingHoursOfTheDatesPaneBoundTheWeekPage)
{
    ASSERT_NO_FATAL_FAILURE(openPreferencePane(QStringLiteral("Dates")));
    const QString preferences = QStringLiteral("Preferences");
    choose({.window = preferences, .name = QStringLiteral("startHourPopUpButton")}, QStringLiteral("10:00"));
    choose({.window = preferences, .name = QStringLiteral("endHourPopUpButton")}, QStringLiteral("16:00"));
    closeWindow(preferences);
    sync();

    newEvent(QStringLiteral("Work block"));
    ASSERT_TRUE(openPrintWindow(QStringLiteral("Events")));
    chooseStyle(QStringLiteral("W"));
    tick(QStringLiteral("Print only working hours"));
    const Pdf pdf = readPdf(printToPdf(QStringLiteral("work-hours")));
    ASSERT_EQ(pdf.pages.size(), 1);
    const QString page = pdf.pages.at(0);
    WFKDateFormatter *shortTime = WFKDateFormatter::shortTimeAndNoDateFormatter();
    const auto hour = [shortTime](int h) {
        return QRegularExpression(QStringLiteral("(^|\\s)") + QRegularExpression::escape(
            inProgramLocale(shortTime, QDateTime(QDate(2001, 1, 1), QTime(h, 0), shortTime->timeZone()))
                .replace(QChar(0x202F), QLatin1Char(' '))) + QStringLiteral("(\\s|$)"));
    };
    // A label at each line inside the hours shown: 11:00 to 15:00 (the
    // first hour's row begins at the grid's top edge, which has none).
    for (int h : {11, 12, 15})
        EXPECT_TRUE(page.contains(hour(h))) << h << ": " << page.left(800).toStdString();
    for (int h : {0, 9, 17, 20})
        EXPECT_FALSE(page.contains(hour(h))) << h << ": " << page.left(800).toStdString();
}

// A month page prints its events in their categories' colours and, when
// asked, a legend naming the categories of the page.
TEST_F(CalendarPrint, AMonthPageShowsTheColourAndLegendOfTheEventsCategory)
{
    const Pdf pdf = printCategorisedEvent(QStringLiteral("M"), QStringLiteral("month-legend"));
    ASSERT_EQ(pdf.pages.size(), 1);
    EXPECT_TRUE(pdf.pages.at(0).contains(QLatin1String("Friends"))) << pdf.pages.at(0).left(400).toStdString();
    EXPECT_TRUE(pdf.pages.at(0).contains(QLatin1String("Dinner out")));
    // The month's legend begins with its first category, no separator before it.
    EXPECT_FALSE(pdf.pages.at(0).contains(QRegularExpression(QStringLiteral(",\\s*Friends"))));
    // Uncategorised events print grey: a coloured pixel is the category's.
    int coloured = 0;
    for (int y = 0; y < pdf.first.height(); ++y)
        for (int x = 0; x < pdf.first.width(); ++x)
            coloured += QColor(pdf.first.pixel(x, y)).hsvSaturation() > 100;
    EXPECT_GT(coloured, 20);
}

// The month page's legend names each category of the page's events once,
// by name, whatever order the events were made in.
TEST_F(CalendarPrint, AMonthPageListsItsCategoriesByName)
{
    chooseModule(QStringLiteral("Events"));
    for (const auto &[summary, category] : {std::pair{"Report", "Work"}, {"Lunch", "Family"}, {"Review", "Work"}}) {
        makeRecordIn(QStringLiteral("File > New > New Event"), QStringLiteral("WTKIconWindow"),
                     {.text = QStringLiteral("Done")}, QString::fromLatin1(summary), QString::fromLatin1(category));
        ASSERT_FALSE(HasFatalFailure());
    }
    ASSERT_TRUE(menu(QStringLiteral("Edit > Select All")));
    sync();
    ASSERT_TRUE(openPrintWindow(QStringLiteral("Events")));
    chooseStyle(QStringLiteral("M"));
    tick(QStringLiteral("Print categories"));
    const Pdf pdf = readPdf(printToPdf(QStringLiteral("month-legend-order")));
    // New events start now: made across a month's last midnight, they lie on two pages.
    if (pdf.pages.size() == 2)
        GTEST_SKIP() << "the events were made across the end of a month";
    ASSERT_EQ(pdf.pages.size(), 1);
    const QString text = pdf.pages.at(0);
    const qsizetype family = text.indexOf(QLatin1String("Family")), work = text.indexOf(QLatin1String("Work"));
    ASSERT_GE(family, 0) << text.left(400).toStdString();
    EXPECT_GT(work, family) << text.left(400).toStdString();
    EXPECT_EQ(text.count(QLatin1String("Work")), 1) << "one entry for the two events of the category";
}

// The month style's title box: ticked, its field takes the typing and the
// page is headed "<month> - <title>"; unticked, the field keeps the text,
// disabled, and the page is headed with the month alone.
TEST_F(CalendarPrint, AMonthPageAddsTheTitleTypedWhileItsBoxIsTicked)
{
    importEvent(QStringLiteral("june"), QStringLiteral("20260610T090000"), QStringLiteral("20260610T100000"),
                QStringLiteral("Beach day"));
    ASSERT_TRUE(openPrintWindow(QStringLiteral("Events")));
    chooseStyle(QStringLiteral("M"));
    const QString june = programLocale().standaloneMonthName(6);
    const Locator title{.window = kPrint, .cls = QStringLiteral("QLineEdit"), .text = QStringLiteral("Holidays")};
    tick(QStringLiteral("Add title:"));
    type(QStringLiteral("Holidays"));
    key(QStringLiteral("Return"));
    sync();
    const Pdf titled = readPdf(printToPdf(QStringLiteral("month-titled")));
    ASSERT_EQ(titled.pages.size(), 1);
    EXPECT_TRUE(titled.pages.at(0).contains(june + QStringLiteral(" - Holidays"))) << titled.pages.at(0).left(300).toStdString();
    tick(QStringLiteral("Add title:"));
    ASSERT_TRUE(value(title).value(QLatin1String("disabled")).toBool()) << "the text kept, its field disabled";
    const Pdf plain = readPdf(printToPdf(QStringLiteral("month-plain")));
    ASSERT_EQ(plain.pages.size(), 1);
    EXPECT_TRUE(plain.pages.at(0).contains(june)) << plain.pages.at(0).left(300).toStdString();
    EXPECT_FALSE(plain.pages.at(0).contains(QLatin1String("Holidays")));
}

// A month page writes its title from the top of the page, as the week
// page does: below a top margin of 100 points the title band begins at 101
// and the title's capitals a few points lower, not in the band's middle.
TEST_F(CalendarPrint, AMonthPageWritesItsTitleFromTheTopOfThePage)
{
    importEvent(QStringLiteral("june"), QStringLiteral("20260610T090000"), QStringLiteral("20260610T100000"),
                QStringLiteral("Beach day"));
    ASSERT_TRUE(openPrintWindow(QStringLiteral("Events")));
    chooseStyle(QStringLiteral("M"));
    chooseUnit(1, QStringLiteral("pts"));
    typeMargin(1, QStringLiteral("100"));
    const Pdf pdf = readPdf(printToPdf(QStringLiteral("month-top")));
    ASSERT_EQ(pdf.pages.size(), 1);
    const int top = topmostInk(pdf.first);
    EXPECT_GE(top, 101) << top;
    EXPECT_LE(top, 106) << top;
}

// Printed from the event's own window, a week page colours the event and
// lists its category, as printed from the events' list.
TEST_F(CalendarPrint, AWeekPagePrintedFromTheEventsWindowListsItsCategory)
{
    chooseModule(QStringLiteral("Events"));
    makeRecordIn(QStringLiteral("File > New > New Event"), QStringLiteral("WTKIconWindow"),
                 {.text = QStringLiteral("Done")}, QStringLiteral("Dinner out"), QStringLiteral("Friends"));
    ASSERT_FALSE(HasFatalFailure());
    const QString summary = QStringLiteral("Dinner out");
    const QStringList listed = rows({.window = QStringLiteral("WABMainWindow")});
    const auto row = std::find_if(listed.begin(), listed.end(), [&](const QString &r) { return r.contains(summary); });
    ASSERT_NE(row, listed.end()) << listed.join(u'|').toStdString();
    ASSERT_TRUE(rightClickRow(int(row - listed.begin())));
    choosePopupItem(QStringLiteral("Open in Separate Window"));
    sync();
    ASSERT_TRUE(windowTitles().contains(summary)) << windowTitles().join(u'|').toStdString();
    click({.window = summary, .cls = QStringLiteral("WTKPopUpButton"), .text = QStringLiteral("Actions")});
    sync();
    choosePopupItem(QStringLiteral("Print..."));
    ASSERT_TRUE(eventually([this] { return windowTitles().contains(kPrint); })) << windowTitles().join(u'|').toStdString();
    chooseStyle(QStringLiteral("W"));
    tick(QStringLiteral("Print categories"));
    const Pdf pdf = readPdf(printToPdf(QStringLiteral("week-from-card")));
    ASSERT_EQ(pdf.pages.size(), 1);
    EXPECT_TRUE(pdf.pages.at(0).contains(QLatin1String("Friends"))) << pdf.pages.at(0).left(400).toStdString();
    int coloured = 0;
    for (int y = 0; y < pdf.first.height(); ++y)
        for (int x = 0; x < pdf.first.width(); ++x)
            coloured += QColor(pdf.first.pixel(x, y)).hsvSaturation() > 100;
    EXPECT_GT(coloured, 20) << "the event's box in its category's colour";
}

// A week page's legend writes " , " before each category, the first too.
TEST_F(CalendarPrint, AWeekPageListsItsCategoriesEachAfterASeparator)
{
    const Pdf pdf = printCategorisedEvent(QStringLiteral("W"), QStringLiteral("week-legend"));
    ASSERT_EQ(pdf.pages.size(), 1);
    EXPECT_TRUE(pdf.pages.at(0).contains(QRegularExpression(QStringLiteral(",\\s*Friends"))))
        << pdf.pages.at(0).left(400).toStdString();
}

// The task window prints task cards, on portrait paper, with the priority
// the task has; its Help opens the page on printing tasks. Printed with no
// task selected, it takes every task shown, which the list then shows
// selected.
TEST_F(CalendarPrint, TaskCardsPrintTheTasksPriority)
{
    importCalendar(QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Elsewhere//EN\r\n"
                                  "BEGIN:VTODO\r\nUID:t-1\r\nSUMMARY:Renew the passport\r\nPRIORITY:1\r\nEND:VTODO\r\n"
                                  "BEGIN:VTODO\r\nUID:t-2\r\nSUMMARY:Water the plants\r\nEND:VTODO\r\nEND:VCALENDAR\r\n"));
    chooseModule(QStringLiteral("Tasks"));
    ASSERT_EQ(rows(taskList()).size(), 2);
    ASSERT_TRUE(selectedRows(taskList()).isEmpty());
    ASSERT_TRUE(openPrintWindow(QStringLiteral("Tasks"))) << windowTitles().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(showsLabel(kPrint, QStringLiteral("2 Tasks")));
    EXPECT_EQ(selectedRows(taskList()), (QList<int>{0, 1}));
    // Help opens the program's page on printing tasks.
    click({.window = kPrint, .cls = QStringLiteral("QPushButton"), .text = QStringLiteral("Help")});
    sync();
    EXPECT_TRUE(launches().join(u'\n').contains(QLatin1String("printing-tasks.html"))) << launches().join(u'|').toStdString();
    const Pdf pdf = readPdf(printToPdf(QStringLiteral("tasks")));
    ASSERT_EQ(pdf.pages.size(), 1);
    EXPECT_EQ(pdf.first.size(), QSize(595, 842)) << "the task window prints on portrait A4";
    const QString page = pdf.pages.at(0);
    const qsizetype passport = page.indexOf(QLatin1String("Renew the passport"));
    const qsizetype plants = page.indexOf(QLatin1String("Water the plants"));
    ASSERT_GE(passport, 0) << page.toStdString();
    ASSERT_GE(plants, 0) << page.toStdString();
    const qsizetype highest = page.indexOf(QLatin1String("Highest Priority"));
    EXPECT_GE(highest, 0) << page.toStdString();
    // The priority printed belongs to the passport's card.
    EXPECT_GT(highest, passport) << page.toStdString();
    if (plants > passport)
        EXPECT_LT(highest, plants) << page.toStdString();
}

} // namespace
} // namespace programtest
