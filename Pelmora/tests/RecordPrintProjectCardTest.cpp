// The rows of a project card: process text, step sections, resource texts
// and which rows may break across pages.

#include "WABCardsProjectPrintController.h"
#include "WABProjectCardContent.h"

#include "WABProjectLabels.h"
#include "WABProjectPrintController.h"
#include "WCMKRecordManager.h"
#include "WCMKSpotlightQueue.h"
#include "WEKPrintCanvasBody.h"
#include "WEKPrintCanvasColumn.h"
#include "WEKPrintCanvasTextLine.h"
#include "WFKCalendar.h"
#include "WFKDateFormatter.h"

#include "platform/objectstore/ManagedObjectContext.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QHash>
#include <QTemporaryDir>
#include <QTimeZone>

namespace {

using Kind = WABProjectCardItem::Kind;

QSet<QString> allProjectKeys()
{
    return {"summary",  "dtstart",  "dtend", "location",       "url",            "status",
            "priority", "completedDate", "percentComplete", "process", "category", "steps",
            "stepsresources", "projectresources", "customfields", "note"};
}

// The text of the first piece of a kind with the label: step rows carry
// some of the project rows' labels too.
QString textOf(const WABProjectCardContent &card, const QString &label, Kind kind = Kind::Row)
{
    for (const auto &item : card.items)
        if (item.kind == kind && item.label == label)
            return item.text;
    return QStringLiteral("<no row>");
}

WABProjectCardRecord project()
{
    WABProjectCardRecord p;
    p.summary = QStringLiteral("Office move");
    p.start = QDateTime(QDate(2026, 4, 1), QTime(9, 0));
    p.url = QStringLiteral("https://example.org/move");
    p.status = 3; // no name
    p.hasProcess = true;
    p.isDefaultProcess = true;
    p.domain = QStringLiteral("Facilities");
    p.steps = {WABProjectCardStep{}, WABProjectCardStep{}, WABProjectCardStep{}};
    p.steps[0].summary = QStringLiteral("Pack");
    p.steps[0].status = 1;
    p.steps[1].description = QStringLiteral("Book the van");
    p.customFields = {{QStringLiteral("Budget"), QStringLiteral("12k")}};
    p.note = QStringLiteral("Keep the keys");
    return p;
}

} // namespace

TEST(RecordPrintProjectCard, ProcessText)
{
    struct Case
    {
        bool isDefault;
        const char *domain;
        int steps;
        const char *expected;
    };
    const Case cases[] = {
        {true, "Facilities", 3, "No Defined Process (Facilities) - 3 steps"},
        {false, "", 1, "Relocation - 1 step"},
        {false, "", 0, "Relocation - No step"},
    };
    for (const Case &c : cases) {
        WABProjectCardRecord p;
        p.processName = QStringLiteral("Relocation");
        p.isDefaultProcess = c.isDefault;
        p.domain = QString::fromLatin1(c.domain);
        p.steps.resize(c.steps);
        EXPECT_EQ(WABProjectProcessText(p), QString::fromLatin1(c.expected));
    }
}

TEST(RecordPrintProjectCard, RowsStepsAndBreaks)
{
    const WABProjectCardContent card = WABProjectCardContentForRecord(project(), allProjectKeys());
    EXPECT_EQ(card.headline, QStringLiteral("Office move"));
    // An empty location and an unnamed status give no row; 0 stars is "None".
    EXPECT_EQ(textOf(card, WABHumanReadableProjectProperty("location")), QStringLiteral("<no row>"));
    EXPECT_EQ(textOf(card, WABHumanReadableProjectProperty("status")), QStringLiteral("<no row>"));
    EXPECT_EQ(textOf(card, WABHumanReadableProjectProperty("url")), QStringLiteral("https://example.org/move"));
    EXPECT_EQ(textOf(card, WABHumanReadableProjectProperty("percentComplete")), QStringLiteral("0 %"));
    EXPECT_EQ(textOf(card, WABHumanReadableProjectProperty("priority")), QStringLiteral("None"));
    EXPECT_EQ(textOf(card, WABHumanReadableProjectProperty("process")),
              QStringLiteral("No Defined Process (Facilities) - 3 steps"));
    // The first step's status is named; its due date is absent.
    EXPECT_EQ(textOf(card, WABHumanReadableProjectProperty("status"), Kind::StepRow), QStringLiteral("In Process"));
    EXPECT_EQ(textOf(card, WABHumanReadableProjectProperty("due"), Kind::StepRow), QStringLiteral("<no row>"));
    EXPECT_EQ(textOf(card, WABHumanReadableProjectProperty("note"), Kind::StepRow), QStringLiteral("Book the van"));

    QStringList headers;
    QSet<QString> cuttable;
    int cuttableRows = 0;
    for (const auto &item : card.items) {
        if (item.kind == Kind::StepHeader)
            headers << item.text;
        if (item.cuttable) {
            cuttable << item.label;
            ++cuttableRows;
        }
    }
    // Only resource rows (five per step and five for the project) and the
    // custom fields with their heading may be cut across pages.
    const QSet<QString> expected = {WABProjectLocalizedString("Contacts"), WABProjectLocalizedString("Tasks"),
                                    WABProjectLocalizedString("Events"),   WABProjectLocalizedString("Comm."),
                                    WABProjectLocalizedString("Files"),    WABHumanReadableProjectProperty("customfields"),
                                    QStringLiteral("Budget")};
    EXPECT_EQ(cuttable, expected);
    EXPECT_EQ(cuttableRows, 3 * 5 + 5 + 2);
    EXPECT_EQ(headers, (QStringList{"Step #1 - Pack", "Step #2 - No Title", "Step #3 - No Title"}));
    EXPECT_EQ(card.items.last().kind, Kind::Comment);

    // Project resources print even when there are none.
    EXPECT_EQ(textOf(card, WABProjectLocalizedString("Files")), QStringLiteral("No files"));
}

TEST(RecordPrintProjectCard, SettingsWriteTheObjectiveOffAndNeverReadIt)
{
    WABCardsProjectPrintController cards;
    // A template that says the objective is on is saved with it off, beside
    // the rows ticked by default.
    QVariantMap saved{{QStringLiteral("hasObjective"), true}, {QStringLiteral("hasEndDate"), true}};
    cards.saveSettings(saved);
    EXPECT_EQ(saved.value(QStringLiteral("hasObjective")), QVariant(false));
    EXPECT_EQ(saved.value(QStringLiteral("hasTitle")), QVariant(true));
    EXPECT_EQ(saved.value(QStringLiteral("hasStartDate")), QVariant(true));
    EXPECT_EQ(saved.value(QStringLiteral("hasEndDate")), QVariant(false));

    // Reloading takes the rows' flags alone.
    cards.reloadWidgets({{QStringLiteral("hasObjective"), true}, {QStringLiteral("hasUrl"), true}});
    EXPECT_EQ(cards.properties(), QStringList{QStringLiteral("url")});
}

TEST(RecordPrintProjectCard, ResourceTextsSeparateOnlyFoundEntries)
{
    EXPECT_EQ(WABProjectEntriesText({QStringLiteral("Pack"), std::nullopt, QStringLiteral("Load")},
                                    QStringLiteral("No tasks")),
              QStringLiteral("Pack, Load"));
    EXPECT_EQ(WABProjectEntriesText({QStringLiteral("Pack"), std::nullopt}, QStringLiteral("No tasks")),
              QStringLiteral("Pack"));
    EXPECT_EQ(WABProjectEntriesText({}, QStringLiteral("No tasks")), QStringLiteral("No tasks"));
    // A contact that is gone, without role, still says so.
    EXPECT_EQ(WABProjectContactsText({{std::nullopt, {}}, {QStringLiteral("Ann Lee"), QStringLiteral("Lead")}}),
              QStringLiteral(" (None), Ann Lee (Lead)"));
    EXPECT_EQ(WABProjectFilesText({QStringLiteral("/home/a/plan.pdf")}), QStringLiteral("plan.pdf"));
    EXPECT_EQ(WABProjectFilesText({}), QStringLiteral("No files"));
}

namespace {

// The texts of a body's lines, columns joined by '|'.
QString bodyText(const WEKPrintCanvasBodyPtr &body)
{
    QStringList columns;
    for (const WEKPrintCanvasColumnPtr &column : body->columnsArray()) {
        QStringList lines;
        for (const WEKPrintCanvasLinePtr &line : column->canvasLines())
            if (auto text = std::dynamic_pointer_cast<WEKPrintCanvasTextLine>(line))
                lines << text->displayString().trimmed();
        columns << lines.join(QLatin1Char('/'));
    }
    return columns.join(QLatin1Char('|'));
}

} // namespace

TEST(RecordPrintProjectCard, LayoutBreaksOnlyResourcesAndCustomFields)
{
    WABCardsProjectPrintController cards;
    WABProjectCardRecord p = project();
    p.categoryIds = {QStringLiteral("work")};
    cards.setProjects({p});
    cards.selectAll();
    QHash<QString, bool> cut;
    for (const WEKPrintCanvasBodyPtr &body : cards.canvasBodies(500)) {
        const QString text = bodyText(body);
        if (!QString(text).remove(QLatin1Char('|')).isEmpty())
            cut.insert(text, body->canBeCut());
    }
    const QString files = WABProjectLocalizedString("Files") + QStringLiteral("||No files");
    ASSERT_TRUE(cut.contains(files)) << QStringList(cut.keys()).join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(cut.value(files));
    EXPECT_TRUE(cut.value(QStringLiteral("Budget||12k")));
    EXPECT_TRUE(cut.value(WABHumanReadableProjectProperty("customfields")));
    for (const QString &whole : {QStringLiteral("Office move"), QStringLiteral("Step #1 - Pack"),
                                 WABHumanReadableProjectProperty("url") + QStringLiteral("||https://example.org/move"),
                                 WABHumanReadableProjectProperty("note") + QStringLiteral("||Keep the keys"),
                                 WABHumanReadableProjectProperty("steps")}) {
        ASSERT_TRUE(cut.contains(whole)) << whole.toStdString();
        EXPECT_FALSE(cut.value(whole)) << whole.toStdString();
    }
    // The step summary is in the oblique face.
    EXPECT_TRUE(WABCardsProjectPrintController::stepSummaryFont(0).italic());
    EXPECT_EQ(WABCardsProjectPrintController::stepSummaryFont(1).pixelSize(), 12);
}

TEST(RecordPrintProjectCard, ProjectWithoutEndDateGetsNoDateHeading)
{
    WABCardsProjectPrintController cards;
    WABProjectCardRecord open, due;
    open.summary = QStringLiteral("Open");
    due.summary = QStringLiteral("Due");
    due.end = QDateTime(QDate(2026, 6, 1), QTime(12, 0));
    cards.setProjects({open, due});
    cards.displayGroupButton()->click();
    QStringList texts;
    for (const WEKPrintCanvasBodyPtr &body : cards.canvasBodies(500))
        if (const QString text = bodyText(body); !text.isEmpty())
            texts << text;
    // The long date style of the shared formatters, as every card kind heads its days.
    const QString heading = WFKDateFormatter::noTimeAndLongDateFormatter()->stringFromDate(
        QDateTime(QDate(2026, 6, 1), QTime(12, 0), WFKCalendar::defaultTimeZone()));
    EXPECT_EQ(texts.count(heading), 1);
    EXPECT_EQ(texts.first(), QStringLiteral("Open"));
    EXPECT_EQ(texts.indexOf(heading) + 1, texts.indexOf(QStringLiteral("Due")));
}

// A stored date is a moment: its row shows the day it is where the user is,
// for the project's dates and a step's due date alike.
TEST(RecordPrintProjectCard, DatesPrintOnTheUsersDay)
{
    struct Case
    {
        const char *zone;
        QDate day;
    };
    // 20:00 UTC on the first of April.
    const QDateTime moment(QDate(2026, 4, 1), QTime(20, 0), QTimeZone::utc());
    const Case cases[] = {{"Pacific/Auckland", QDate(2026, 4, 2)}, {"America/Los_Angeles", QDate(2026, 4, 1)}};
    // The system's zone comes back however the test ends.
    struct ZoneBack
    {
        ~ZoneBack() { WFKCalendar::setDefaultTimeZone(QTimeZone()); }
    } zoneBack;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.zone);
        const QTimeZone zone(c.zone);
        ASSERT_TRUE(zone.isValid());
        WFKCalendar::setDefaultTimeZone(zone);
        WABProjectCardRecord p;
        p.start = moment;
        p.steps = {WABProjectCardStep{}};
        p.steps[0].due = moment;
        const WABProjectCardContent card = WABProjectCardContentForRecord(p, allProjectKeys());
        const QString day =
            WFKDateFormatter::noTimeAndShortDateFormatter()->stringFromDate(QDateTime(c.day, QTime(12, 0), zone));
        EXPECT_EQ(textOf(card, WABHumanReadableProjectProperty("dtstart")), day);
        EXPECT_EQ(textOf(card, WABHumanReadableProjectProperty("due"), Kind::StepRow), day);
    }
}

// The custom fields' heading follows an empty body as high as the blank line
// of the card's labelled rows, which then also comes before the comment; on a
// card without such a row yet that body has no height.
TEST(RecordPrintProjectCard, CustomFieldsFollowABlankAsHighAsTheCardsRows)
{
    struct Case
    {
        const char *what;
        QStringList ticked;
        qreal height;
    };
    const qreal line = WABCardsProjectPrintController::blankLineHeight(WCLKCardsPrintController::fontsFor(0));
    ASSERT_GT(line, 5);
    const Case cases[] = {
        {"after rows", {"summary", "dtstart", "url", "customfields", "note"}, line - 5},
        {"no row before", {"summary", "customfields", "note"}, 0},
    };
    const QString heading = WABHumanReadableProjectProperty("customfields");
    const QString comment = WABHumanReadableProjectProperty("note") + QStringLiteral("||Keep the keys");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        WABCardsProjectPrintController cards;
        cards.setProjects({project()});
        cards.clear();
        for (const QString &key : c.ticked)
            cards.setTicked(key, true);
        const QList<WEKPrintCanvasBodyPtr> bodies = cards.canvasBodies(500);
        QStringList texts;
        for (const WEKPrintCanvasBodyPtr &body : bodies)
            texts << bodyText(body);
        const qsizetype at = texts.indexOf(heading);
        const qsizetype note = texts.indexOf(comment);
        ASSERT_GT(at, 0) << texts.join(QLatin1Char('\n')).toStdString();
        ASSERT_GT(note, at);
        EXPECT_DOUBLE_EQ(bodies[at - 1]->height(), c.height);
        EXPECT_EQ(bodies[note - 1], bodies[at - 1]);
    }
}

// The communications of a project's resources read as the communication
// store shows them: by their summary, so an e-mail without a subject is
// "No Subject" rather than an empty entry.
TEST(RecordPrintProjectCard, CommunicationsReadByTheirSummary)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    WCMKRecordManager::setSharedInstance(
        std::make_unique<WCMKRecordManager>(dir.filePath(QStringLiteral("Communications"))));
    WCMKRecordManager *records = WCMKRecordManager::sharedInstance();
    platform::ManagedObjectContext *context = records->managedObjectContext();
    ASSERT_TRUE(context);
    const auto email = [&](const QString &uniqueId, const QString &subject) {
        platform::ManagedObject *mail = context->insertNewObjectForEntityForName(QStringLiteral("Email"));
        context->assignObjectToPersistentStore(mail, records->primaryStore());
        mail->setValueForKey(uniqueId, QStringLiteral("uniqueId"));
        if (!subject.isEmpty())
            mail->setValueForKey(subject, QStringLiteral("subject"));
    };
    email(QStringLiteral("mail-1"), QStringLiteral("Quote for the van"));
    email(QStringLiteral("mail-2"), {});
    ASSERT_TRUE(context->save());

    const WABProjectResourceResolver resolver = WABProjectResourceResolver::defaults();
    const QHash<QString, QString> found =
        resolver.communicationSummaries({QStringLiteral("mail-1"), QStringLiteral("mail-2"), QStringLiteral("gone")});
    EXPECT_EQ(found.value(QStringLiteral("mail-1")), QStringLiteral("Quote for the van"));
    EXPECT_EQ(found.value(QStringLiteral("mail-2")), QStringLiteral("No Subject"));
    EXPECT_FALSE(found.contains(QStringLiteral("gone")));

    WCMKSpotlightQueue::shared().waitUntilIdle();
    WCMKRecordManager::setSharedInstance(nullptr);
}
