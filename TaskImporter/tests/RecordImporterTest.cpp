// The key tables of the task, event and project importers on fixture files.

#include "MetadataAttributes.h"
#include "RecordImporter.h"

#include "platform/foundation/PropertyList.h"

#include <QDateTime>
#include <QTimeZone>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using RecordImporter::Kind;

namespace {

QString attr(const char *name)
{
    return QString::fromLatin1(name);
}

TEST(RecordImporter, KeyTablesPerKind)
{
    const QDateTime start(QDate(2026, 12, 14), QTime(9, 0), Qt::UTC);
    const QVariantMap file{{"summary", "Call the bank"},  {"priority", 3},          {"dtstart", start},
                           {"due", start.addDays(1)},      {"completedDate", start}, {"dtend", start.addSecs(3600)},
                           {"percentComplete", 40},        {"status", "In Process"}, {"note", "Ask about fees"},
                           {"attendees", QStringList{"Ann", "bob@example.com"}},     {"unknownKey", "ignored"}};
    struct Case {
        Kind kind;
        QString kindText;
        QStringList present;
        QStringList absent;
    };
    const Case cases[] = {
        {Kind::Task, "NV4Task", {"completed", "percent", "due", "priority", "attendees"},
         {"completedDate", "percentComplete", "dtend", "unknownKey"}},
        {Kind::Event, "NV4Event", {"dtend", "attendees", "status"}, {"priority", "due", "completed", "percent"}},
        {Kind::Project, "NV4Project", {"completedDate", "percentComplete", "dtend", "priority"},
         {"completed", "percent", "attendees", "due"}},
    };
    for (const Case &c : cases) {
        QVariantMap out;
        ASSERT_TRUE(RecordImporter::importDictionary(c.kind, file, &out));
        EXPECT_EQ(out.value(attr(MetadataAttributes::kind)).toString(), c.kindText);
        EXPECT_EQ(out.value(attr(MetadataAttributes::title)).toString(), QStringLiteral("Call the bank"));
        EXPECT_EQ(out.value(attr(MetadataAttributes::displayName)).toString(), QStringLiteral("Call the bank"));
        EXPECT_EQ(out.value(attr(MetadataAttributes::description)).toString(), QStringLiteral("Ask about fees"));
        for (const QString &key : c.present)
            EXPECT_TRUE(out.contains(key)) << c.kindText.toStdString() << " lacks " << key.toStdString();
        for (const QString &key : c.absent)
            EXPECT_FALSE(out.contains(key)) << c.kindText.toStdString() << " has " << key.toStdString();
    }
    QVariantMap task;
    RecordImporter::importDictionary(Kind::Task, file, &task);
    EXPECT_EQ(task.value(QStringLiteral("completed")).toDateTime(), start);
    EXPECT_EQ(task.value(QStringLiteral("percent")).toInt(), 40);
}

TEST(RecordImporter, EmptyMissingAndForeignFiles)
{
    QTemporaryDir dir;
    struct Case {
        const char *what;
        QByteArray content; // empty: no file
        bool ok;
        int attributes;
    };
    const QByteArray emptyDict = platform::PropertyList::write(QVariantMap{}, platform::PlistFormat::Xml);
    const QByteArray array = platform::PropertyList::write(QVariantList{1, 2}, platform::PlistFormat::Binary);
    const QByteArray noSummary =
        platform::PropertyList::write(QVariantMap{{"location", "Paris"}}, platform::PlistFormat::Binary);
    const Case cases[] = {
        {"empty dictionary: the kind only", emptyDict, true, 1},
        {"no summary: no title", noSummary, true, 2},
        {"an array", array, false, 0},
        {"no property list", "just text", false, 0},
        {"an empty file", QByteArray(""), false, 0},
        {"no file", QByteArray(), false, 0},
    };
    int n = 0;
    for (const Case &c : cases) {
        const QString path = dir.filePath(QStringLiteral("f%1.nv4task").arg(++n));
        if (!c.content.isNull()) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.content);
        }
        QVariantMap out;
        EXPECT_EQ(RecordImporter::importFile(Kind::Task, path, &out), c.ok) << c.what;
        EXPECT_EQ(out.size(), c.attributes) << c.what;
        EXPECT_FALSE(out.contains(attr(MetadataAttributes::title))) << c.what;
    }
}

} // namespace
