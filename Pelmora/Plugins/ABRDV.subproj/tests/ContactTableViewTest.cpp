// The shared contacts table drawn: the loaded snapshot under the default
// columns, the label dot on the icon of a contact with a category.

#include "ContactSharingFixture.h"

#include "WABRDVArtwork.h"
#include "WABRDVContactTable.h"
#include "WABRDVContactTableModel.h"

#include "platform/testmain/GalleryHelper.h"

#include <QHeaderView>
#include <QTableView>

TEST_F(ContactSharingFixture, TheTableShowsTheSnapshotWithItsLabelDots)
{
    ann->setPrimaryCategoryId(QStringLiteral("c1"));
    ASSERT_TRUE(store->save());
    ASSERT_TRUE(connect());
    ASSERT_TRUE(loadOwnerContacts());
    QList<WCKPersonPtr> people = clientSnapshot()->people();
    WABRDVContactTable::sortContacts(people, {}, ownerAtClient()->categoryController().get());
    WABRDVContactTableModel model;
    model.setContacts(people, ownerAtClient()->categoryController());
    ASSERT_EQ(model.rowCount(), 3);
    ASSERT_EQ(model.columnCount(), 5);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Full Name"));
    EXPECT_EQ(model.data(model.index(0, 1)).toString(), QStringLiteral("Abel Ann"));
    const QImage icon = model.data(model.index(0, 0), Qt::DecorationRole).value<QImage>();
    const QColor dot = icon.pixelColor(WABRDVArtwork::labelDotRect().center().toPoint());
    EXPECT_EQ(dot.alpha(), 255) << "Ann's category gives an opaque dot";
    EXPECT_EQ(dot.rgb(), QColor(Qt::red).rgb());
    const QImage plain = model.data(model.index(1, 0), Qt::DecorationRole).value<QImage>();
    EXPECT_NE(plain.pixelColor(WABRDVArtwork::labelDotRect().center().toPoint()).rgb(), QColor(Qt::red).rgb());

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
