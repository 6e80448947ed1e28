// Communication cards laid out on pages: one chain of pages or one per
// record, the title on the first card only, date headings and rules, and a
// page drawn as the user sees it.

#include "WABCardsComPrintController.h"
#include "WABCardsProjectPrintController.h"

#include "WCLKCategoryController.h"
#include "WCMKConstants.h"
#include "WEKPrintCanvas.h"
#include "WEKPrintCanvasBody.h"
#include "WEKPrintCanvasColumn.h"
#include "WEKPrintCanvasTextLine.h"
#include "WFKCalendar.h"
#include "WFKDateFormatter.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/testmain/GalleryHelper.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QTimeZone>

namespace {

QString textOf(const WEKPrintCanvasBodyPtr &body)
{
    QStringList columns;
    for (const WEKPrintCanvasColumnPtr &column : body->columnsArray()) {
        QStringList lines;
        for (const WEKPrintCanvasLinePtr &line : column->canvasLines())
            if (auto text = std::dynamic_pointer_cast<WEKPrintCanvasTextLine>(line))
                lines.append(text->displayString().trimmed());
        columns.append(lines.join(QLatin1Char('/')));
    }
    return columns.join(QLatin1Char('|'));
}

QStringList textsOf(const QList<WEKPrintCanvasBodyPtr> &bodies)
{
    QStringList texts;
    for (const auto &body : bodies)
        if (const QString text = textOf(body); !text.isEmpty())
            texts << text;
    return texts;
}

WABComCardRecord call(const char *subject, QDate day, int seconds)
{
    WABComCardRecord r;
    r.kind = WABComKind::Call;
    r.subject = QString::fromLatin1(subject);
    r.date = QDateTime(day, QTime(10, 0));
    r.values = {{kWCMKCallDurationProperty, seconds}, {kWCMKCallModeProperty, 2}};
    return r;
}

QList<WABComCardRecord> sample()
{
    return {call("Supplier", QDate(2026, 3, 2), 3725), call("Bank", QDate(2026, 3, 2), 90000),
            call("Plumber", QDate(2026, 3, 4), 60)};
}

// The program's category store as the cards find it by name: "work" and
// "home", and its "No Category" for any other id.
class ComPagesCategoryStore : public QObject, public WCLKCategoryController
{
public:
    QColor colorForCategoryId(const QString &id) const override
    {
        return id == "work" ? QColor(200, 0, 0) : id == "home" ? QColor(0, 0, 200) : QColor();
    }
    QString nameForCategoryId(const QString &id) const override
    {
        return id == "work" ? QStringLiteral("Work") : id == "home" ? QStringLiteral("Home") : QString();
    }
    QString noneCategoryName() const override { return QStringLiteral("No Category"); }
};

// The headline's badge colour and the lines of the category block.
struct ComPagesPrintedCategories
{
    QColor badge;
    QStringList block;
};

ComPagesPrintedCategories comPagesPrintedCategories(const QList<WEKPrintCanvasBodyPtr> &bodies, const QString &headline)
{
    ComPagesPrintedCategories printed;
    for (const auto &body : bodies) {
        const QList<WEKPrintCanvasColumnPtr> columns = body->columnsArray();
        if (columns.size() == 1 && textOf(body) == headline)
            if (auto line = std::dynamic_pointer_cast<WEKPrintCanvasTextLine>(columns[0]->canvasLines().value(0)))
                printed.badge = line->categoryColor();
        // The block: a blank first column beside one line per category.
        if (columns.size() == 2 && textOf(body).startsWith(QLatin1Char('|')))
            printed.block = textOf(body).mid(1).split(QLatin1Char('/'));
    }
    return printed;
}

// A date heading: the day in the shared formatters' long date style.
QString longDay(const QDate &day)
{
    return WFKDateFormatter::noTimeAndLongDateFormatter()->stringFromDate(
        QDateTime(day, QTime(12, 0), WFKCalendar::defaultTimeZone()));
}

} // namespace

// Without a category store of their own, the communication and project
// cards use the program's: the headline carries the primary category's
// badge and the block names every category, the primary first.
TEST(RecordPrintComPages, CardsFindTheProgramsCategoryStore)
{
    ComPagesCategoryStore store;
    platform::ClassRegistry::registerClass(QStringLiteral("WABCategoryController"), [&store] { return &store; });

    WABCardsComPrintController coms;
    WABComCardRecord record = call("Supplier", QDate(2026, 3, 2), 60);
    record.categoryIds = {QStringLiteral("home"), QStringLiteral("gone"), QStringLiteral("work")};
    record.primaryCategoryId = QStringLiteral("work");
    coms.setRecords({record});
    coms.setTicked(kWCMKCategoryProperty, true);
    ComPagesPrintedCategories printed = comPagesPrintedCategories(coms.canvasBodies(500), QStringLiteral("Supplier"));
    EXPECT_EQ(printed.badge, QColor(200, 0, 0));
    EXPECT_EQ(printed.block, (QStringList{"Work", "Home", "No Category"}));

    WABCardsProjectPrintController projects;
    WABProjectCardRecord project;
    project.summary = QStringLiteral("Roof");
    project.categoryIds = {QStringLiteral("work"), QStringLiteral("home")};
    project.primaryCategoryId = QStringLiteral("home");
    projects.setProjects({project});
    projects.setTicked(QStringLiteral("category"), true);
    printed = comPagesPrintedCategories(projects.canvasBodies(500), QStringLiteral("Roof"));
    EXPECT_EQ(printed.badge, QColor(0, 0, 200));
    EXPECT_EQ(printed.block, (QStringList{"Home", "Work"}));

    // A primary id the store lost prints as "No Category" in its given
    // place: the store's "No Category" is not the primary category.
    record.primaryCategoryId = QStringLiteral("gone");
    coms.setRecords({record});
    printed = comPagesPrintedCategories(coms.canvasBodies(500), QStringLiteral("Supplier"));
    EXPECT_FALSE(printed.badge.isValid());
    EXPECT_EQ(printed.block, (QStringList{"Home", "No Category", "Work"}));

    // An uncategorised record has no badge.
    record.categoryIds.clear();
    record.primaryCategoryId = QStringLiteral("gone");
    coms.setRecords({record});
    EXPECT_FALSE(comPagesPrintedCategories(coms.canvasBodies(500), QStringLiteral("Supplier")).badge.isValid());
}

TEST(RecordPrintComPages, TitleDateGroupsAndRules)
{
    WABCardsComPrintController cards;
    cards.setRecords(sample());
    cards.displayTitleButton()->click();
    cards.titleTextField()->setText(QStringLiteral("March calls"));
    cards.displayGroupButton()->click();
    cards.displayLineButton()->click();
    cards.setTicked(kWCMKCallDurationProperty, true);

    const QStringList texts = textsOf(cards.canvasBodies(500));
    const auto day = [](int d) { return longDay(QDate(2026, 3, d)); };
    EXPECT_EQ(texts.count(QStringLiteral("March calls")), 1);
    EXPECT_EQ(texts.first(), QStringLiteral("March calls"));
    // One heading per day, in the owner's order; the second call of the
    // same day gets none.
    EXPECT_EQ(texts.count(day(2)), 1);
    EXPECT_EQ(texts.count(day(4)), 1);
    EXPECT_LT(texts.indexOf(day(2)), texts.indexOf(QStringLiteral("Supplier")));
    EXPECT_LT(texts.indexOf(QStringLiteral("Bank")), texts.indexOf(day(4)));
    EXPECT_TRUE(texts.join(QLatin1Char('\n')).contains(QStringLiteral("|01:02")));
    EXPECT_TRUE(texts.join(QLatin1Char('\n')).contains(QStringLiteral("|25:00")));

    // A rule before every card but the first.
    int rules = 0;
    for (const auto &body : cards.canvasBodies(500))
        for (const auto &column : body->columnsArray())
            for (const auto &line : column->canvasLines())
                if (auto text = std::dynamic_pointer_cast<WEKPrintCanvasTextLine>(line); text && text->drawTopLine())
                    ++rules;
    EXPECT_EQ(rules, 2);
}

TEST(RecordPrintComPages, OnePerPageAgainstContinuous)
{
    WABCardsComPrintController cards;
    const QRectF area(36, 36, 540, 720);
    cards.setRecords(sample());
    auto continuous = cards.createCardsCanvasView(area);
    ASSERT_TRUE(continuous);
    EXPECT_EQ(continuous->pageCount(), 1);

    cards.displayOnePerPageButton()->click();
    EXPECT_FALSE(cards.displayLineButton()->isEnabled());
    auto perRecord = cards.createCardsCanvasView(area);
    ASSERT_TRUE(perRecord);
    EXPECT_EQ(perRecord->pageCount(), 3);
    EXPECT_TRUE(perRecord->isFirstPage());
    EXPECT_FALSE(perRecord->pageAtIndex(1)->isFirstPage());

    cards.setRecords({});
    EXPECT_FALSE(cards.createCardsCanvasView(area));
    cards.displayOnePerPageButton()->click();
    auto empty = cards.createCardsCanvasView(area);
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->pageCount(), 1);
}

TEST(RecordPrintComPages, PageDrawing)
{
    WABCardsComPrintController cards;
    QList<WABComCardRecord> records = sample();
    records[0].comment = QStringLiteral("Asked for a new quote");
    records[0].categoryIds = {QStringLiteral("work")};
    cards.setRecords(records);
    cards.selectAll();
    cards.displayTitleButton()->click();
    cards.titleTextField()->setText(QStringLiteral("Calls"));
    cards.displayLineButton()->click();
    // As the print window does: the page is drawn from the painter's
    // origin, which sits at the margins.
    auto page = cards.createCardsCanvasView(QRectF(0, 0, 540, 720));
    ASSERT_TRUE(page);

    QImage image(612, 792, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.translate(36, 36);
        page->drawPage(painter);
    }
    saveGalleryImage(QStringLiteral("recprint-com-cards"), image);
    // Ink inside the printable area, none in the left and top margins.
    int inkInside = 0, inkMargin = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                (x < 36 || y < 36 ? inkMargin : inkInside) += 1;
    EXPECT_GT(inkInside, 500);
    EXPECT_EQ(inkMargin, 0);
}

// Records are grouped under the day they fall on where the user is: two
// calls an hour apart in UTC, either side of midnight in Paris, get a
// heading each, and a call of the same Paris day gets none. Projects group
// by the day of their end the same way.
TEST(RecordPrintComPages, DateHeadingsFollowTheUsersDay)
{
    const QTimeZone before = WFKCalendar::defaultTimeZone();
    WFKCalendar::setDefaultTimeZone(QTimeZone("Europe/Paris"));
    const auto utc = [](int day, int hour, int minute) {
        return QDateTime(QDate(2026, 3, day), QTime(hour, minute), QTimeZone::utc());
    };
    QList<WABComCardRecord> records = sample();
    records[0].date = utc(2, 22, 30); // 23:30 on 2 March in Paris
    records[1].date = utc(2, 23, 30); // 00:30 on 3 March
    records[2].date = utc(3, 8, 0);   // 09:00 on 3 March
    WABCardsComPrintController cards;
    cards.setRecords(records);
    cards.displayGroupButton()->click();
    const QStringList texts = textsOf(cards.canvasBodies(500));
    const auto day = [](int d) { return longDay(QDate(2026, 3, d)); };
    EXPECT_EQ(texts.count(day(2)), 1);
    EXPECT_EQ(texts.count(day(3)), 1);
    EXPECT_LT(texts.indexOf(QStringLiteral("Supplier")), texts.indexOf(day(3)));
    EXPECT_LT(texts.indexOf(day(3)), texts.indexOf(QStringLiteral("Bank")));

    WABCardsProjectPrintController projects;
    WABProjectCardRecord late, early;
    late.summary = QStringLiteral("Late");
    late.end = utc(2, 23, 30);
    early.summary = QStringLiteral("Early");
    early.end = utc(3, 1, 0);
    projects.setProjects({late, early});
    projects.displayGroupButton()->click();
    const QStringList projectTexts = textsOf(projects.canvasBodies(500));
    EXPECT_EQ(projectTexts.count(day(3)), 1) << projectTexts.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(projectTexts.count(day(2)), 0);
    WFKCalendar::setDefaultTimeZone(before);
}

// A template sets the boxes and the title; only the title field follows its
// box. The separator box keeps its enabled state until the one-per-page box
// itself is clicked.
TEST(RecordPrintComPages, ReloadingATemplateLeavesTheSeparatorBoxAlone)
{
    WABCardsComPrintController cards;
    ASSERT_TRUE(cards.displayLineButton()->isEnabled());
    cards.reloadWidgets({{QStringLiteral("displayOnePerPage"), true},
                         {QStringLiteral("displayTitle"), true},
                         {QStringLiteral("documentTitle"), QStringLiteral("Calls")},
                         {QStringLiteral("fontSize"), 3}});
    EXPECT_TRUE(cards.displayOnePerPageButton()->isChecked());
    EXPECT_TRUE(cards.displayLineButton()->isEnabled());
    EXPECT_TRUE(cards.titleTextField()->isEnabled());
    EXPECT_EQ(cards.titleTextField()->text(), QStringLiteral("Calls"));
    EXPECT_EQ(cards.indexFont(), 0) << "a font size other than 1 is the Regular set";
    cards.reloadWidgets({});
    EXPECT_FALSE(cards.titleTextField()->isEnabled());
    EXPECT_FALSE(cards.displayOnePerPageButton()->isChecked());

    cards.displayOnePerPageButton()->click();
    EXPECT_FALSE(cards.displayLineButton()->isEnabled());
    cards.reloadWidgets({});
    EXPECT_FALSE(cards.displayLineButton()->isEnabled()) << "still as the last click left it";
    cards.displayOnePerPageButton()->click(); // on
    cards.displayOnePerPageButton()->click(); // off
    EXPECT_TRUE(cards.displayLineButton()->isEnabled());
}

// After the labelled rows a card prints the contacts that the contact store
// still finds (the others are left out, the row stays even when none is
// left), then the categories, and the comment last.
TEST(RecordPrintComPages, ContactsCategoriesAndCommentCloseTheCard)
{
    ComPagesCategoryStore store;
    platform::ClassRegistry::registerClass(QStringLiteral("WABCategoryController"), [&store] { return &store; });

    WABCardsComPrintController cards;
    cards.setContactNameResolver([](const QString &id) {
        return id == "p1" ? QStringLiteral("Ann Lee") : id == "p3" ? QStringLiteral("Bob Roy") : QString();
    });
    WABComCardRecord record = call("Supplier", QDate(2026, 3, 2), 60);
    record.comment = QStringLiteral("Call back on Monday");
    record.relatedPeopleUniqueIds = {QStringLiteral("p1"), QStringLiteral("p2"), QStringLiteral("p3")};
    record.categoryIds = {QStringLiteral("work")};
    record.primaryCategoryId = QStringLiteral("work");
    cards.setRecords({record});
    for (const QString &key : {kWCMKRelatedPeopleProperty, kWCMKCategoryProperty, kWCMKCommentProperty})
        cards.setTicked(key, true);

    const auto rowsAfterHeadline = [&cards] {
        QStringList texts = textsOf(cards.canvasBodies(500));
        return texts.mid(texts.indexOf(QStringLiteral("Supplier")) + 1);
    };
    QStringList rows = rowsAfterHeadline();
    ASSERT_GE(rows.size(), 6) << rows.join(QLatin1Char('\n')).toStdString();
    const auto at = [&rows](const QString &start) {
        for (int i = 0; i < rows.size(); ++i)
            if (rows[i].startsWith(start))
                return i;
        return -1;
    };
    const int direction = at(QStringLiteral("Direction|")), contacts = at(QStringLiteral("Contacts|")),
              categories = at(QStringLiteral("Categories")), comment = at(QStringLiteral("Comments|"));
    ASSERT_GE(direction, 0) << rows.join(QLatin1Char('\n')).toStdString();
    ASSERT_GE(contacts, 0) << rows.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(rows[contacts].endsWith(QStringLiteral("|Ann Lee, Bob Roy"))) << rows[contacts].toStdString();
    EXPECT_LT(direction, contacts);
    EXPECT_LT(contacts, categories);
    EXPECT_EQ(rows[categories + 1], QStringLiteral("|Work"));
    EXPECT_EQ(comment, rows.size() - 1) << rows.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(rows[comment].endsWith(QStringLiteral("|Call back on Monday")));

    // None of the contacts found: the row is there, empty.
    record.relatedPeopleUniqueIds = {QStringLiteral("p2")};
    cards.setRecords({record});
    rows = rowsAfterHeadline();
    const int empty = at(QStringLiteral("Contacts|"));
    ASSERT_GE(empty, 0) << rows.join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(rows[empty].contains(QStringLiteral("Ann Lee")));
    EXPECT_TRUE(rows[empty].endsWith(QLatin1Char('|'))) << rows[empty].toStdString();

    // With no contacts at all, no row.
    record.relatedPeopleUniqueIds.clear();
    cards.setRecords({record});
    rows = rowsAfterHeadline();
    EXPECT_EQ(at(QStringLiteral("Contacts|")), -1) << rows.join(QLatin1Char('\n')).toStdString();
}
