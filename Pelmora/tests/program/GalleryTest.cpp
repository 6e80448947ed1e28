// Pictures of the assembled program for people to look at: the main window
// in each module with a few records, at the size of a common laptop screen,
// saved into <build>/gallery/program/.

#include "ProgramFixture.h"

#include "platform/testmain/GalleryHelper.h"

#include <QFileInfo>

namespace programtest {
namespace {

using ProgramGallery = ProgramFixture;

TEST_F(ProgramGallery, EachModuleWithAFewRecords)
{
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    call(QStringLiteral("resize"), {{QLatin1String("window"), QStringLiteral("WABMainWindow")},
                                    {QLatin1String("width"), 1440},
                                    {QLatin1String("height"), 860}});
    makeSampleRecords({QStringLiteral("Ada"), QStringLiteral("Grace")}, 1);

    for (const QString &module : moduleNames()) {
        chooseModule(module);
        if (!rows().isEmpty())
            selectRow(0);
        sync();
        const QString path = galleryDirectory() + QStringLiteral("/program/main-%1.png").arg(module);
        screenshot(path, QStringLiteral("WABMainWindow"));
        EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();
    }
    dismissWindows();
}

} // namespace
} // namespace programtest
