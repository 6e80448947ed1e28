#include "platform/ui/ApplicationIcon.h"

#include "platform/testmain/TestPaths.h"

#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Every PNG rendered into the icon folder (and installed into the icon
// theme) is one the windows' icon holds, at its own size, and the other way
// round: a size rendered but left out of the resource, or listed but never
// rendered, shows.
TEST(ApplicationIcon, HoldsEveryRenderedSizeAtItsSize)
{
    const QDir folder(testsupport::sourcePath(QStringLiteral("platform/ui/icons")));
    QList<int> rendered;
    for (const QString &file : folder.entryList({QStringLiteral("*.png")}, QDir::Files)) {
        const int size = QFileInfo(file).completeBaseName().toInt();
        rendered.append(size);
        const QImage image(folder.filePath(file));
        EXPECT_EQ(image.size(), QSize(size, size)) << file.toStdString();
    }
    std::sort(rendered.begin(), rendered.end());
    EXPECT_EQ(rendered, platform::applicationIconSizes());
    EXPECT_TRUE(folder.exists(QStringLiteral("com.norvale.Pelmora.svg")));

    const QIcon icon = platform::applicationIcon();
    for (const int size : platform::applicationIconSizes()) {
        const QImage image = icon.pixmap(QSize(size, size)).toImage();
        ASSERT_EQ(image.size(), QSize(size, size)) << size;
        // Drawn, not empty: the tile's middle is opaque.
        EXPECT_EQ(qAlpha(image.pixel(size / 2, size / 2)), 255) << size;
    }
}

} // namespace
