// The rows of a project card: process text, step sections, resource texts
// and which rows may break across pages.

#include "WABCardsProjectPrintController.h"
#include "WABProjectCardContent.h"

#include "WABProjectLabels.h"
#include "WEKPrintCanvasBody.h"
#include "WEKPrintCanvasColumn.h"
#include "WEKPrintCanvasTextLine.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QHash>
#include <QLocale>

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
    const QString heading = QLocale().toString(QDate(2026, 6, 1), QLocale::LongFormat);
    EXPECT_EQ(texts.count(heading), 1);
    EXPECT_EQ(texts.first(), QStringLiteral("Open"));
    EXPECT_EQ(texts.indexOf(heading) + 1, texts.indexOf(QStringLiteral("Due")));
}
