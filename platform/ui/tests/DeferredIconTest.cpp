// Icons made on first use, and the style whose standard icons are made so:
// nothing is read before an icon is drawn or measured, it is made once, and
// a copy changed afterwards keeps its change to itself.

#include "platform/ui/DeferredIcon.h"
#include "platform/ui/DeferredIconStyle.h"

#include <QApplication>
#include <QBuffer>
#include <QCommonStyle>
#include <QImage>
#include <QImageReader>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QStyleOption>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

QPixmap filled(Qt::GlobalColor colour)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(colour);
    return pixmap;
}

// A deferred icon of one red pixmap that counts the times it was made.
struct CountedIcon
{
    int made = 0;
    QIcon icon = platform::deferredIcon([this] {
        ++made;
        return QIcon(filled(Qt::red));
    });
};

QRgb centre(const QPixmap &pixmap)
{
    return pixmap.toImage().pixel(pixmap.width() / 2, pixmap.height() / 2);
}

} // namespace

TEST(DeferredIcon, IsMadeOnTheFirstDrawingOrMeasureAndOnceForAllCopies)
{
    using Ask = std::function<void(QIcon &)>;
    const struct
    {
        const char *what;
        Ask ask;
    } firstUses[] = {
        {"pixmap", [](QIcon &icon) { EXPECT_EQ(centre(icon.pixmap(16, 16)), QColor(Qt::red).rgb()); }},
        {"paint", [](QIcon &icon) {
             QPixmap target = filled(Qt::white);
             QPainter painter(&target);
             icon.paint(&painter, target.rect());
             painter.end();
             EXPECT_EQ(centre(target), QColor(Qt::red).rgb());
         }},
        {"actual size", [](QIcon &icon) { EXPECT_EQ(icon.actualSize(QSize(32, 32)), QSize(16, 16)); }},
        {"sizes", [](QIcon &icon) { EXPECT_EQ(icon.availableSizes(), QList<QSize>{QSize(16, 16)}); }},
        {"null", [](QIcon &icon) { EXPECT_FALSE(icon.isNull()); }},
    };
    for (const auto &use : firstUses) {
        SCOPED_TRACE(use.what);
        CountedIcon counted;
        QIcon copy = counted.icon;
        QToolButton button;
        button.setIcon(copy);
        EXPECT_EQ(counted.made, 0);
        use.ask(copy);
        EXPECT_EQ(counted.made, 1);
        // The other copies answer from what was made.
        EXPECT_EQ(centre(counted.icon.pixmap(16, 16)), QColor(Qt::red).rgb());
        EXPECT_EQ(centre(button.icon().pixmap(16, 16)), QColor(Qt::red).rgb());
        EXPECT_EQ(counted.made, 1);
    }

    // What make() answers stands, a null icon included.
    EXPECT_TRUE(platform::deferredIcon([] { return QIcon(); }).isNull());
}

TEST(DeferredIcon, AChangeToACopyStaysWithThatCopy)
{
    for (const bool madeBeforeTheCopy : {false, true}) {
        SCOPED_TRACE(madeBeforeTheCopy ? "made before the copy" : "made by the change");
        CountedIcon counted;
        if (madeBeforeTheCopy)
            counted.icon.pixmap(16, 16);
        QIcon changed = counted.icon;
        changed.addPixmap(filled(Qt::blue), QIcon::Disabled);

        EXPECT_EQ(centre(changed.pixmap(16, 16, QIcon::Disabled)), QColor(Qt::blue).rgb());
        EXPECT_EQ(centre(changed.pixmap(16, 16)), QColor(Qt::red).rgb());
        // The original has no pixmap of its own for the disabled mode: Qt
        // greys the red one.
        EXPECT_NE(centre(counted.icon.pixmap(16, 16, QIcon::Disabled)), QColor(Qt::blue).rgb());
        EXPECT_EQ(counted.made, 1);
    }
}

namespace {

// A base style that counts the standard icons it was asked for and keeps
// the direction of the last request.
class CountingStyle : public QCommonStyle
{
public:
    mutable int asked = 0;
    mutable Qt::LayoutDirection direction = Qt::LeftToRight;
    QIcon standardIcon(StandardPixmap which, const QStyleOption *option, const QWidget *widget) const override
    {
        ++asked;
        if (option)
            direction = option->direction;
        return QCommonStyle::standardIcon(which, option, widget);
    }
};

} // namespace

TEST(DeferredIconStyle, AWindowBuiltWithStandardIconsReadsThemOnlyWhenShown)
{
    auto *base = new CountingStyle;
    platform::DeferredIconStyle style(base);

    QMainWindow window;
    window.setStyle(&style);
    window.menuBar()->addMenu(QStringLiteral("File"));
    auto *field = new QLineEdit;
    field->setStyle(&style);
    field->setLayoutDirection(Qt::RightToLeft);
    field->setClearButtonEnabled(true);
    window.setCentralWidget(field);
    EXPECT_EQ(base->asked, 0);

    // The clear button is drawn once there is text to clear.
    field->setText(QStringLiteral("text"));
    QToolButton *clear = nullptr;
    for (QToolButton *button : field->findChildren<QToolButton *>())
        if (!button->icon().isNull())
            clear = button;
    ASSERT_NE(clear, nullptr);
    EXPECT_GE(base->asked, 1);
    EXPECT_FALSE(clear->icon().pixmap(16, 16).isNull());
    // The icon is the one the widget asked for: its direction went along.
    EXPECT_EQ(base->direction, Qt::RightToLeft);

    // And it still clears.
    clear->click();
    EXPECT_TRUE(field->text().isEmpty());
}

TEST(DeferredIconStyle, PhotosOfEveryFormatStillRead)
{
    platform::DeferredIconStyle style;
    QLineEdit field;
    field.setStyle(&style);
    field.setClearButtonEnabled(true);

    QImage photo(8, 8, QImage::Format_RGB32);
    photo.fill(Qt::green);
    for (const char *format : {"jpeg", "tiff", "png", "bmp"}) {
        SCOPED_TRACE(format);
        if (!QImageReader::supportedImageFormats().contains(format))
            continue;
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(photo.save(&buffer, format));
        const QImage read = QImage::fromData(bytes);
        ASSERT_FALSE(read.isNull());
        EXPECT_EQ(read.size(), photo.size());
    }
}
