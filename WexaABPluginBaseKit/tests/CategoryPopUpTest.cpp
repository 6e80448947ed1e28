// The category pop-up of records' cards: which items are ticked and which
// one is selected, whatever store the categories come from.

#include "WABCategoryPopUp.h"

#include "WTKDetailsPopUpButton.h"

#include <QAction>
#include <QMenu>

#include <gtest/gtest.h>

namespace {

QSet<QString> ids(std::initializer_list<const char *> names)
{
    QSet<QString> set;
    for (const char *name : names)
        set.insert(QString::fromLatin1(name));
    return set;
}

} // namespace

TEST(CategoryPopUp, TheRecordsCategoriesAreTickedOrElseTheFirstItem)
{
    const QStringList menu{QStringLiteral("0"), QStringLiteral("work"), QStringLiteral("home")};
    const struct
    {
        const char *name;
        QSet<QString> held;
        QList<bool> marks;
    } rows[] = {
        {"one of them", ids({"home"}), {false, false, true}},
        {"two of them", ids({"work", "home"}), {false, true, true}},
        {"none listed: the first", ids({"gone"}), {true, false, false}},
        {"no category at all: the first", {}, {true, false, false}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(WABCategoryPopUp::marks(menu, row.held), row.marks);
    }
    EXPECT_TRUE(WABCategoryPopUp::marks({}, ids({"work"})).isEmpty()) << "an empty menu ticks nothing";
}

TEST(CategoryPopUp, FillingSelectsThePrimaryCategoryAndAChoiceGivesItsId)
{
    WTKDetailsPopUpButton popUp(QRect(0, 0, 120, 20));
    QImage red(8, 8, QImage::Format_ARGB32);
    red.fill(Qt::red);
    const QList<WABCategoryPopUp::Item> items{{QStringLiteral("0"), QStringLiteral("No Category"), QImage()},
                                              {QStringLiteral("work"), QStringLiteral("Work"), red},
                                              {QStringLiteral("home"), QStringLiteral("Home"), QImage()}};
    const struct
    {
        const char *name;
        QSet<QString> held;
        QString primary;
        int selected;
    } rows[] = {
        {"the primary one", ids({"work", "home"}), QStringLiteral("home"), 2},
        {"a primary not listed: the first ticked", ids({"work"}), QStringLiteral("gone"), 1},
        {"no primary, nothing held: the first", {}, QString(), 0},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        WABCategoryPopUp::fill(&popUp, items, row.held, row.primary);
        ASSERT_EQ(popUp.menu()->actions().size(), 3) << "a refill replaces the items";
        EXPECT_EQ(popUp.indexOfSelectedItem(), row.selected);
    }
    QAction *work = popUp.menu()->actions().at(1);
    EXPECT_EQ(work->data().toString(), QStringLiteral("work"));
    EXPECT_FALSE(work->icon().isNull()) << "the category's colour";

    QStringList chosen;
    int updates = 0;
    QObject receiver;
    WABCategoryPopUp::connect(&popUp, &receiver, [&](const QString &id) { chosen << id; }, [&] { ++updates; });
    Q_EMIT popUp.itemChosen(2);
    Q_EMIT popUp.itemChosen(7);
    Q_EMIT popUp.menu()->aboutToShow();
    EXPECT_EQ(chosen, QStringList{QStringLiteral("home")}) << "an index past the items is ignored";
    EXPECT_EQ(updates, 1);

    WABCategoryPopUp::fill(&popUp, {}, ids({"work"}), QStringLiteral("work"));
    EXPECT_TRUE(popUp.menu()->actions().isEmpty());
    EXPECT_EQ(popUp.indexOfSelectedItem(), -1);
}
