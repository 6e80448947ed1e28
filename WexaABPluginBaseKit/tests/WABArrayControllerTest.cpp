#include "ProjectStoreFixture.h"
#include "WABArrayController.h"

#include "platform/ui/Alert.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QMimeData>

#include <algorithm>
#include <vector>

using platform::Predicate;
using platform::SortDescriptor;

namespace {

// Answers what it is told to and writes down every call it gets.
class RecordingMainController : public WABArrayMainController
{
public:
    std::optional<QList<platform::PersistentStore *>> stores;
    bool changesRequest = false;
    QStringList calls;
    QList<QStringList> contents;
    QStringList (*namesOf)(const QVariantList &) = nullptr;

    std::optional<QList<platform::PersistentStore *>> affectedStores() const override { return stores; }
    void arrayControllerWillFetch(WABArrayController *, platform::FetchRequest &request, bool merge) override
    {
        calls << QStringLiteral("willFetch merge=%1 stores=%2").arg(merge).arg(request.affectedStores.size());
        if (changesRequest)
            request.predicate = Predicate::predicateWithFormat(QStringLiteral("name BEGINSWITH 'D'"));
    }
    void arrayControllerContentDidChange(WABArrayController *, const QVariantList &content) override
    {
        calls << QStringLiteral("contentDidChange");
        contents << namesOf(content);
    }
    bool tableViewAcceptDrop(QAbstractItemView *, const QMimeData *, int row, DropOperation) override
    {
        return row == 2;
    }
    Qt::DropAction tableViewValidateDrop(QAbstractItemView *, const QMimeData *, int, DropOperation) override
    {
        return Qt::CopyAction;
    }
};

class WABArrayControllerTest : public ProjectStoreFixture
{
protected:
    void SetUp() override
    {
        ProjectStoreFixture::SetUp();
        main.namesOf = &ProjectStoreFixture::names;
        controller.setManagedObjectContext(context.get());
        controller.setEntityName(QStringLiteral("Project"));
        controller.setSortDescriptors({SortDescriptor(QStringLiteral("name"))});
        controller.setMainController(&main);
    }
    void TearDown() override { platform::Alert::setResponder({}); }

    QStringList arranged() const { return names(controller.arrangedObjects()); }

    RecordingMainController main;
    WABProjectArrayController controller;
};

TEST_F(WABArrayControllerTest, ContentHandedInWhileAFetchIsPendingIsDropped)
{
    ASSERT_TRUE(controller.fetch());
    EXPECT_TRUE(controller.shouldBlockSetContent());
    controller.setContent({QVariantMap{{QStringLiteral("name"), QStringLiteral("Stale")}}});
    EXPECT_TRUE(controller.content().isEmpty());
    EXPECT_TRUE(main.calls.isEmpty());

    QCoreApplication::processEvents();
    EXPECT_FALSE(controller.shouldBlockSetContent());
    EXPECT_EQ(arranged(), QStringList({"Alpha", "Beta", "Delta", "Echo", "Gamma"}));
    EXPECT_EQ(main.calls, QStringList({"willFetch merge=0 stores=0", "contentDidChange"}));

    // Open again: content is accepted and announced.
    controller.setContent({});
    EXPECT_TRUE(controller.content().isEmpty());
    EXPECT_EQ(main.contents.size(), 2);
}

TEST_F(WABArrayControllerTest, ImmediateFetchFillsContentAtOnceLimitedToTheAffectedStores)
{
    main.stores = QList<platform::PersistentStore *>{second};
    controller.setFetchPredicate(Predicate(), true);
    ASSERT_TRUE(controller.fetch());
    EXPECT_EQ(arranged(), QStringList({"Beta", "Delta"}));
    EXPECT_EQ(main.calls, QStringList({"willFetch merge=0 stores=1", "contentDidChange"}));
    EXPECT_FALSE(controller.isFetchPending());

    // The flag stays for later fetches, and the plain setter clears it.
    main.stores = QList<platform::PersistentStore *>{first};
    controller.fetch();
    EXPECT_EQ(arranged(), QStringList({"Alpha", "Echo", "Gamma"}));
    controller.setFetchPredicate(Predicate::predicateWithFormat(QStringLiteral("name != 'Echo'")));
    EXPECT_FALSE(controller.shouldFetchImmediatly());
    controller.fetch();
    EXPECT_EQ(arranged(), QStringList({"Alpha", "Echo", "Gamma"}));
    QCoreApplication::processEvents();
    EXPECT_EQ(arranged(), QStringList({"Alpha", "Gamma"}));
}

TEST_F(WABArrayControllerTest, TheMainControllerMayChangeTheRequest)
{
    main.changesRequest = true;
    controller.setFetchPredicate(Predicate(), true);
    controller.fetch();
    EXPECT_EQ(arranged(), QStringList({"Delta"}));
    EXPECT_EQ(main.contents, QList<QStringList>({{"Delta"}}));
}

TEST_F(WABArrayControllerTest, WithoutMainControllerFetchesEveryStoreAndRefusesDrops)
{
    controller.setMainController(nullptr);
    controller.setFetchPredicate(Predicate(), true);
    controller.fetch();
    EXPECT_EQ(arranged().size(), 5);
    EXPECT_TRUE(main.calls.isEmpty());

    QMimeData data;
    EXPECT_FALSE(controller.tableViewAcceptDrop(nullptr, &data, 2, WABArrayMainController::DropOperation::On));
    EXPECT_EQ(controller.tableViewValidateDrop(nullptr, &data, 2, WABArrayMainController::DropOperation::On),
              Qt::IgnoreAction);
    EXPECT_FALSE(controller.tableViewWriteRowsWithIndexes(nullptr, {0}, &data));

    // With one, the calls and answers pass through unchanged; one it does
    // not answer keeps the refusal.
    controller.setMainController(&main);
    EXPECT_TRUE(controller.tableViewAcceptDrop(nullptr, &data, 2, WABArrayMainController::DropOperation::Above));
    EXPECT_FALSE(controller.tableViewAcceptDrop(nullptr, &data, 1, WABArrayMainController::DropOperation::Above));
    EXPECT_EQ(controller.tableViewValidateDrop(nullptr, &data, 0, WABArrayMainController::DropOperation::On),
              Qt::CopyAction);
    EXPECT_FALSE(controller.tableViewWriteRowsWithIndexes(nullptr, {0}, &data));
}

TEST_F(WABArrayControllerTest, ADeferredFetchThatCannotBeAskedForReleasesTheContentBlock)
{
    WABTaskArrayController contextless;
    contextless.setEntityName(QStringLiteral("Project"));
    EXPECT_FALSE(contextless.fetch());
    EXPECT_FALSE(contextless.shouldBlockSetContent());
    const QVariantList content{QVariantMap{{QStringLiteral("name"), QStringLiteral("Kept")}}};
    contextless.setContent(content);
    EXPECT_EQ(contextless.content(), content);
}

TEST_F(WABArrayControllerTest, AFailedImmediateFetchIsShownAndKeepsTheContent)
{
    QStringList shown;
    platform::Alert::setResponder([&shown](const platform::AlertRequest &request) {
        shown << request.messageText;
        return platform::AlertAnswer{0, false};
    });
    controller.setFetchPredicate(Predicate(), true);
    controller.fetch();
    ASSERT_EQ(arranged().size(), 5);
    main.calls.clear();

    controller.setEntityName(QStringLiteral("NoSuchEntity"));
    EXPECT_FALSE(controller.fetch());
    EXPECT_FALSE(controller.shouldBlockSetContent());
    EXPECT_EQ(arranged().size(), 5);
    EXPECT_EQ(main.calls, QStringList({"willFetch merge=0 stores=0"}));
    QCoreApplication::processEvents();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_FALSE(shown.first().isEmpty());
}

} // namespace

// A key with its own order compares the objects with it; the other keys
// are read once per object. The order must be the one comparing every pair
// afresh gives: days within one day equal (the next key decides), titles
// of any case, empty and missing values, ties in their first order.
TEST(WABArrayControllerOrder, KeyOrdersAndValueKeysSortAsPairwiseComparison)
{
    const QDate day(2031, 5, 6);
    struct Row { QVariant due; QVariant title; int rank; };
    const Row rows[] = {
        {QDateTime(day, QTime(9, 0), Qt::UTC), "beta", 1},  {QDateTime(day, QTime(17, 0), Qt::UTC), "Alpha", 2},
        {QVariant(), "alpha", 1},                           {QDateTime(day.addDays(1), QTime(8, 0), Qt::UTC), "", 3},
        {QDateTime(day, QTime(9, 0), Qt::UTC), "Beta", 2},  {QVariant(), QVariant(), 1},
        {QDateTime(day, QTime(23, 59), Qt::UTC), "alpha", 3}, {QDateTime(day.addDays(-1), QTime(9, 0), Qt::UTC), "beta", 1},
    };
    QVariantList objects;
    for (int i = 0; i < int(std::size(rows)); ++i)
        objects << QVariantMap{{"due", rows[i].due}, {"title", rows[i].title}, {"rank", rows[i].rank}, {"id", i}};
    // Due dates by day: a stand-in for the list's approximate date order.
    const auto byDay = [](bool ascending) -> WABArrayController::ObjectComparison {
        return [ascending](const QVariant &a, const QVariant &b) {
            const QDate x = a.toMap().value("due").toDateTime().date(), y = b.toMap().value("due").toDateTime().date();
            const int result = x == y ? 0 : (x < y ? -1 : 1);
            return ascending ? result : -result;
        };
    };
    const QList<QList<SortDescriptor>> keyLists = {
        {SortDescriptor("due"), SortDescriptor("title", true, SortDescriptor::CaseInsensitive)},
        {SortDescriptor("due", false), SortDescriptor("rank", false), SortDescriptor("title")},
        {SortDescriptor("title", true, SortDescriptor::CaseInsensitive), SortDescriptor("due"), SortDescriptor("id", false)},
    };
    WABArrayController controller;
    controller.setKeyOrder(QStringLiteral("due"), byDay);
    controller.setContent(objects);
    for (qsizetype k = 0; k < keyLists.size(); ++k) {
        const QList<SortDescriptor> &descriptors = keyLists[k];
        std::vector<WABArrayController::ObjectComparison> comparisons;
        for (const SortDescriptor &descriptor : descriptors)
            comparisons.push_back(descriptor.key == "due" ? byDay(descriptor.ascending)
                                                          : WABArrayController::ObjectComparison());
        QVariantList expected = objects;
        std::stable_sort(expected.begin(), expected.end(), [&](const QVariant &a, const QVariant &b) {
            for (qsizetype i = 0; i < descriptors.size(); ++i) {
                const int result = comparisons[std::size_t(i)] ? comparisons[std::size_t(i)](a, b)
                                                               : descriptors[i].compareObject(a, b);
                if (result)
                    return result < 0;
            }
            return false;
        });
        controller.setSortDescriptors(descriptors);
        QList<int> ids, expectedIds;
        for (const QVariant &object : controller.arrangedObjects())
            ids << object.toMap().value("id").toInt();
        for (const QVariant &object : std::as_const(expected))
            expectedIds << object.toMap().value("id").toInt();
        EXPECT_EQ(ids, expectedIds) << "key list " << k;
    }
}
