// The type column's icons: the label dot is opaque and only there with a colour.

#include "WABRDVArtwork.h"

#include "platform/testmain/GalleryHelper.h"

#include <gtest/gtest.h>

TEST(ContactSharingArtworkTest, TheLabelDotIsOpaqueAndOnlyThereWithAColour)
{
    // Low in the dot, below its gloss.
    const QPoint dotCentre = (WABRDVArtwork::labelDotRect().topLeft() + QPointF(4, 7)).toPoint();
    const struct
    {
        const char *name;
        bool company;
        QColor label;
    } cases[] = {
        {"person, red", false, QColor(220, 30, 30)},
        {"company, translucent blue", true, QColor(30, 60, 220, 90)},
    };
    QList<QImage> images;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QImage with = WABRDVArtwork::contactTypeImage(c.company, c.label);
        const QImage without = WABRDVArtwork::contactTypeImage(c.company);
        ASSERT_EQ(with.size(), QSize(16, 16));
        const QColor dot = with.pixelColor(dotCentre);
        EXPECT_EQ(dot.alpha(), 255);
        EXPECT_EQ(dot.rgb(), QColor(c.label.red(), c.label.green(), c.label.blue()).rgb());
        EXPECT_NE(without.pixelColor(dotCentre), dot) << "no colour, no dot";
        images << with.scaled(64, 64) << without.scaled(64, 64);
    }
    EXPECT_TRUE(saveGalleryImage(QStringLiteral("contactsharing-label-dots"), galleryRow(images)));
}
