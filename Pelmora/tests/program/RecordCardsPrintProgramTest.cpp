// Communications and projects printed as cards from their print window, as a
// person does it in the program: the records chosen in their module, File >
// Print…, the card settings and the page settings changed, the pages printed
// to PDF and read back; a setting saved as a named template, found again in
// the window after a restart and applied.

#include "PrintedPdf.h"
#include "ProgramFixture.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QRegularExpression>
#include <QTimeZone>

namespace programtest {
namespace {

// The leftmost column of the page holding ink (-1 on a blank page).
int firstInkedColumn(const QImage &page)
{
    for (int x = 0; x < page.width(); ++x)
        for (int y = 0; y < page.height(); ++y)
            if (qGray(page.pixel(x, y)) < 160)
                return x;
    return -1;
}

class RecordCardsPrint : public StartedProgramFixture
{
protected:
    const QString kMain = QStringLiteral("WABMainWindow");
    const QString kPrint = QStringLiteral("Print");
    const Locator results{.window = kMain, .name = QStringLiteral("WABComCenterResultTable")};

    // The print window's pop-ups in the order they are laid out: style,
    // template, paper, then the unit of the left, top, right and bottom
    // margins, then the card layout's font size.
    Locator combo(int index) const { return {.window = kPrint, .cls = QStringLiteral("QComboBox"), .index = index}; }
    Locator templates() const { return {.window = kPrint, .name = QStringLiteral("templatePopup")}; }
    Locator leftMargin() const { return {.window = kPrint, .cls = QStringLiteral("QLineEdit"), .label = QStringLiteral("Left:")}; }
    Locator checkBox(const QString &title) const { return {.window = kPrint, .cls = QStringLiteral("QCheckBox"), .text = title}; }

    bool openPrintWindow()
    {
        if (!menu(QStringLiteral("File > Print...")))
            return false;
        return eventually([this] { return windowTitles().contains(kPrint); });
    }

    // Prints the window's pages through its Print button into a PDF file.
    PrintedPdf print(const QString &name)
    {
        const QString path = home() + QLatin1Char('/') + name + QStringLiteral(".pdf");
        click({.window = kPrint, .name = QStringLiteral("printButton")});
        sync();
        printToFile(path);
        sync();
        return readPrintedPdf(path);
    }

    // Chooses an item of a pop-up of the window as the keyboard does.
    void chooseIn(const Locator &popup, const QString &typed)
    {
        focus(popup);
        type(typed);
        sync();
    }

    QString shown(const Locator &widget) { return value(widget).value(QLatin1String("text")).toString(); }
    bool checked(const Locator &widget) { return value(widget).value(QLatin1String("checked")).toBool(); }
};

// Two logged communications printed: the count, every card, one card a page
// when asked, the fallback headline with every field off, the margin units,
// and a template that keeps the settings through a restart.
TEST_F(RecordCardsPrint, CommunicationCardsPrintAndTheirTemplateIsKept)
{
    const QString call = QStringLiteral("Call with the roofer");
    const QString chat = QStringLiteral("Chat about the garden");
    chooseModule(QStringLiteral("Communications"));
    ASSERT_NO_FATAL_FAILURE(logCommunication(QStringLiteral("File > New > New Phone Call"), call));
    ASSERT_NO_FATAL_FAILURE(logCommunication(QStringLiteral("File > New > New Chat"), chat));
    ASSERT_TRUE(selectRow(0, {}, results));
    ASSERT_TRUE(selectRow(1, QStringLiteral("ctrl"), results));
    sync();
    ASSERT_TRUE(openPrintWindow()) << windowTitles().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(text({.window = kPrint, .cls = QStringLiteral("QLabel"), .text = QStringLiteral("2 Communications")}),
              QStringLiteral("2 Communications"));
    // Cards are the one style offered.
    EXPECT_EQ(value(combo(0)).value(QLatin1String("items")).toArray().size(), 1);

    PrintedPdf printed = print(QStringLiteral("both"));
    ASSERT_EQ(printed.pages, 1);
    EXPECT_TRUE(printed.text.contains(call)) << printed.text.toStdString();
    EXPECT_TRUE(printed.text.contains(chat));
    EXPECT_TRUE(windowTitles().contains(kPrint)) << "the window stays after printing";
    // Subject, direction and date are the fields a new window prints.
    EXPECT_EQ(printed.text.count(QStringLiteral("Direction")), 2);
    const int inkAtDefaultMargin = firstInkedColumn(printed.first);
    ASSERT_GT(inkAtDefaultMargin, 0);

    // One card a page: each record on a page of its own.
    click(checkBox(QStringLiteral("One card per page")));
    sync();
    printed = print(QStringLiteral("one-per-page"));
    ASSERT_EQ(printed.pages, 2);
    EXPECT_NE(printed.pageTexts[0].contains(call), printed.pageTexts[1].contains(call)) << printed.text.toStdString();
    EXPECT_NE(printed.pageTexts[0].contains(chat), printed.pageTexts[1].contains(chat));

    // The preview on its second page: a changed setting lays the cards out
    // anew and shows them from the first page.
    {
        const Locator stepper{.window = kPrint, .name = QStringLiteral("pageStepper")};
        focus(stepper);
        key(QStringLiteral("Ctrl+A"));
        type(QStringLiteral("2"));
        key(QStringLiteral("Return"));
        sync();
        ASSERT_EQ(shown(stepper), QStringLiteral("2"));
        click(checkBox(QStringLiteral("Center Horizontally")));
        sync();
        EXPECT_EQ(shown(stepper), QStringLiteral("1"));
        click(checkBox(QStringLiteral("Center Horizontally")));
        sync();
    }

    // The left margin in points, shown in inches, then widened by an inch
    // typed in inches: the printed cards move right by 72 points.
    const double points = programLocale().toDouble(shown(leftMargin()));
    ASSERT_GT(points, 0);
    chooseIn(combo(3), QStringLiteral("i"));
    EXPECT_EQ(value(combo(3)).value(QLatin1String("text")).toString(), QStringLiteral("inches"));
    EXPECT_NEAR(programLocale().toDouble(shown(leftMargin())), points / 72.0, 0.001);
    focus(leftMargin());
    key(QStringLiteral("Ctrl+A"));
    type(programLocale().toString(points / 72.0 + 1.0, 'g', 6));
    key(QStringLiteral("Return"));
    sync();
    // The preview on its second page; after printing it shows the first again.
    const Locator stepper{.window = kPrint, .name = QStringLiteral("pageStepper")};
    focus(stepper);
    key(QStringLiteral("Ctrl+A"));
    type(QStringLiteral("2"));
    key(QStringLiteral("Return"));
    sync();
    ASSERT_EQ(shown(stepper), QStringLiteral("2"));
    printed = print(QStringLiteral("wider-margin"));
    EXPECT_EQ(shown(stepper), QStringLiteral("1"));
    ASSERT_EQ(printed.pages, 2);
    EXPECT_NEAR(firstInkedColumn(printed.first) - inkAtDefaultMargin, 72, 2);

    // Saved as a template; the settings go to the store with it.
    chooseIn(templates(), QStringLiteral("S"));
    ASSERT_TRUE(eventually([this] { return windowTitles().size() > 2; })) << windowTitles().join(QLatin1Char('|')).toStdString();
    type(QStringLiteral("Weekly log"));
    answer(QStringLiteral("OK"));
    sync();
    EXPECT_EQ(storeRows(Store::PrintTemplates, QStringLiteral("SELECT a_name, a_displayOnePerPage, a_leftUnit FROM t_ComCardTemplate")),
              (QList<QVariantList>{{QStringLiteral("Weekly log"), 1, 2}}));

    // Every field off: each card reads the fallback headline alone.
    click({.window = kPrint, .cls = QStringLiteral("QPushButton"), .text = QStringLiteral("None")});
    sync();
    printed = print(QStringLiteral("no-fields"));
    ASSERT_EQ(printed.pages, 2);
    const QString all = printed.text;
    EXPECT_EQ(all.count(QStringLiteral("No Subject")), 2) << all.toStdString();
    EXPECT_FALSE(all.contains(call)) << all.toStdString();

    // A title without text: the first card alone carries the placeholder.
    click(checkBox(QStringLiteral("Title:")));
    sync();
    printed = print(QStringLiteral("untitled"));
    ASSERT_EQ(printed.pages, 2);
    EXPECT_TRUE(printed.pageTexts[0].contains(QLatin1String("Untitled"))) << printed.text.toStdString();
    EXPECT_FALSE(printed.pageTexts[1].contains(QLatin1String("Untitled"))) << printed.text.toStdString();

    click({.window = kPrint, .cls = QStringLiteral("QPushButton"), .text = QStringLiteral("Cancel")});
    sync();
    EXPECT_FALSE(windowTitles().contains(kPrint));

    // After a restart the template is offered and puts its settings back.
    ASSERT_NO_FATAL_FAILURE(restartOnTheSameHome());
    chooseModule(QStringLiteral("Communications"));
    ASSERT_TRUE(selectRow(0, {}, results));
    ASSERT_TRUE(openPrintWindow());
    EXPECT_EQ(value(templates()).value(QLatin1String("items")).toArray().at(2).toString(), QStringLiteral("Weekly log"))
        << QJsonDocument(value(templates())).toJson().toStdString();
    EXPECT_FALSE(checked(checkBox(QStringLiteral("One card per page"))));
    chooseIn(templates(), QStringLiteral("W"));
    EXPECT_EQ(value(templates()).value(QLatin1String("text")).toString(), QStringLiteral("Weekly log"));
    EXPECT_TRUE(checked(checkBox(QStringLiteral("One card per page"))));
    EXPECT_EQ(value(combo(3)).value(QLatin1String("text")).toString(), QStringLiteral("inches"));
    EXPECT_NEAR(programLocale().toDouble(shown(leftMargin())), points / 72.0 + 1.0, 0.001);
    // A second template may not take the name of the first, but may differ
    // from it in letter case only.
    chooseIn(templates(), QStringLiteral("S"));
    const Locator ok{.window = QStringLiteral("QDialog"), .cls = QStringLiteral("QPushButton"), .text = QStringLiteral("OK")};
    type(QStringLiteral("Weekly log"));
    sync();
    EXPECT_TRUE(value(ok).value(QLatin1String("disabled")).toBool());
    key(QStringLiteral("Ctrl+A"));
    type(QStringLiteral("WEEKLY LOG"));
    sync();
    EXPECT_FALSE(value(ok).value(QLatin1String("disabled")).toBool());
    answer(QStringLiteral("Cancel"));
    sync();
    chooseIn(templates(), QStringLiteral("W"));
    const auto picture = [this] { return value(templates()).value(QLatin1String("itemPictures")).toArray().at(2).toString(); };
    const QString unmarked = picture();
    ASSERT_FALSE(unmarked.isEmpty());
    printed = print(QStringLiteral("from-template"));
    ASSERT_EQ(printed.pages, 1);
    EXPECT_NEAR(firstInkedColumn(printed.first) - inkAtDefaultMargin, 72, 2);
    // Printing changes no setting: the window stays, its template applied
    // and unmarked; a setting changed afterwards marks it.
    ASSERT_TRUE(windowTitles().contains(kPrint));
    EXPECT_EQ(value(templates()).value(QLatin1String("text")).toString(), QStringLiteral("Weekly log"));
    EXPECT_EQ(picture().toStdString(), unmarked.toStdString());
    click(checkBox(QStringLiteral("Print page numbers")));
    sync();
    EXPECT_NE(picture().toStdString(), unmarked.toStdString());

    // The Save key saves the changed template: its mark goes, the store
    // holds the new setting.
    focus(leftMargin());
    key(QStringLiteral("Ctrl+S"));
    sync();
    EXPECT_EQ(picture().toStdString(), unmarked.toStdString());
    EXPECT_EQ(storeRows(Store::PrintTemplates, QStringLiteral("SELECT a_displayPageNumber FROM t_ComCardTemplate")),
              (QList<QVariantList>{{1}}));
}

// A call printed from its own window: a sheet on that window, every field
// of a call on the card, the paper and orientation chosen, and help that
// says it is not there rather than failing silently.
TEST_F(RecordCardsPrint, ACallPrintsFromItsWindowOnThePaperChosen)
{
    const QString card = QStringLiteral("WTKIconWindow");
    chooseModule(QStringLiteral("Communications"));
    ASSERT_TRUE(menu(QStringLiteral("File > New > New Phone Call")));
    sync();
    type(QStringLiteral("Budget call"));
    click({.window = card, .cls = QStringLiteral("WTKCompleteTextField"), .label = QStringLiteral("Phone Number")});
    type(QStringLiteral("0612345678"));
    // One hour long: the hours of the Duration field (the toolkit's time
    // control) stepped up once with the arrow key.
    const Locator duration{.window = card, .cls = QStringLiteral("WTKTimeDigitTextField"), .label = QStringLiteral("Duration")};
    click(duration);
    key(QStringLiteral("Up"));
    chooseTab(QStringLiteral("Comments"), card);
    type(QStringLiteral("Call back on Friday"));
    closeWindow(card);
    sync();
    answer(QStringLiteral("Save"));
    sync();

    ASSERT_TRUE(select(QStringLiteral("Budget call"), results));
    ASSERT_TRUE(rightClickRow(0, results));
    choosePopupItem(QStringLiteral("Open in Separate Window"));
    sync();
    click({.window = card, .cls = QStringLiteral("WTKPopUpButton"), .text = QStringLiteral("Actions")});
    sync();
    choosePopupItem(QStringLiteral("Print Record..."));
    ASSERT_TRUE(eventually([this] { return windowTitles().contains(kPrint); })) << windowTitles().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(text({.window = kPrint, .cls = QStringLiteral("QLabel"), .text = QStringLiteral("1 Communication")}),
              QStringLiteral("1 Communication"));

    // The one style wears the card picture of its templates.
    const QJsonArray stylePictures = value(combo(0)).value(QLatin1String("itemPictures")).toArray();
    ASSERT_EQ(stylePictures.size(), 1);
    EXPECT_FALSE(stylePictures.at(0).toString().isEmpty());

    // Help is the round question-mark button: a square picture, no title
    // (its name is told to assistive tools).
    const Locator help{.window = kPrint, .name = QStringLiteral("helpButton")};
    const QJsonArray helpRect = value(help).value(QLatin1String("rect")).toArray();
    ASSERT_EQ(helpRect.size(), 4);
    EXPECT_EQ(helpRect.at(2).toInt(), helpRect.at(3).toInt()) << QJsonDocument(value(help)).toJson().toStdString();
    click(help);
    sync();
    EXPECT_TRUE(alerts().join(QLatin1Char('|')).contains(QLatin1String("Help not yet available")))
        << alerts().join(QLatin1Char('|')).toStdString();
    // The alert stands on its own: it is on no window, not even the print
    // sheet it came from, and it has no message under its text.
    for (const QJsonValue &window : windows()) {
        const QJsonObject object = window.toObject();
        if (object.value(QLatin1String("text")).toString() != QLatin1String("Help not yet available"))
            continue;
        EXPECT_FALSE(object.contains(QLatin1String("over"))) << QJsonDocument(object).toJson().toStdString();
        EXPECT_EQ(object.value(QLatin1String("informative")).toString(), QString());
        EXPECT_EQ(object.value(QLatin1String("buttons")).toArray(), QJsonArray{QStringLiteral("OK")});
    }
    answer(QStringLiteral("OK"));
    sync();

    // A left margin wider than the paper: the field shows its margin again,
    // and nothing else interrupts the user.
    const QString leftBefore = shown(leftMargin());
    focus(leftMargin());
    key(QStringLiteral("Ctrl+A"));
    type(QStringLiteral("1000"));
    key(QStringLiteral("Return"));
    sync();
    EXPECT_EQ(shown(leftMargin()), leftBefore);
    EXPECT_TRUE(alerts().isEmpty()) << alerts().join(QLatin1Char('|')).toStdString();

    click({.window = kPrint, .cls = QStringLiteral("QPushButton"), .text = QStringLiteral("All")});
    chooseIn(combo(2), QStringLiteral("A5"));
    EXPECT_EQ(value(combo(2)).value(QLatin1String("text")).toString(), QStringLiteral("A5"));
    click({.window = kPrint, .cls = QStringLiteral("QRadioButton"), .text = QStringLiteral("Landscape")});
    sync();
    const PrintedPdf printed = print(QStringLiteral("call"));
    ASSERT_EQ(printed.pages, 1);
    // A5 on its side: 595 by 420 points.
    EXPECT_EQ(printed.first.size(), QSize(595, 420));
    QString all = printed.text;
    all.replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" "));
    for (const char *expected : {"Budget call", "Duration 01:00", "Number 0612345678", "Call back on Friday"})
        EXPECT_TRUE(all.contains(QLatin1String(expected))) << expected << "\n" << all.toStdString();
    // The comment comes last on a call's card.
    EXPECT_TRUE(all.trimmed().endsWith(QLatin1String("Call back on Friday"))) << all.toStdString();

    // Switching the title on puts the typing in its field: the title typed
    // heads the printout. (The user works in the window again after the
    // print panel: the left margin field has the focus.)
    focus(leftMargin());
    click(checkBox(QStringLiteral("Title:")));
    sync();
    type(QStringLiteral("Roofing calls"));
    key(QStringLiteral("Tab"));
    sync();
    const PrintedPdf titled = print(QStringLiteral("call-titled"));
    ASSERT_EQ(titled.pages, 1);
    EXPECT_TRUE(titled.text.startsWith(QLatin1String("Roofing calls"))) << titled.text.toStdString();
}

// A project with a process of one step, every field on: the process row,
// the step, and the project's resources with none of any kind.
TEST_F(RecordCardsPrint, AProjectCardPrintsItsProcessStepsAndResources)
{
    chooseModule(QStringLiteral("Projects"));
    ASSERT_NO_FATAL_FAILURE(makeProjectWithSteps(QStringLiteral("Harbour Survey"), {{QStringLiteral("Measure"), 100}}));
    ASSERT_TRUE(select(QStringLiteral("Harbour Survey"), {.window = kMain, .cls = QStringLiteral("WABProjectTableView")}));
    ASSERT_TRUE(openPrintWindow());
    // The project window keeps its titled Help button, wider than high.
    const QJsonArray helpRect =
        value({.window = kPrint, .name = QStringLiteral("helpButton")}).value(QLatin1String("rect")).toArray();
    ASSERT_EQ(helpRect.size(), 4);
    EXPECT_GT(helpRect.at(2).toInt(), helpRect.at(3).toInt());
    click({.window = kPrint, .cls = QStringLiteral("QPushButton"), .text = QStringLiteral("All")});
    sync();
    const PrintedPdf printed = print(QStringLiteral("project"));
    ASSERT_GE(printed.pages, 1);
    QString all = printed.text;
    all.replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" "));
    for (const char *expected : {"Harbour Survey", "Harbour Survey process - 1 step", "Step #1 - Measure",
                                 "No contacts", "No tasks", "No events", "No communications", "No files", "0 %"})
        EXPECT_TRUE(all.contains(QLatin1String(expected))) << expected << "\n" << all.toStdString();
    click({.window = kPrint, .cls = QStringLiteral("QPushButton"), .text = QStringLiteral("Cancel")});
    sync();
    ASSERT_FALSE(windowTitles().contains(kPrint));

    // From the project's own window: the same window, for that project.
    ASSERT_TRUE(rightClickRow(0, {.window = kMain, .cls = QStringLiteral("WABProjectTableView")}));
    choosePopupItem(QStringLiteral("Open in Separate Window"));
    ASSERT_TRUE(eventually([this] { return windowTitles().join(QLatin1Char('|')).contains(QLatin1String("Harbour Survey")); }))
        << windowTitles().join(QLatin1Char('|')).toStdString();
    // The card prints from its actions pull-down.
    click({.window = QStringLiteral("Harbour Survey"), .cls = QStringLiteral("WTKPopUpButton"), .text = QStringLiteral("Actions")});
    sync();
    choosePopupItem(QStringLiteral("Print..."));
    ASSERT_TRUE(eventually([this] { return windowTitles().contains(kPrint); })) << windowTitles().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(text({.window = kPrint, .cls = QStringLiteral("QLabel"), .text = QStringLiteral("1 Project")}),
              QStringLiteral("1 Project"));
    const PrintedPdf fromCard = print(QStringLiteral("project-card"));
    ASSERT_EQ(fromCard.pages, 1);
    EXPECT_TRUE(fromCard.text.contains(QLatin1String("Harbour Survey"))) << fromCard.text.toStdString();
}

// A project's start date prints on the day it is in the program's time
// zone, not on the machine's: 20:00 UTC on the first of April is already the
// second in Auckland.
TEST_F(RecordCardsPrint, AProjectsDatePrintsOnTheDayOfTheUsersZone)
{
    chooseModule(QStringLiteral("Projects"));
    ASSERT_NO_FATAL_FAILURE(makeProject(QStringLiteral("Harbour Survey")));
    ASSERT_EQ(quit(), 0);
    const QDateTime moment(QDate(2026, 4, 1), QTime(20, 0), QTimeZone::utc());
    changeStore(Store::Projects, QStringLiteral("UPDATE t_Project SET a_dtstart = ? WHERE a_summary = ?"),
                {moment.toMSecsSinceEpoch(), QStringLiteral("Harbour Survey")});
    setEnvironment(QStringLiteral("TZ"), QStringLiteral("UTC"));
    setStoredDefault(QStringLiteral("35_LocalTimeZoneData"), QStringLiteral("Pacific/Auckland"));
    setStoredDefault(QStringLiteral("AskWhenSystemAndDefaultTimeZoneAreDifferents"), false);
    ASSERT_TRUE(startAndDismissQuestions());
    chooseModule(QStringLiteral("Projects"));
    ASSERT_TRUE(select(QStringLiteral("Harbour Survey"), {.window = kMain, .cls = QStringLiteral("WABProjectTableView")}));
    ASSERT_TRUE(openPrintWindow());
    // A new window prints the title and the start date.
    QString all = print(QStringLiteral("project-zone")).text;
    all.replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" "));
    EXPECT_TRUE(all.contains(QLatin1String("Start date 4/2/26"))) << all.toStdString();
}

// A contact's activities report with every section off prints the
// contact's card alone; its margins follow the unit chosen for them.
TEST_F(RecordCardsPrint, AnActivitiesReportWithItsSectionsOffPrintsTheContactAlone)
{
    ASSERT_EQ(quit(), 0);
    setStoredDefault(QStringLiteral("3.5_UltraAlphaReportingTest"), true);
    ASSERT_TRUE(startAndDismissQuestions());
    chooseModule(QStringLiteral("Contacts"));
    importContacts(QStringLiteral("A vCard file"),
                   writeHomeFile(QStringLiteral("ada.vcf"), "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Lovelace;Ada;;;\r\n"
                                                            "FN:Ada Lovelace\r\nEND:VCARD\r\n"));
    answer(QStringLiteral("OK"));
    sync();
    ASSERT_TRUE(select(QStringLiteral("Ada Lovelace"), {.window = kMain}));
    ASSERT_TRUE(rightClickRow(0, {.window = kMain, .cls = QStringLiteral("WABContactTableView")}));
    choosePopupItem(QStringLiteral("Open in Separate Window"));
    sync();
    click({.window = QStringLiteral("Ada Lovelace"), .cls = QStringLiteral("WTKPopUpButton"), .text = QStringLiteral("Actions")});
    choosePopupItem(QStringLiteral("Activities Report..."));
    const QString report = QStringLiteral("Activities Report");
    ASSERT_TRUE(eventually([&] { return windowTitles().contains(report); })) << windowTitles().join(QLatin1Char('|')).toStdString();

    const auto printReport = [&](const QString &name) {
        const QString path = home() + QLatin1Char('/') + name + QStringLiteral(".pdf");
        click({.window = report, .cls = QStringLiteral("QPushButton"), .text = QStringLiteral("Print")});
        sync();
        printToFile(path);
        sync();
        return readPrintedPdf(path);
    };
    const PrintedPdf all = printReport(QStringLiteral("report-all"));
    ASSERT_GE(all.pages, 2) << all.text.toStdString();

    for (const char *section : {"Tasks", "Events", "Communications"}) {
        const Locator box{.window = report, .cls = QStringLiteral("QCheckBox"), .text = QLatin1String(section)};
        ASSERT_TRUE(checked(box)) << section;
        click(box);
    }
    sync();
    PrintedPdf alone = printReport(QStringLiteral("report-contact"));
    ASSERT_EQ(alone.pages, 1) << alone.text.toStdString();
    EXPECT_TRUE(alone.text.contains(QLatin1String("Ada Lovelace"))) << alone.text.toStdString();
    EXPECT_FALSE(alone.text.contains(QLatin1String("Report for"))) << alone.text.toStdString();
    const int inkAtDefaultMargin = firstInkedColumn(alone.first);

    // The left margin in centimetres: its points shown in centimetres, and
    // one centimetre more typed moves the card right by 28.35 points.
    const Locator left{.window = report, .cls = QStringLiteral("QLineEdit"), .label = QStringLiteral("Left:")};
    const double points = programLocale().toDouble(shown(left));
    // The unit pop-ups follow the paper pop-up, the left one first.
    int paper = 0;
    const QJsonArray combos = widgets(report, QStringLiteral("QComboBox"));
    while (paper < combos.size() && combos[paper].toObject().value(QLatin1String("name")).toString() != QLatin1String("paperPopupButton"))
        ++paper;
    const Locator leftUnit{.window = report, .cls = QStringLiteral("QComboBox"), .index = paper + 1};
    ASSERT_EQ(value(leftUnit).value(QLatin1String("text")).toString(), QStringLiteral("pts"));
    chooseIn(leftUnit, QStringLiteral("c"));
    EXPECT_NEAR(programLocale().toDouble(shown(left)), points / 28.3464566929, 0.001);
    focus(left);
    key(QStringLiteral("Ctrl+A"));
    type(programLocale().toString(points / 28.3464566929 + 1.0, 'g', 6));
    key(QStringLiteral("Return"));
    sync();
    alone = printReport(QStringLiteral("report-wider"));
    ASSERT_EQ(alone.pages, 1);
    EXPECT_NEAR(firstInkedColumn(alone.first) - inkAtDefaultMargin, 28, 2);
}

// A project's card template through its print window: the pop-up with no
// template and then with two (newest first), a margin kept with its unit,
// a unit change alone that leaves the template unmarked, a cancelled Save As
// that keeps the changes not saved, and No Settings that keeps them too.
TEST_F(RecordCardsPrint, AProjectTemplateKeepsItsMarginUnitAndItsMarkUntilSaved)
{
    chooseModule(QStringLiteral("Projects"));
    ASSERT_NO_FATAL_FAILURE(makeProject(QStringLiteral("Harbour Survey")));
    ASSERT_TRUE(select(QStringLiteral("Harbour Survey"), {.window = kMain, .cls = QStringLiteral("WABProjectTableView")}));
    ASSERT_TRUE(openPrintWindow());
    const auto items = [this] {
        QStringList titles;
        for (const QJsonValue &item : value(templates()).value(QLatin1String("items")).toArray())
            titles << item.toString();
        return titles;
    };
    // No template yet: no second separator before the two commands.
    EXPECT_EQ(items(), (QStringList{QStringLiteral("No Settings"), QString(), QStringLiteral("Save As…"),
                                    QStringLiteral("Save")}));
    const auto typeLeftMargin = [this](const QString &typed) {
        focus(leftMargin());
        key(QStringLiteral("Ctrl+A"));
        type(typed);
        key(QStringLiteral("Return"));
        sync();
    };
    const auto saveAs = [this](const QString &name, const QString &answered) {
        // "Sav" for "Save As…": a template's name may begin with an S too.
        chooseIn(templates(), QStringLiteral("Sav"));
        ASSERT_TRUE(eventually([this] { return windowTitles().size() > 2; })) << windowTitles().join(QLatin1Char('|')).toStdString();
        type(name);
        answer(answered);
        sync();
    };

    // The left margin shown as 2 cm is stored as 2 with the unit 1.
    chooseIn(combo(3), QStringLiteral("c"));
    ASSERT_EQ(value(combo(3)).value(QLatin1String("text")).toString(), QStringLiteral("cm"));
    typeLeftMargin(programLocale().toString(2.0));
    ASSERT_NO_FATAL_FAILURE(saveAs(QStringLiteral("Survey"), QStringLiteral("OK")));
    EXPECT_EQ(storeRows(Store::ProjectPrintTemplates, QStringLiteral("SELECT a_name, a_leftMargin, a_leftUnit FROM t_ProjectCardTemplate")),
              (QList<QVariantList>{{QStringLiteral("Survey"), 2.0, 1}}));
    // The rows ticked by default, title and start date, are saved on; the
    // others and the objective flag no row offers are saved off.
    EXPECT_EQ(storeRows(Store::ProjectPrintTemplates,
                        QStringLiteral("SELECT a_hasTitle, a_hasStartDate, a_hasEndDate, a_hasObjective FROM t_ProjectCardTemplate")),
              (QList<QVariantList>{{1, 1, 0, 0}}));
    EXPECT_EQ(items(), (QStringList{QStringLiteral("No Settings"), QString(), QStringLiteral("Survey"), QString(),
                                    QStringLiteral("Save As…"), QStringLiteral("Save")}));
    EXPECT_EQ(value(templates()).value(QLatin1String("text")).toString(), QStringLiteral("Survey"));
    const auto picture = [this] { return value(templates()).value(QLatin1String("itemPictures")).toArray().at(2).toString(); };
    const QString unmarked = picture();
    ASSERT_FALSE(unmarked.isEmpty());

    // Another unit alone changes no margin and leaves the template unmarked;
    // a margin typed marks it.
    chooseIn(combo(3), QStringLiteral("p"));
    ASSERT_EQ(value(combo(3)).value(QLatin1String("text")).toString(), QStringLiteral("pts"));
    EXPECT_EQ(picture().toStdString(), unmarked.toStdString()) << "a unit alone";
    chooseIn(combo(3), QStringLiteral("c"));
    typeLeftMargin(programLocale().toString(3.0));
    const QString marked = picture();
    EXPECT_NE(marked.toStdString(), unmarked.toStdString()) << "a changed margin";

    // Save As cancelled: the window keeps the margin not saved, the template
    // stays applied and marked, and the store is as it was.
    ASSERT_NO_FATAL_FAILURE(saveAs(QStringLiteral("Dropped"), QStringLiteral("Cancel")));
    EXPECT_EQ(value(templates()).value(QLatin1String("text")).toString(), QStringLiteral("Survey"));
    EXPECT_EQ(picture().toStdString(), marked.toStdString());
    EXPECT_NEAR(programLocale().toDouble(shown(leftMargin())), 3.0, 0.001);
    EXPECT_EQ(storeRows(Store::ProjectPrintTemplates, QStringLiteral("SELECT a_name, a_leftMargin FROM t_ProjectCardTemplate")),
              (QList<QVariantList>{{QStringLiteral("Survey"), 2.0}}));

    // No Settings keeps what the window shows.
    chooseIn(templates(), QStringLiteral("N"));
    EXPECT_EQ(value(templates()).value(QLatin1String("text")).toString(), QStringLiteral("No Settings"));
    EXPECT_NEAR(programLocale().toDouble(shown(leftMargin())), 3.0, 0.001);
    EXPECT_EQ(value(combo(3)).value(QLatin1String("text")).toString(), QStringLiteral("cm"));

    // A second template comes first; applying the first puts back its 2 cm.
    ASSERT_NO_FATAL_FAILURE(saveAs(QStringLiteral("Later"), QStringLiteral("OK")));
    EXPECT_EQ(items().mid(2, 3), (QStringList{QStringLiteral("Later"), QStringLiteral("Survey"), QString()}));
    chooseIn(combo(3), QStringLiteral("p"));
    chooseIn(templates(), QStringLiteral("Su"));
    ASSERT_EQ(value(templates()).value(QLatin1String("text")).toString(), QStringLiteral("Survey"));
    EXPECT_EQ(value(combo(3)).value(QLatin1String("text")).toString(), QStringLiteral("cm"));
    EXPECT_NEAR(programLocale().toDouble(shown(leftMargin())), 2.0, 0.001);
}

} // namespace
} // namespace programtest
