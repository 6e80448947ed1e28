// The rows of a project card: process text, step sections, resource texts
// and which rows may break across pages.

#include "WABProjectCardContent.h"

#include "WABProjectLabels.h"

#include <gtest/gtest.h>

namespace {

using Kind = WABProjectCardItem::Kind;

QSet<QString> allKeys()
{
    return {"summary",  "dtstart",  "dtend", "location",       "url",            "status",
            "priority", "completedDate", "percentComplete", "process", "category", "steps",
            "stepsresources", "projectresources", "customfields", "note"};
}

QString textOf(const WABProjectCardContent &card, const QString &label)
{
    for (const auto &item : card.items)
        if (item.label == label)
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

TEST(RecordPrintProjectCard, DISABLED_RowsStepsAndBreaks)
{
    const WABProjectCardContent card = WABProjectCardContentForRecord(project(), allKeys());
    EXPECT_EQ(card.headline, QStringLiteral("Office move"));
    // An empty location and an unnamed status give no row; 0 stars is "None".
    EXPECT_EQ(textOf(card, WABHumanReadableProjectProperty("location")), QStringLiteral("<no row>"));
    EXPECT_EQ(textOf(card, WABHumanReadableProjectProperty("status")), QStringLiteral("<no row>"));
    EXPECT_EQ(textOf(card, WABHumanReadableProjectProperty("url")), QStringLiteral("https://example.org/move"));
    EXPECT_EQ(textOf(card, WABHumanReadableProjectProperty("percentComplete")), QStringLiteral("0 %"));
    EXPECT_FALSE(textOf(card, WABHumanReadableProjectProperty("priority")).isEmpty());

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
