// The pasteboard form of copied events and tasks: one form for both kinds.

#include "WABRecordPasteboard.h"

#include "WBRKEvent.h"
#include "WBRKEventManager.h"
#include "WBRKManagedObjectContext.h"
#include "WBRKTodo.h"
#include "WBRKTodoManager.h"

#include "platform/foundation/PropertyList.h"

#include <QMimeData>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <memory>

namespace {

const QString kPasteboardTestIcs = QStringLiteral("test.ics");
const QString kPasteboardTestCategory = QStringLiteral("test.category");

QVariantList pasteboardTestList(const QMimeData &data, const QString &type)
{
    return platform::PropertyList::read(data.data(type)).toList();
}

struct PasteboardEventKind
{
    using Record = WBRKEvent;
    WBRKEventManager store{QString(), WBRKDayWindows::noExpansion()};
    static constexpr const char *entity = "Event";
    static void date(WBRKEvent *event, const QDateTime &start)
    {
        event->setDtstart(start);
        event->setDtend(start.addSecs(3600));
    }
};

struct PasteboardTaskKind
{
    using Record = WBRKTodo;
    WBRKTodoManager store{QString(), WBRKOccurrenceWindows::none()};
    static constexpr const char *entity = "Todo";
    static void date(WBRKTodo *task, const QDateTime &start) { task->setDue(start); }
};

template<class Kind>
class RecordPasteboardKinds : public ::testing::Test
{
protected:
    using Record = typename Kind::Record;
    Record *add(const QString &summary, const QString &category)
    {
        auto *context = kind.store.managedObjectContext();
        auto *record = context->template insertNewObject<Record>(QString::fromLatin1(Kind::entity));
        context->assignObjectToPersistentStore(record, kind.store.primaryStore());
        record->setSummary(summary);
        Kind::date(record, QDateTime(QDate(2026, 5, 6), QTime(9, 0), QTimeZone::utc()));
        record->setPrimaryCategoryId(category);
        return record;
    }
    Kind kind;
};

using PasteboardKinds = ::testing::Types<PasteboardEventKind, PasteboardTaskKind>;
TYPED_TEST_SUITE(RecordPasteboardKinds, PasteboardKinds);

} // namespace

TYPED_TEST(RecordPasteboardKinds, TextsCalendarsAndPairedCategories)
{
    auto *first = this->add(QStringLiteral("first record"), QStringLiteral("12"));
    auto *second = this->add(QStringLiteral("second record"), QString());
    std::unique_ptr<QMimeData> data(
        WABRecordPasteboard::mimeDataFor(QList{first, second}, kPasteboardTestIcs, kPasteboardTestCategory));

    EXPECT_EQ(data->text(), first->pasteboardRepresentation() + second->pasteboardRepresentation());
    const QVariantList ics = pasteboardTestList(*data, kPasteboardTestIcs);
    ASSERT_EQ(ics.size(), 2);
    EXPECT_TRUE(ics.at(0).toString().contains(QLatin1String("first record")));
    EXPECT_TRUE(ics.at(1).toString().contains(QLatin1String("second record")));
    // The second has no category: an empty entry keeps the pairs in step.
    EXPECT_EQ(pasteboardTestList(*data, kPasteboardTestCategory), (QVariantList{QStringLiteral("12"), QString()}));
}

TYPED_TEST(RecordPasteboardKinds, NoCategoryTypeNoCategoryList)
{
    auto *record = this->add(QStringLiteral("alone"), QStringLiteral("3"));
    std::unique_ptr<QMimeData> data(WABRecordPasteboard::mimeDataFor(QList{record}, kPasteboardTestIcs));
    EXPECT_EQ(pasteboardTestList(*data, kPasteboardTestIcs).size(), 1);
    EXPECT_FALSE(data->hasFormat(kPasteboardTestCategory));
    EXPECT_EQ(data->formats().size(), 2); // the text and the calendars
}

// A record without an iCalendar text gives its text only, and its category
// does not shift the others' pairs.
TEST(RecordPasteboard, EntryWithoutCalendarKeepsThePairsInStep)
{
    std::unique_ptr<QMimeData> data(WABRecordPasteboard::mimeData(
        {{QStringLiteral("a\n"), QStringLiteral("ICS-A"), QStringLiteral("1")},
         {QStringLiteral("b\n"), QString(), QStringLiteral("2")},
         {QStringLiteral("c\n"), QStringLiteral("ICS-C"), QStringLiteral("3")}},
        kPasteboardTestIcs, kPasteboardTestCategory));
    EXPECT_EQ(data->text(), QStringLiteral("a\nb\nc\n"));
    EXPECT_EQ(pasteboardTestList(*data, kPasteboardTestIcs),
              (QVariantList{QStringLiteral("ICS-A"), QStringLiteral("ICS-C")}));
    EXPECT_EQ(pasteboardTestList(*data, kPasteboardTestCategory),
              (QVariantList{QStringLiteral("1"), QStringLiteral("3")}));
}
