#include "WFKImageAdditions.h"
#include "WTKBarsArtwork.h"
#include "WTKDetailRowSupport.h"
#include "WTKFieldArtwork.h"
#include "WTKListArtwork.h"

#include <QImage>
#include <QStringList>

#include <gtest/gtest.h>

// Some pictures are looked up by the same name from controls whose artwork
// comes from different sets (split view and slider, metal pop-up and token
// field, HUD section and section title button). Whichever set registers its
// pictures later must not change what the earlier set's controls already
// drew and measured. Run alone, the sets register here for the first time.
TEST(ToolkitArtwork, PicturesSharedBetweenSetsDoNotDependOnWhichSetCameLast)
{
    const QStringList shared{QStringLiteral("bitogno"),
                             QStringLiteral("triangle"),
                             QStringLiteral("trianglePressed"),
                             QStringLiteral("pulldownArrow.tiff"),
                             QStringLiteral("ExpandedTriangleWhite.tiff"),
                             QStringLiteral("CollapsedTriangleWhite")};
    const auto pictures = [&shared] {
        QList<QImage> images;
        for (const QString &name : shared)
            images.append(WFKImageAdditions::namedImage(name));
        return images;
    };
    // The split view's and the HUD bars' sets first (the bars bring the
    // buttons' set)...
    WTKListArtwork::registerImages();
    WTKBarsArtwork::registerImages();
    const QList<QImage> before = pictures();
    // ...then the text fields' and the detail rows'.
    WTKFieldArtwork::registerImages();
    WTKDetailRows::image(QStringLiteral("pulldown"));
    const QList<QImage> after = pictures();
    for (qsizetype i = 0; i < shared.size(); ++i) {
        EXPECT_FALSE(before[i].isNull()) << qPrintable(shared[i]);
        EXPECT_TRUE(after[i] == before[i])
            << qPrintable(shared[i]) << " was drawn again by another set: " << before[i].width() << "x"
            << before[i].height() << " became " << after[i].width() << "x" << after[i].height();
    }
    // The metal pop-up swaps its triangle for the pressed one: the same size.
    EXPECT_EQ(WFKImageAdditions::namedImage(QStringLiteral("trianglePressed")).size(),
              WFKImageAdditions::namedImage(QStringLiteral("triangle")).size());
}
