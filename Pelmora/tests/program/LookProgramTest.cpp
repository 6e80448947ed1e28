// How the main window looks on the desktops it runs on: it fits a laptop
// screen at twice the scale, and a dark palette makes it dark everywhere.
// Pictures of each module in the light and the dark palette and at twice
// the scale land in <build>/gallery/program/ for people to look at.

#include "ProgramFixture.h"

#include "platform/testmain/GalleryHelper.h"

#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>

namespace programtest {
namespace {

class LookProgram : public ProgramFixture
{
protected:
    QSize resizeMainWindow(int width, int height)
    {
        call(QStringLiteral("resize"), {{QLatin1String("window"), QStringLiteral("WABMainWindow")},
                                        {QLatin1String("width"), width},
                                        {QLatin1String("height"), height}});
        sync();
        for (const QJsonValue &window : windows())
            if (window.toObject().value(QLatin1String("class")).toString() == QLatin1String("WABMainWindow"))
                return rectOf(window.toObject()).size();
        return {};
    }
};

// The share of a picture's pixels that are light (a light background).
double lookLightShare(const QImage &image)
{
    qint64 light = 0;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            light += image.pixelColor(x, y).lightness() > 190;
    const qint64 seen = qint64((image.width() + 1) / 2) * ((image.height() + 1) / 2);
    return seen ? double(light) / double(seen) : 0;
}

// The panes of a window that stay light in a dark palette: each shown
// widget whose picture is mostly light, as "Class name". Buttons (the
// toolbar's metal faces), pictures and the thin split grips are left out.
QStringList lookLightPanes(const QImage &picture, const QJsonArray &widgets)
{
    QStringList light;
    for (const QJsonValue &value : widgets) {
        const QJsonObject widget = value.toObject();
        const QString cls = widget.value(QLatin1String("class")).toString();
        const QRect r = rectOf(widget).intersected(picture.rect());
        if (r.width() < 20 || r.height() < 12 || cls.contains(QLatin1String("Button"))
            || cls == QLatin1String("WTKIdentityImageView") || cls == QLatin1String("QSplitterHandle")
            || cls == QLatin1String("WTKSplitViewHandler") || cls == QLatin1String("WABMainSegmentControl"))
            continue;
        qint64 bright = 0, seen = 0;
        for (int y = r.top(); y <= r.bottom(); y += 2)
            for (int x = r.left(); x <= r.right(); x += 2, ++seen)
                bright += picture.pixelColor(x, y).lightness() > 170;
        if (bright * 10 > seen * 6)
            light << cls + QLatin1Char(' ') + widget.value(QLatin1String("name")).toString();
    }
    light.removeDuplicates();
    return light;
}

// 1440 by 900 at twice the scale is 720 by 450 points: every module lets the
// window be that small.
TEST_F(LookProgram, EachModuleFitsALaptopScreenAtTwiceTheScale)
{
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    for (const QString &module : moduleNames()) {
        SCOPED_TRACE(module.toStdString());
        chooseModule(module);
        const QSize size = resizeMainWindow(720, 450);
        EXPECT_EQ(size, QSize(720, 450));
    }
}

TEST_F(LookProgram, GalleryInTheLightAndTheDarkPaletteAndAtTwiceTheScale)
{
    skipAssistant();
    const struct
    {
        const char *look;
        const char *variable;
        const char *value;
        QSize window;
        int scale;
    } looks[] = {
        {"light", nullptr, nullptr, QSize(1440, 860), 1},
        {"dark", "PELMORA_TEST_PALETTE", "dark", QSize(1440, 860), 1},
        {"2x", "QT_SCALE_FACTOR", "2", QSize(720, 450), 2},
    };
    bool madeRecords = false;
    for (const auto &look : looks) {
        SCOPED_TRACE(look.look);
        if (look.variable)
            setEnvironment(QLatin1String(look.variable), QLatin1String(look.value));
        ASSERT_TRUE(startAndDismissQuestions());
        resizeMainWindow(look.window.width(), look.window.height());
        if (!madeRecords) {
            makeSampleRecords({QStringLiteral("Ada"), QStringLiteral("Grace")}, 1);
            madeRecords = true;
        }
        for (const QString &module : moduleNames()) {
            chooseModule(module);
            if (!rows().isEmpty())
                selectRow(0);
            sync();
            const QString path =
                galleryDirectory() + QStringLiteral("/program/look-%1-%2.png").arg(QLatin1String(look.look), module);
            screenshot(path, QStringLiteral("WABMainWindow"));
            const QImage picture(path);
            ASSERT_FALSE(picture.isNull()) << path.toStdString();
            EXPECT_EQ(picture.size(), look.window * look.scale) << path.toStdString();
            const double light = lookLightShare(picture);
            // Dark everywhere: no pane keeps a light background.
            if (QLatin1String(look.look) == QLatin1String("dark")) {
                EXPECT_LT(light, 0.08) << module.toStdString() << " " << light;
                EXPECT_EQ(lookLightPanes(picture, widgets(QStringLiteral("WABMainWindow"))), QStringList())
                    << module.toStdString();
            }
            else
                EXPECT_GT(light, 0.4) << module.toStdString() << " " << light;
        }
        dismissWindows();
        ASSERT_EQ(quit(), 0);
        if (look.variable)
            setEnvironment(QLatin1String(look.variable), QString());
    }
}

} // namespace
} // namespace programtest
