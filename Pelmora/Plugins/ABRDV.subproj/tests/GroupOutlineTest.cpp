// The outline of a peer's book: its sections, category counts, the group
// tree, row heights, the marks of the selected contacts, and how it looks.

#include "ContactSharingFixture.h"

#include "WABRDVGroupOutline.h"

#include "WCKGlobals.h"
#include "WFKColorAdditions.h"

#include "platform/testmain/GalleryHelper.h"

#include <QHeaderView>
#include <QTreeView>

namespace {

// The outline's rows, each with its count in brackets when it has one.
QStringList outlineRows(const QStandardItemModel &model)
{
    QStringList rows;
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex index = model.index(row, 0);
        QString text = index.data().toString();
        if (index.data(WABRDVGroupOutline::CountRole).isValid())
            text += QStringLiteral(" (%1)").arg(index.data(WABRDVGroupOutline::CountRole).toInt());
        rows << text;
    }
    return rows;
}

} // namespace

TEST_F(ContactSharingFixture, TheOutlineShowsSectionsCategoriesAndGroups)
{
    ann->setPrimaryCategoryId(QStringLiteral("c1"));
    ASSERT_TRUE(store->save());
    ASSERT_TRUE(connect());
    ASSERT_TRUE(loadOwnerContacts());
    const auto snapshot = clientSnapshot();
    const auto categories = ownerAtClient()->categoryController();
    QStandardItemModel model;
    WABRDVGroupOutline::fill(model, snapshot, categories.get());
    EXPECT_EQ(outlineRows(model), (QStringList{QStringLiteral("CONTACTS"), QStringLiteral("All Contacts (3)"), QStringLiteral("SHARED CATEGORIES"),
                        QStringLiteral("No Category (2)"), QStringLiteral("Friends (1)"), QStringLiteral("SHARED GROUPS"),
                        QStringLiteral("A (3)")}));
    // Headers cannot be selected; their rows are taller below the first.
    EXPECT_FALSE(model.index(0, 0).flags() & Qt::ItemIsSelectable);
    EXPECT_TRUE(model.index(1, 0).flags() & Qt::ItemIsSelectable);
    WABRDVGroupOutline::Delegate delegate;
    QStyleOptionViewItem option;
    EXPECT_EQ(delegate.sizeHint(option, model.index(0, 0)).height(), 19);
    EXPECT_EQ(delegate.sizeHint(option, model.index(1, 0)).height(), 19);
    EXPECT_EQ(delegate.sizeHint(option, model.index(2, 0)).height(), 24);
    EXPECT_EQ(delegate.sizeHint(option, model.index(5, 0)).height(), 24);
    // The category's contacts, and the marks of a selection (Ann: her category and A).
    const QList<WCKPersonPtr> friends = WABRDVGroupOutline::contactsOf(model.index(4, 0), snapshot, categories.get());
    ASSERT_EQ(friends.size(), 1);
    EXPECT_EQ(friends.first()->uniqueId(), ann->uniqueId());
    WABRDVGroupOutline::markEntriesHolding(model, {clientPerson(ann)}, snapshot, categories.get());
    EXPECT_FALSE(model.index(3, 0).data(WABRDVGroupOutline::MarkedRole).toBool());
    EXPECT_TRUE(model.index(4, 0).data(WABRDVGroupOutline::MarkedRole).toBool());
    EXPECT_TRUE(model.index(6, 0).data(WABRDVGroupOutline::MarkedRole).toBool());

    // Each row is drawn as the program's group outlines draw theirs: headers
    // top-aligned (less on the first row) in bold in the group colour on the
    // group pattern; entries in black, marked ones on a rounded yellow ground.
    model.setData(model.index(6, 0), QStringLiteral("ann"), WABRDVGroupOutline::SearchRole);
    const struct
    {
        int row;
        bool header;
        double delta;
        bool marked;
        bool magnifier;
    } looks[] = {{0, true, 5, false, false}, {2, true, 10, false, false}, {3, false, 0, false, false},
                 {4, false, 0, true, false}, {6, false, 0, true, true}};
    for (const auto &look : looks) {
        WTKImageTextCell &cell = delegate.cell();
        WABRDVGroupOutline::Delegate::willDisplayCell(cell, model.index(look.row, 0));
        EXPECT_EQ(cell.isTopAligned(), look.header) << look.row;
        EXPECT_EQ(cell.groupPattern(), look.header) << look.row;
        EXPECT_EQ(cell.font().bold(), look.header) << look.row;
        EXPECT_EQ(cell.textColor(), look.header ? WFKColorAdditions::groupTextColor() : QColor(Qt::black)) << look.row;
        if (look.header)
            EXPECT_EQ(cell.deltaTopAlignment(), look.delta) << look.row;
        EXPECT_EQ(cell.drawBezierBackground(), look.marked) << look.row;
        EXPECT_EQ(cell.selectedBgColor(), look.marked ? QColor(Qt::yellow) : QColor()) << look.row;
        EXPECT_EQ(cell.showActionCell(), look.magnifier) << look.row;
    }

    QTreeView view;
    view.setModel(&model);
    view.setItemDelegate(&delegate);
    view.header()->hide();
    view.setRootIsDecorated(false);
    view.resize(220, 200);
    view.setCurrentIndex(model.index(1, 0));
    // "A" holds a search: its magnifier shows.
    model.setData(model.index(6, 0), QStringLiteral("ann"), WABRDVGroupOutline::SearchRole);
    view.show();
    const QImage image = galleryGrab(view);
    EXPECT_TRUE(saveGalleryImage(QStringLiteral("contactsharing-outline"), image));
    // The marked "A" row is drawn on yellow.
    const QRect aRow = view.visualRect(model.index(6, 0));
    const QColor marked = image.pixelColor(aRow.left() + 2 + view.viewport()->x(), aRow.center().y() + view.viewport()->y());
    EXPECT_GT(marked.red(), 230);
    EXPECT_GT(marked.green(), 200);
    EXPECT_LT(marked.blue(), 160);
    // The friends' entry carries the category's red label dot on its icon
    // (9 by 9 at the lower right of the 16-point icon drawn 4 points in).
    const QRect friendsRow = view.visualRect(model.index(4, 0));
    const QColor dot = image.pixelColor(friendsRow.left() + 4 + 11 + view.viewport()->x(),
        friendsRow.center().y() - 8 + 14 + view.viewport()->y());
    EXPECT_GT(dot.red() - dot.green(), 100) << dot.name().toStdString();
    // Every entry but a header has an icon and names itself in its tooltip.
    EXPECT_TRUE(WABRDVGroupOutline::entryImage(model.index(0, 0)).isNull());
    for (int row : {1, 3, 4, 6}) {
        EXPECT_FALSE(WABRDVGroupOutline::entryImage(model.index(row, 0)).isNull()) << row;
        EXPECT_EQ(model.index(row, 0).data(Qt::ToolTipRole).toString(), model.index(row, 0).data().toString());
    }
    // "No Category" keeps the plain picture; a category's gets its dot, not opaque.
    EXPECT_EQ(WABRDVGroupOutline::entryImage(model.index(3, 0)), WABRDVGroupOutline::entryImage(model.index(1, 0)));
    const QColor labelled = WABRDVGroupOutline::entryImage(model.index(4, 0)).pixelColor(11, 14);
    EXPECT_NE(WABRDVGroupOutline::entryImage(model.index(4, 0)), WABRDVGroupOutline::entryImage(model.index(1, 0)));
    EXPECT_GT(labelled.red(), labelled.green() + 100) << labelled.name().toStdString();
}

// "No Category" stays an entry of the outline when every shared contact has
// a category: it then counts none.
TEST_F(ContactSharingFixture, TheOutlineListsNoCategoryWhenEveryContactHasOne)
{
    for (const WCKPersonPtr &person : {ann, ben, cid})
        person->setPrimaryCategoryId(QStringLiteral("c1"));
    ASSERT_TRUE(store->save());
    ASSERT_TRUE(connect());
    ASSERT_TRUE(loadOwnerContacts());
    QStandardItemModel model;
    WABRDVGroupOutline::fill(model, clientSnapshot(), ownerAtClient()->categoryController().get());
    EXPECT_EQ(outlineRows(model), (QStringList{QStringLiteral("CONTACTS"), QStringLiteral("All Contacts (3)"),
                                      QStringLiteral("SHARED CATEGORIES"), QStringLiteral("No Category (0)"),
                                      QStringLiteral("Friends (3)"), QStringLiteral("SHARED GROUPS"), QStringLiteral("A (3)")}));
    // Beside its name an entry shows its number only when it has contacts,
    // and only while the program shows counts.
    const struct
    {
        int row;
        bool showItems;
        QString shown;
    } cases[] = {{3, true, QString()}, {4, true, QStringLiteral("3")}, {4, false, QString()}, {1, true, QStringLiteral("3")},
                 {0, true, QString()}};
    for (const auto &c : cases)
        EXPECT_EQ(WABRDVGroupOutline::countText(model.index(c.row, 0), c.showItems), c.shown) << c.row << " " << c.showItems;
}

// The category entries are ordered as categories compare: "No Category"
// first, then by name whatever its case (not capitals before small letters).
TEST_F(ContactSharingFixture, TheOutlineOrdersCategoriesByNameWhateverTheirCase)
{
    ASSERT_TRUE(connect());
    ASSERT_TRUE(loadOwnerContacts());
    const auto snapshot = clientSnapshot();
    const QStringList ids{QStringLiteral("k1"), QStringLiteral("k2"), QStringLiteral("k3")};
    const QStringList names{QStringLiteral("zebra"), QStringLiteral("apple"), QStringLiteral("Mango")};
    WABRDVCategoryController::Dictionary dictionary;
    for (int i = 0; i < ids.size(); ++i)
        dictionary.insert(ids[i], std::make_shared<WABCategoryShared>(ids[i], names[i], Qt::blue));
    WABRDVCategoryController categories;
    categories.resetArrayControllerWithDictionary(dictionary);
    const QList<WCKPersonPtr> people = snapshot->people();
    ASSERT_EQ(people.size(), 3);
    for (int i = 0; i < people.size(); ++i)
        people[i]->setPrimaryCategoryId(ids[i]);
    QStandardItemModel model;
    WABRDVGroupOutline::fill(model, snapshot, &categories);
    const QStringList rows = outlineRows(model);
    ASSERT_GE(rows.size(), 7);
    EXPECT_EQ(rows.mid(2, 5), (QStringList{QStringLiteral("SHARED CATEGORIES"), QStringLiteral("No Category (0)"),
                                  QStringLiteral("apple (1)"), QStringLiteral("Mango (1)"), QStringLiteral("zebra (1)")}));
}

// The "No Category" entry holds the contacts marked "0" and those without
// any category, in the snapshot's order; what an entry holds is worked out
// each time it is asked, so it follows the contacts as they change.
TEST_F(ContactSharingFixture, TheNoCategoryEntryHoldsContactsMarkedNoneOrWithoutCategory)
{
    ASSERT_TRUE(connect());
    ASSERT_TRUE(loadOwnerContacts());
    const auto snapshot = clientSnapshot();
    WABRDVCategoryController categories;
    categories.resetArrayControllerWithDictionary(
        {{QStringLiteral("k1"), std::make_shared<WABCategoryShared>(QStringLiteral("k1"), QStringLiteral("Work"), Qt::blue)}});
    const QList<WCKPersonPtr> people = snapshot->people();
    ASSERT_EQ(people.size(), 3);
    people[0]->setPrimaryCategoryId(QStringLiteral("k1"));
    people[1]->setPrimaryCategoryId(QStringLiteral("0"));
    ASSERT_TRUE(people[2]->primaryCategoryId().isEmpty());
    QStandardItemModel model;
    WABRDVGroupOutline::fill(model, snapshot, &categories);
    ASSERT_EQ(outlineRows(model).mid(3, 2), (QStringList{QStringLiteral("No Category (2)"), QStringLiteral("Work (1)")}));
    auto idsOf = [&](int row) {
        QStringList ids;
        for (const WCKPersonPtr &person : WABRDVGroupOutline::contactsOf(model.index(row, 0), snapshot, &categories))
            ids << person->uniqueId();
        return ids;
    };
    EXPECT_EQ(idsOf(3), (QStringList{people[1]->uniqueId(), people[2]->uniqueId()}));
    EXPECT_EQ(idsOf(4), QStringList{people[0]->uniqueId()});
    people[0]->setValueForProperty(QVariant(), kWCKLabelProperty);
    EXPECT_EQ(idsOf(3), (QStringList{people[0]->uniqueId(), people[1]->uniqueId(), people[2]->uniqueId()}));
    EXPECT_TRUE(idsOf(4).isEmpty());
}
