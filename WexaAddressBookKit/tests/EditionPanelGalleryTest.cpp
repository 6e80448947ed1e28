// The edition panel drawn on each of its pages, saved to the gallery.

#include "EditionFixture.h"

#include "WABKContactEditionController.h"
#include "WABKEditionLogic.h"
#include "WABKEditionPage.h"
#include "WABKEditionView.h"
#include "platform/testmain/GalleryHelper.h"

#include <QComboBox>
#include <QDialog>
#include <QStackedWidget>

#include <gtest/gtest.h>

namespace {

// How many pixels of a region differ from the colour.
int pixelsOtherThan(const QImage &image, const QRect &region, const QColor &color)
{
    int count = 0;
    for (int y = region.top(); y <= region.bottom(); ++y) {
        for (int x = region.left(); x <= region.right(); ++x)
            count += image.pixelColor(x, y) != color;
    }
    return count;
}

} // namespace

TEST(EditionPanelGallery, EveryPageIsDrawn)
{
    EditionDelegate delegate(EditionDelegate::contactsModule());
    WABKContactEditionController panel;
    panel.setDocumentDelegate(&delegate);
    auto contact = seededEditionContact();
    panel.loadFromContact(*contact);
    WABKEditionView *view = panel.editionView();
    view->show();

    for (int button = 0; button < WABKEditionTabCount; ++button) {
        SCOPED_TRACE(button);
        panel.displayTab(button);
        const QImage image = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const int page = wabkEditionPageOfButton(button);
        EXPECT_TRUE(saveGalleryImage(QStringLiteral("edition-panel-page-%1").arg(page), image));
        // The header's name is written in the band.
        EXPECT_GT(pixelsOtherThan(image, QRect(16, 12, 200, 18), image.pixelColor(300, 20)), 40);
        // The page shows its content: the list editors and the pages present fill it.
        const bool hasContent = page <= 3 || page == 7
                                || (page == 4 && WABKEditionPageRegistry::hasPage(WABKEditionSlot::Chat))
                                || (page == 5 && WABKEditionPageRegistry::hasPage(WABKEditionSlot::Dates))
                                || (page == 6 && WABKEditionPageRegistry::hasPage(WABKEditionSlot::People))
                                || (page == 8 && WABKEditionPageRegistry::hasPage(WABKEditionSlot::Custom));
        if (!hasContent)
            continue;
        const QRect content = panel.editionTabView()->geometry().adjusted(0, 0, 0, -120);
        EXPECT_GT(pixelsOtherThan(image, content, WABKEditionView::groundColor()), 500);
    }
}

TEST(EditionPanelGallery, CategorySheet)
{
    EditionDelegate delegate(EditionDelegate::contactsModule());
    WABKContactEditionController panel;
    panel.setDocumentDelegate(&delegate);
    auto contact = seededEditionContact();
    panel.loadFromContact(*contact);
    panel.editionView()->show();
    panel.categoryActivated(panel.categoryPopUpButton()->count() - 1);
    ASSERT_NE(panel.categoryPanel(), nullptr);
    const QImage image = panel.categoryPanel()->grab().toImage();
    EXPECT_TRUE(saveGalleryImage(QStringLiteral("edition-panel-category-sheet"), image));
    EXPECT_FALSE(image.isNull());
    panel.closeCategoryPanelActivated();
}
