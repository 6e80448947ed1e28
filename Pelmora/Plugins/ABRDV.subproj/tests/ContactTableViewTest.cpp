// The shared contacts table drawn: the loaded snapshot under the default
// columns, the label dot on the icon of a contact with a category.

#include "ContactSharingFixture.h"

#include "WABRDVArtwork.h"
#include "WABHeaderArtwork.h"
#include "WABRDVContactTable.h"
#include "WABRDVContactTableModel.h"

#include "WCKGlobals.h"
#include "WTKSliderCellDelegate.h"
#include "WTKStarSliderCell.h"

#include "platform/addressbook/ABGlobals.h"
#include "platform/testmain/GalleryHelper.h"

#include <QHeaderView>
#include <QTableView>

namespace {

// The client's copy of the owner's share, Ann labelled "Friends", in the
// table's default order.
class ContactSharingTable : public ContactSharingFixture
{
protected:
    QList<WCKPersonPtr> labelledSnapshot()
    {
        ann->setPrimaryCategoryId(QStringLiteral("c1"));
        if (!store->save() || !connect() || !loadOwnerContacts())
            return {};
        QList<WCKPersonPtr> people = clientSnapshot()->people();
        WABRDVContactTable::sortContacts(people, {}, ownerAtClient()->categoryController().get());
        return people;
    }
};

} // namespace

TEST_F(ContactSharingTable, TheTableShowsTheSnapshotWithItsLabelDots)
{
    const QList<WCKPersonPtr> people = labelledSnapshot();
    WABRDVContactTableModel model;
    model.setContacts(people, ownerAtClient()->categoryController());
    ASSERT_EQ(model.rowCount(), 3);
    ASSERT_EQ(model.columnCount(), 5);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Full Name"));
    EXPECT_EQ(model.data(model.index(0, 1)).toString(), QStringLiteral("Abel Ann"));
    const QImage icon = model.data(model.index(0, 0), Qt::DecorationRole).value<QImage>();
    const QColor dot = icon.pixelColor((WABRDVArtwork::labelDotRect().topLeft() + QPointF(4, 7)).toPoint());
    EXPECT_EQ(dot.alpha(), 255) << "Ann's category gives an opaque dot";
    EXPECT_EQ(dot.rgb(), QColor(Qt::red).rgb());
    const QImage plain = model.data(model.index(1, 0), Qt::DecorationRole).value<QImage>();
    EXPECT_NE(plain.pixelColor((WABRDVArtwork::labelDotRect().topLeft() + QPointF(4, 7)).toPoint()).rgb(), QColor(Qt::red).rgb());

    QTableView view;
    view.setModel(&model);
    view.verticalHeader()->hide();
    view.setShowGrid(false);
    view.setAlternatingRowColors(true);
    view.setSelectionBehavior(QAbstractItemView::SelectRows);
    view.horizontalHeader()->resizeSection(0, 24);
    view.resize(560, 140);
    view.selectRow(1);
    view.show();
    EXPECT_TRUE(saveGalleryImage(QStringLiteral("contactsharing-table"), galleryGrab(view)));
}

// The note, category and rating columns: the note mark, the category's
// picture, the stars of the rating; the picture columns' headers.
TEST_F(ContactSharingTable, ThePictureColumnsShowNotesCategoriesAndStars)
{
    ASSERT_TRUE(ann->setValueForProperty(QStringLiteral("Met at the fair"), kABNoteProperty));
    ASSERT_TRUE(ann->setValueForProperty(4, kWCKRatingProperty));
    const QList<WCKPersonPtr> people = labelledSnapshot();
    WABRDVContactTableModel model;
    model.setColumns({kABPersonFlags, QStringLiteral("hasNote"), QStringLiteral("displayName"), QStringLiteral("Category"), kWCKRatingProperty});
    model.setContacts(people, ownerAtClient()->categoryController());
    ASSERT_EQ(model.rowCount(), 3);
    // Ann (row 0) has a note, a category and four stars; Ben none of them.
    EXPECT_FALSE(model.data(model.index(0, 1), Qt::DecorationRole).value<QImage>().isNull());
    EXPECT_FALSE(model.data(model.index(1, 1), Qt::DecorationRole).isValid());
    EXPECT_EQ(model.data(model.index(0, 3)).toString(), QStringLiteral("Friends"));
    EXPECT_FALSE(model.data(model.index(0, 3), Qt::DecorationRole).value<QImage>().isNull());
    EXPECT_NE(model.data(model.index(0, 3), Qt::DecorationRole).value<QImage>(),
        model.data(model.index(1, 3), Qt::DecorationRole).value<QImage>());
    EXPECT_EQ(model.data(model.index(0, 4), Qt::EditRole).toInt(), 4);
    EXPECT_TRUE(model.data(model.index(0, 4)).toString().isEmpty()) << "no number: the stars";
    EXPECT_EQ(model.data(model.index(1, 4), Qt::EditRole).toInt(), 0);
    // The two picture columns show the lists' header pictures, not the cells'.
    const struct
    {
        int column;
        const char *picture;
    } headers[] = {{0, "flagged_header"}, {1, "hasnote_header"}};
    for (const auto &h : headers) {
        SCOPED_TRACE(h.picture);
        EXPECT_TRUE(model.headerData(h.column, Qt::Horizontal).toString().isEmpty());
        EXPECT_EQ(model.headerData(h.column, Qt::Horizontal, Qt::DecorationRole).value<QImage>(),
            WABHeaderArtwork::image(QString::fromLatin1(h.picture), 14));
    }
    EXPECT_EQ(model.headerData(1, Qt::Horizontal, Qt::ToolTipRole).toString(), QStringLiteral("Has Comments"));

    QTableView view;
    view.setModel(&model);
    view.setItemDelegateForColumn(4, new WTKSliderCellDelegate(std::make_unique<WTKStarSliderCell>(), &view));
    view.verticalHeader()->hide();
    view.setShowGrid(false);
    view.horizontalHeader()->resizeSection(0, 24);
    view.horizontalHeader()->resizeSection(1, 20);
    view.horizontalHeader()->resizeSection(4, 94);
    view.resize(460, 120);
    view.show();
    EXPECT_TRUE(saveGalleryImage(QStringLiteral("contactsharing-table-pictures"), galleryGrab(view)));
}

// With text in the category colour, a labelled contact's texts take it,
// but the category column (its picture shows the category) and the
// modification date stay black.
TEST_F(ContactSharingTable, OnlyTheTextColumnsTakeTheCategorysColour)
{
    const QList<WCKPersonPtr> people = labelledSnapshot();
    WABRDVContactTableModel model;
    const QStringList columns{QStringLiteral("displayName"), kABEmailProperty, QStringLiteral("Category"),
        kABModificationDateProperty};
    model.setColumns(columns);
    model.setContacts(people, ownerAtClient()->categoryController());
    ASSERT_EQ(model.data(model.index(0, 0)).toString(), QStringLiteral("Abel Ann"));
    const QString key = QStringLiteral("WABLabelControllerColorText");
    const QVariant saved = testDefaults().objectForKey(key);
    const struct
    {
        bool colorText;
        QList<QColor> colours; // row 0 (Ann, "Friends"), by column
    } cases[] = {
        {true, {Qt::red, Qt::red, Qt::black, Qt::black}},
        {false, {Qt::black, Qt::black, Qt::black, Qt::black}},
    };
    for (const auto &c : cases) {
        testDefaults().setBool(c.colorText, key);
        if (c.colorText) {
            QTableView view;
            view.setModel(&model);
            view.verticalHeader()->hide();
            view.setShowGrid(false);
            view.resize(520, 120);
            view.show();
            EXPECT_TRUE(saveGalleryImage(QStringLiteral("contactsharing-table-text-colours"), galleryGrab(view)));
        }
        for (int column = 0; column < columns.size(); ++column) {
            SCOPED_TRACE((columns[column] + (c.colorText ? QStringLiteral(" coloured") : QStringLiteral(" plain"))).toStdString());
            EXPECT_EQ(model.data(model.index(0, column), Qt::ForegroundRole).value<QColor>().rgb(), c.colours[column].rgb());
            EXPECT_EQ(model.data(model.index(1, column), Qt::ForegroundRole).value<QColor>().rgb(), QColor(Qt::black).rgb())
                << "Ben has no category";
        }
    }
    if (saved.isValid())
        testDefaults().setObject(saved, key);
    else
        testDefaults().removeObjectForKey(key);
}
