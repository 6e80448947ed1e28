#include "WABColumnIdentifiers.h"

#include <gtest/gtest.h>

TEST(ColumnIdentifiers, MapToTheAttributeTheyShow)
{
    const struct {
        const QString &identifier;
        const char *property;
    } cases[] = {
        { TASK_TITLE, "summary" },         { TASK_STARTDATE, "dtstart" },     { TASK_DUEDATE, "due" },
        { TASK_WARNING, "due" },           { TASK_STATUS, "status" },         { TASK_PRIORITY, "priority" },
        { TASK_COMPLETEDDATE, "completedDate" }, { TASK_PERCENTCOMPLETE, "percentComplete" },
        { TASK_LOCATION, "location" },     { TASK_TYPE, "type" },             { TASK_TYPEIMAGE, "type" },
        { TASK_RECURRENCE, "recurrence" }, { TASK_LABEL, "categories" },      { TASK_REMINDER, "alarms" },
        { TASK_ATTACH, "attachments" },    { TASK_PEOPLE, "attendees" },      { TASK_URL, "" },
        { TASK_HASNOTE, "" },              { TASK_BEFOREDUE, "" },            { TASK_DURATION, "" },
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.identifier, c.identifier.toLatin1()) << "an identifier's text is its name";
        // A stored layout hands back its own copy of the text.
        const QString stored = QString::fromLatin1(c.identifier.toLatin1());
        EXPECT_EQ(WABConvertColumnIdentifierToProperty(stored), QString::fromLatin1(c.property))
            << c.identifier.toStdString();
    }
    EXPECT_TRUE(WABConvertColumnIdentifierToProperty(QStringLiteral("task_title")).isEmpty());
    EXPECT_TRUE(WABConvertColumnIdentifierToProperty(QStringLiteral("summary")).isEmpty());
    EXPECT_EQ(PRO_ID, QStringLiteral("-//Norvale //Pelmora 3.0//EN"));
}
