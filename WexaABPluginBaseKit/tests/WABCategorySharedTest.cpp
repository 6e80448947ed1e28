#include "WABCategoryShared.h"

#include "WTKImage.h"

#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

WABCategorySharedPtr record(const QString &id, const QString &name, const QColor &color = Qt::black)
{
    auto made = std::make_shared<WABCategoryShared>();
    made->setUniqueId(id);
    made->setName(name);
    made->setColor(color);
    return made;
}

WABCategorySharedPtr roundTrip(const WABCategoryShared &original)
{
    const QByteArray data = platform::KeyedArchiver::archivedDataWithRootObject(&original);
    EXPECT_FALSE(data.isEmpty());
    QString error;
    const QVariant root = platform::KeyedUnarchiver::unarchiveObjectWithData(
        data, WABCategoryShared::registerArchiveClasses(), &error);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    return std::dynamic_pointer_cast<WABCategoryShared>(root.value<platform::CodingPtr>());
}

} // namespace

TEST(WABCategorySharedTest, ANewRecordIsBlackWithItsOwnIdAndReadsAsNoCategory)
{
    WABCategoryShared first, second;
    EXPECT_EQ(first.color(), QColor(Qt::black));
    EXPECT_EQ(first.uniqueId().size(), 36);
    EXPECT_NE(first.uniqueId(), second.uniqueId());
    EXPECT_EQ(first.name(), QStringLiteral("No Category"));
    // Only the id "0" makes a record sort first and show the empty box.
    const WABCategorySharedPtr apple = record(QStringLiteral("7"), QStringLiteral("apple"));
    EXPECT_GT(first.compare(*apple), 0); // "No Category" by name, after "apple"
    first.setUniqueId(QStringLiteral("0"));
    EXPECT_LT(first.compare(*apple), 0);
    EXPECT_NE(first.image(), apple->image());
}

TEST(WABCategorySharedTest, SortsNoCategoryFirstThenNamesWithoutCase)
{
    QList<WABCategorySharedPtr> list{ record("3", "cherry"), record("1", "Banana"), record("0", QString()),
                                      record("2", "apple") };
    std::sort(list.begin(), list.end(), [](const auto &a, const auto &b) { return a->compare(*b) < 0; });
    QStringList names;
    for (const auto &entry : list)
        names << entry->name();
    EXPECT_EQ(names, (QStringList{ "No Category", "apple", "Banana", "cherry" }));
    EXPECT_EQ(record("0", "x")->compare(*record("0", "y")), 0);
}

TEST(WABCategorySharedTest, OneImagePerColour)
{
    const QImage red = record("1", "a", Qt::red)->image();
    EXPECT_EQ(red.cacheKey(), record("2", "b", Qt::red)->image().cacheKey());
    EXPECT_NE(red.cacheKey(), record("3", "c", Qt::blue)->image().cacheKey());
    EXPECT_FALSE(red.isNull());
}

// A record without a colour shows the light grey disc and a black one the
// black disc, whichever of the two was drawn first.
TEST(WABCategorySharedTest, NoColourAndBlackKeepTheirOwnImages)
{
    const QImage grey = WTKImage::largeImageWithColor(QColor());
    const QImage ink = WTKImage::largeImageWithColor(Qt::black);
    ASSERT_NE(grey, ink);
    for (const bool blackFirst : {true, false}) {
        SCOPED_TRACE(blackFirst ? "black first" : "no colour first");
        const WABCategorySharedPtr black = record(QStringLiteral("b"), QStringLiteral("ink"), Qt::black);
        const WABCategorySharedPtr none = record(QStringLiteral("n"), QStringLiteral("bare"), QColor());
        const QImage first = blackFirst ? black->image() : none->image();
        const QImage second = blackFirst ? none->image() : black->image();
        const QImage blackImage = blackFirst ? first : second;
        const QImage noneImage = blackFirst ? second : first;
        EXPECT_NE(blackImage.cacheKey(), noneImage.cacheKey());
        EXPECT_EQ(blackImage, ink);
        EXPECT_EQ(noneImage, grey);
    }
}

TEST(WABCategorySharedTest, ArchivesKeepEveryFieldNilIncluded)
{
    const WABCategorySharedPtr full = record(QStringLiteral("42"), QStringLiteral("Golf"), QColor::fromRgbF(1, 0.5f, 0));
    full->setRepresentedObject(QStringLiteral("peer entry"));
    WABCategoryShared bare;
    bare.setUniqueId(QString());
    bare.setColor(QColor());

    for (bool sequential : { false, true }) {
        SCOPED_TRACE(sequential ? "in order" : "by key");
        full->setArchivesSequentially(sequential);
        const WABCategorySharedPtr back = roundTrip(*full);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->name(), QStringLiteral("Golf"));
        EXPECT_EQ(back->uniqueId(), QStringLiteral("42"));
        EXPECT_EQ(back->color().rgb(), full->color().rgb());
        EXPECT_EQ(back->representedObject(), QStringLiteral("peer entry"));

        bare.setArchivesSequentially(sequential);
        const WABCategorySharedPtr empty = roundTrip(bare);
        ASSERT_TRUE(empty);
        EXPECT_TRUE(empty->storedName().isNull());
        EXPECT_TRUE(empty->uniqueId().isNull());
        EXPECT_FALSE(empty->color().isValid());
        EXPECT_TRUE(empty->representedObject().isNull());
    }
}
