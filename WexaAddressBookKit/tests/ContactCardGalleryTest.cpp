// The contact card as a user sees it: the Card pane, the Activities pane
// with a filled group, the Maps pane and edit mode.

#include "ContactCardFixture.h"

#include "WABKEditionView.h"

#include "platform/testmain/GalleryHelper.h"

#include <gtest/gtest.h>

#include <QTreeView>

using namespace cardtest;

using abdtest::countNear;

TEST_F(ContactCard, GalleryTheCardOnEachPaneAndInEditMode)
{
    WTKIconWindow *window = card->contactWindow();
    window->resize(420, 560);
    window->show();
    QCoreApplication::processEvents();
    const QImage cardPane = galleryGrab(*window);
    EXPECT_TRUE(saveGalleryImage(QStringLiteral("contact-card-card"), cardPane));
    // The details view shows the contact: dark text in its upper part.
    EXPECT_GT(countNear(cardPane, QRect(60, 30, 300, 60), QColor(0, 0, 0), 90), 50);
    // Every row shows without a host template: the e-mails among them.
    EXPECT_TRUE(card->contactDetailsView()->setRow(platform::kABEmailProperty)->isVisible());

    card->showActivities();
    card->tasksNode()->appendChild(
        WFKNode::treeNodeWithData(QVariantMap{{QStringLiteral("DESCRIPTION"), QStringLiteral("Send the contract")}}));
    card->reloadSpotLightView();
    card->spotLightOutlineView()->expandAll();
    QCoreApplication::processEvents();
    const QImage activities = galleryGrab(*window);
    EXPECT_TRUE(saveGalleryImage(QStringLiteral("contact-card-activities"), activities));
    // The filled group's header band is drawn in its blue-grey.
    const QRect outline(card->spotLightOutlineView()->mapTo(window, QPoint(0, 0)),
                        card->spotLightOutlineView()->size());
    EXPECT_GT(countNear(activities, outline, QColor(132, 142, 157), 20), 200);

    card->displayMapPane();
    QCoreApplication::processEvents();
    EXPECT_TRUE(saveGalleryImage(QStringLiteral("contact-card-maps"), galleryGrab(*window)));
    EXPECT_TRUE(card->contactMapController());

    card->showCardPane();
    edit(false);
    // The resize animation of a shown window: its end, however loaded the machine.
    QWidget *target = card->contactEdition()->editionView();
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->size() == QSize(target->width(), 22 + target->height() + 26); }, 10000));
    const QImage editing = galleryGrab(*window);
    EXPECT_TRUE(saveGalleryImage(QStringLiteral("contact-card-edit"), editing));
    QWidget *editionView = card->contactEdition()->editionView();
    const QRect panel(editionView->mapTo(window, QPoint(0, 0)), editionView->size());
    EXPECT_EQ(window->size(), QSize(editionView->width(), 22 + editionView->height() + 26));
    // The panel's light-grey ground fills most of the window now.
    EXPECT_GT(countNear(editing, panel, WABKEditionView::groundColor(), 4), panel.width() * panel.height() / 4);
    card->saveDocument();
    window->hide();
}
