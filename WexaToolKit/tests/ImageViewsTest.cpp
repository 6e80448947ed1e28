#include "GalleryHelper.h"
#include "ViewTestSupport.h"

#include "WTKButtonCellBase.h"
#include "WTKFilePreview.h"
#include "WTKFilePreviewDelegate.h"
#include "WTKImage.h"
#include "WTKImageView.h"
#include "WTKReflectImageView.h"
#include "WTKSteadyImageView.h"
#include "WTKURLButton.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Paths.h"

#include <QDir>
#include <QFileInfo>
#include <QMimeData>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QImage filledImage(int w, int h, const QColor &colour)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

class Receiver : public QObject
{
    Q_OBJECT
public:
    QObject *sender = nullptr;
    int calls = 0;
public Q_SLOTS:
    void open(QObject *from)
    {
        sender = from;
        ++calls;
    }
};

class DropDelegate : public WTKFilePreviewDelegate
{
public:
    bool allow = true;
    int appended = 0;
    bool canDragFiles(WTKFilePreview *) override { return allow; }
    void appendFilesFromDraggingInfo(WTKFilePreview *, const QMimeData *data) override
    {
        appended += data->urls().size();
    }
};

// Sends a drag enter and, when accepted, the drop; answers whether it was accepted.
bool dropOn(QWidget *target, QMimeData *data)
{
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    return drop.isAccepted();
}

} // namespace

TEST(ImageViews, ReflectionAndSteadyLook)
{
    WTKReflectImageView reflect;
    reflect.setImage(filledImage(56, 56, Qt::red));
    EXPECT_EQ(reflect.image().size(), QSize(56, 19));
    reflect.setImage(QImage());
    EXPECT_TRUE(reflect.image().isNull());

    // A steady view keeps its full colour in a disabled window.
    QWidget parent;
    auto *steady = new WTKSteadyImageView(&parent);
    auto *plain = new WTKImageFrameView(&parent);
    steady->setGeometry(0, 0, 20, 20);
    plain->setGeometry(0, 0, 20, 20);
    steady->setImage(filledImage(20, 20, Qt::blue));
    plain->setImage(filledImage(20, 20, Qt::blue));
    steady->setEnabled(false);
    EXPECT_TRUE(steady->isEnabled());
    parent.setEnabled(false);
    EXPECT_EQ(renderWidget(*steady).pixelColor(10, 10).alpha(), 255);
    EXPECT_LT(renderWidget(*plain).pixelColor(10, 10).alpha(), 200);
}

TEST(ImageViews, PromisedFilesAreNumberedAndStayInside)
{
    QTemporaryDir folder;
    const QString destination = folder.filePath(QStringLiteral("drop"));
    ASSERT_TRUE(QDir().mkpath(destination));
    WTKImageView view;
    view.setImage(filledImage(30, 20, Qt::green));
    view.setImageName(QStringLiteral("Photo"));
    EXPECT_EQ(view.namesOfPromisedFilesDroppedAtDestination(destination), QStringList{QStringLiteral("Photo")});
    EXPECT_EQ(view.namesOfPromisedFilesDroppedAtDestination(destination), QStringList{QStringLiteral("Photo")});
    EXPECT_TRUE(QFileInfo::exists(destination + QStringLiteral("/Photo.jpeg")));
    EXPECT_TRUE(QFileInfo::exists(destination + QStringLiteral("/Photo 1.jpeg")));
    EXPECT_EQ(QImage(destination + QStringLiteral("/Photo 1.jpeg")).size(), QSize(30, 20));

    // A name from a record with a path in it lands inside the folder.
    view.setImageName(QStringLiteral("../../escape"));
    EXPECT_EQ(view.namesOfPromisedFilesDroppedAtDestination(destination).size(), 1);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList());
    EXPECT_EQ(QDir(destination).entryList(QDir::Files).size(), 3);

    // A picture without a name is written and answered as "Picture".
    WTKImageView unnamed;
    unnamed.setImage(filledImage(8, 8, Qt::blue));
    EXPECT_EQ(unnamed.namesOfPromisedFilesDroppedAtDestination(destination), QStringList{QStringLiteral("Picture")});
    EXPECT_TRUE(QFileInfo::exists(destination + QStringLiteral("/Picture.jpeg")));
    EXPECT_EQ(unnamed.imageName(), QStringLiteral("Picture")) << "the name given becomes the picture's";

    // Nothing to write, or nowhere to write it: no names.
    EXPECT_TRUE(view.namesOfPromisedFilesDroppedAtDestination(folder.filePath(QStringLiteral("missing"))).isEmpty());
    WTKImageView empty;
    EXPECT_TRUE(empty.namesOfPromisedFilesDroppedAtDestination(destination).isEmpty());
}

TEST(ImageViews, DraggingOutWritesIntoThePrivateFolder)
{
    WTKImageView view;
    view.resize(100, 100);
    QStringList dragged;
    view.startFileDrag = [&](const QString &path) { dragged << path; };
    QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(50, 50));
    dragTo(&view, QPoint(80, 80));   // no image: no drag
    EXPECT_TRUE(dragged.isEmpty());

    view.setImage(filledImage(40, 40, Qt::red));
    view.setImageName(QStringLiteral("a/../b"));
    QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(50, 50));
    dragTo(&view, QPoint(80, 80));
    ASSERT_EQ(dragged.size(), 1);
    EXPECT_TRUE(QFileInfo::exists(dragged.first()));
    EXPECT_TRUE(dragged.first().endsWith(QStringLiteral(".jpeg")));
    EXPECT_FALSE(QFileInfo(dragged.first()).fileName().contains(QLatin1Char('/')));

    // A picture that cannot be written starts no drag: no path of a file
    // that is not there is offered.
    const QString folder = platform::paths::privateTemporaryFolder();
    ASSERT_FALSE(folder.isEmpty());
    ASSERT_TRUE(QDir(folder).mkpath(QStringLiteral("Blocked.jpeg")));
    view.setImageName(QStringLiteral("Blocked"));
    QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(50, 50));
    dragTo(&view, QPoint(80, 80));
    EXPECT_EQ(dragged.size(), 1);
    QDir(folder).rmdir(QStringLiteral("Blocked.jpeg"));
}

// Both ways a picture leaves the view, the file made at the drag's start
// and the file promised to a folder, give the same JPEG: transparent areas
// white, not black, and a long name still gives a file.
TEST(ImageViews, DraggedOutPicturesAreFlatOnWhiteWhicheverWayTheyLeave)
{
    QImage picture(40, 20, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    {
        QPainter painter(&picture);
        painter.fillRect(0, 0, 20, 20, Qt::blue);
    }
    QTemporaryDir folder;
    WTKImageView view;
    view.resize(100, 100);
    view.setImage(picture);
    QStringList dragged;
    view.startFileDrag = [&](const QString &path) { dragged << path; };

    for (const QString &name : {QStringLiteral("Logo"), QString(300, QLatin1Char('n'))}) {
        view.setImageName(name);
        QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(50, 50));
        dragTo(&view, QPoint(80, 80));
        ASSERT_FALSE(dragged.isEmpty()) << name.size();
        ASSERT_EQ(view.namesOfPromisedFilesDroppedAtDestination(folder.path()), QStringList{name});
        const QStringList promised = QDir(folder.path()).entryList(QDir::Files);
        ASSERT_EQ(promised.size(), 1) << promised.join(QLatin1Char('|')).toStdString();
        for (const QString &path : {dragged.takeLast(), folder.filePath(promised.first())}) {
            const QImage written(path);
            ASSERT_EQ(written.size(), QSize(40, 20)) << path.toStdString();
            EXPECT_TRUE(colorNear(written.pixelColor(30, 10), Qt::white, 8)) << path.toStdString();
            EXPECT_TRUE(colorNear(written.pixelColor(10, 10), Qt::blue, 8)) << path.toStdString();
        }
        QFile::remove(folder.filePath(promised.first()));
    }
}

// The link button sits 10 points in from the bottom left corner until a
// caption takes it under itself, and keeps that place as the view grows.
TEST(ImageViews, LinkButtonStartsAtTheBottomLeft)
{
    WTKImageView view;
    view.resize(300, 150);
    view.show();
    view.setImageAndTitleAndURL(filledImage(300, 150, Qt::gray), QString(), QUrl(QStringLiteral("https://example.org")));
    ASSERT_NE(view.errorURLButton(), nullptr);
    EXPECT_EQ(view.errorURLButton()->geometry(), QRect(10, 118, 175, 22));
    view.resize(300, 200);
    EXPECT_EQ(view.errorURLButton()->geometry(), QRect(10, 168, 175, 22));
    renderWidget(view);   // no caption: nothing moves it
    EXPECT_EQ(view.errorURLButton()->pos(), QPoint(10, 168));

    view.setTitle(QStringLiteral("Not found"));
    renderWidget(view);
    const QFontMetricsF metrics(WTKButtonCellBase::systemFont(11));
    EXPECT_EQ(view.errorURLButton()->pos(),
              WTKImageViewCaptionLayout::compute(view.size(), {metrics.horizontalAdvance(QStringLiteral("Not found")),
                                                               metrics.height()},
                                                 true, 175)
                  .buttonOrigin.toPoint());
}

TEST(ImageViews, ClicksMenusAndNotification)
{
    WTKImageView view;
    view.resize(100, 100);
    QMenu menu;
    int menus = 0;
    view.popUpMenu = [&](QMenu *, const QPoint &) { ++menus; };
    QTest::mouseClick(&view, Qt::RightButton, {}, QPoint(10, 10));
    EXPECT_EQ(menus, 0);   // no menu yet
    view.setMenu(&menu);
    view.setMenu(nullptr);   // ignored
    EXPECT_EQ(view.menu(), &menu);
    const struct {
        Qt::MouseButton button;
        Qt::KeyboardModifiers modifiers;
        bool opens;
    } clicks[] = {
        {Qt::LeftButton, Qt::ControlModifier, true},
        {Qt::LeftButton, Qt::ControlModifier | Qt::ShiftModifier, false},
        {Qt::LeftButton, Qt::ControlModifier | Qt::AltModifier, false},
        {Qt::LeftButton, Qt::NoModifier, false},
        {Qt::RightButton, Qt::NoModifier, true},
    };
    for (const auto &click : clicks) {
        const int before = menus;
        QTest::mouseClick(&view, click.button, click.modifiers, QPoint(10, 10));
        EXPECT_EQ(menus - before, click.opens ? 1 : 0) << int(click.modifiers);
    }

    Receiver receiver;
    view.setTarget(&receiver);
    view.setDoubleAction("open:");
    QTest::mouseDClick(&view, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(receiver.calls, 1);
    EXPECT_EQ(receiver.sender, &view);

    QObject context;
    int notified = 0;
    platform::NotificationCenter::defaultCenter().addObserver(
        &context, QStringLiteral("WTKImageViewChangedNotification"), &view,
        [&](const platform::Notification &) { ++notified; });
    view.setImage(filledImage(10, 10, Qt::red));
    view.setImageAndTitle(filledImage(10, 10, Qt::red), QStringLiteral("Quiet"));
    EXPECT_EQ(notified, 1);

    // A nil URL on a view that never had one makes no button.
    view.setImageAndTitleAndURL(QImage(), QStringLiteral("t"), QUrl());
    EXPECT_EQ(view.errorURLButton(), nullptr);
    view.setImageAndTitleAndURL(QImage(), QStringLiteral("t"), QUrl(QStringLiteral("https://example.org")));
    ASSERT_NE(view.errorURLButton(), nullptr);
    EXPECT_TRUE(view.errorURLButton()->isErrorModeActivated());
    EXPECT_EQ(view.errorURLButton()->text(), QStringLiteral("Click here for more details"));
    EXPECT_EQ(view.errorURLButton()->width(), 175);
    view.setImageAndTitleAndURL(QImage(), QStringLiteral("t"), QUrl());
    EXPECT_TRUE(view.errorURLButton()->isHidden());
}

TEST(ImageViews, CaptionLayouts)
{
    const struct {
        QSizeF view, text;
        bool button;
        double buttonWidth;
        QRectF badge, text_;
    } cases[] = {
        {{200, 150}, {60, 14}, false, 0, {15, 15, 70, 24}, {20, 20, 60, 14}},
        // Wider than the view less 40: cut.
        {{100, 150}, {90, 14}, false, 0, {15, 15, 70, 24}, {20, 20, 60, 14}},
        // With a wider link button the badge takes its width and grows below.
        {{300, 150}, {60, 14}, true, 175, {15, 10, 185, 46}, {20, 20, 175, 14}},
        // A button too wide for the view does not widen it.
        {{200, 150}, {60, 14}, true, 175, {15, 10, 70, 46}, {20, 20, 60, 14}},
    };
    for (const auto &c : cases) {
        const auto layout = WTKImageViewCaptionLayout::compute(c.view, c.text, c.button, c.buttonWidth);
        EXPECT_EQ(layout.badge, c.badge);
        EXPECT_EQ(layout.text, c.text_);
    }
    EXPECT_EQ(WTKImageViewCaptionLayout::compute({300, 150}, {60, 14}, true, 175).buttonOrigin, QPointF(20, 32));

    // File preview: the badge at the bottom left, none when too tall.
    EXPECT_EQ(WTKFilePreviewLayout::captionBadge({200, 100}, {50, 14}), QRectF(15, 61, 60, 24));
    EXPECT_TRUE(WTKFilePreviewLayout::captionBadge({200, 30}, {50, 14}).isEmpty());
    // The drop picture shrinks on the axis that overflows most.
    EXPECT_EQ(WTKFilePreviewLayout::dropImageSize({64, 64}, {200, 200}), QSizeF(64, 64));
    EXPECT_EQ(WTKFilePreviewLayout::dropImageSize({64, 64}, {50, 200}), QSizeF(30, 30));
    EXPECT_EQ(WTKFilePreviewLayout::dropImageSize({64, 64}, {200, 60}), QSizeF(40, 40));
}

TEST(FilePreview, DropsNeedAWillingDelegate)
{
    QTemporaryDir folder;
    const QString picture = folder.filePath(QStringLiteral("p.png"));
    ASSERT_TRUE(filledImage(12, 8, Qt::red).save(picture));
    const QString huge = folder.filePath(QStringLiteral("huge.png"));
    ASSERT_TRUE(filledImage(WTKImage::kMaxDroppedImageSide + 1, 2, Qt::red).save(huge));

    WTKFilePreview preview;
    preview.resize(120, 120);
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(picture)});
    QMimeData text;
    text.setText(QStringLiteral("plain"));

    EXPECT_FALSE(dropOn(&preview, &files));   // no delegate: refused, nothing called
    DropDelegate delegate;
    preview.setDelegate(&delegate);
    delegate.allow = false;
    EXPECT_FALSE(dropOn(&preview, &files));
    delegate.allow = true;
    EXPECT_FALSE(dropOn(&preview, &text));
    // A source that only lets its files be moved is refused.
    QDragEnterEvent moveOnly(QPoint(10, 10), Qt::MoveAction, &files, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&preview, &moveOnly);
    EXPECT_FALSE(moveOnly.isAccepted());
    EXPECT_TRUE(dropOn(&preview, &files));
    EXPECT_EQ(delegate.appended, 1);
    EXPECT_EQ(preview.image().size(), QSize(12, 8));

    // A picture over the size limit is not decoded.
    EXPECT_TRUE(WTKImage::readDroppedImage(huge).isNull());
    EXPECT_TRUE(WTKImage::readDroppedImage(folder.filePath(QStringLiteral("none.png"))).isNull());
}

// Only the main button's double click sends the preview's action.
TEST(FilePreview, OnlyALeftDoubleClickSendsTheAction)
{
    WTKFilePreview preview;
    preview.resize(60, 60);
    Receiver receiver;
    preview.setTarget(&receiver);
    preview.setAction("open:");
    const struct {
        Qt::MouseButton button;
        int calls;
    } clicks[] = {{Qt::RightButton, 0}, {Qt::MiddleButton, 0}, {Qt::LeftButton, 1}};
    for (const auto &click : clicks) {
        receiver.calls = 0;
        QTest::mouseDClick(&preview, click.button, {}, QPoint(20, 20));
        EXPECT_EQ(receiver.calls, click.calls) << int(click.button);
    }
    EXPECT_EQ(receiver.sender, &preview);
}

TEST(ImageViews, Rendering)
{
    WTKImageView view;
    view.resize(180, 120);
    view.setImage(filledImage(180, 120, QColor(90, 160, 90)));
    view.setTitle(QStringLiteral("A caption much too long for this little picture view"));
    const QImage captioned = renderWidget(view);

    // A caption with the link button under it, in the badge.
    WTKImageView linked;
    linked.resize(260, 120);
    linked.setImageAndTitleAndURL(filledImage(260, 120, QColor(90, 120, 170)), QStringLiteral("The picture could not be read"),
                                  QUrl(QStringLiteral("https://example.org/help")));
    renderWidget(linked);   // the first drawing places the button
    const QImage linkedImage = renderWidget(linked);

    WTKFilePreview empty;
    empty.resize(140, 120);
    empty.setTitle(QStringLiteral("report.pdf"));
    const QImage emptyPreview = renderWidget(empty);

    WTKFilePreview disabled;
    disabled.resize(140, 120);
    disabled.setDisabledTitle(QStringLiteral("No attachment"));
    disabled.setEnabled(false);
    const QImage disabledPreview = renderWidget(disabled);
    // A disabled text too long for the room stays on one line, cut at its tail.
    disabled.setDisabledTitle(QStringLiteral("Select a single record to see and add its attached files"));
    const QImage longDisabled = renderWidget(disabled);

    WTKReflectImageView reflect;
    reflect.resize(56, 19);
    reflect.setImage(filledImage(56, 56, QColor(200, 60, 60)));
    const QImage reflection = renderWidget(reflect);

    saveGalleryImage(QStringLiteral("image-views"),
                     galleryRow({captioned, linkedImage, emptyPreview, disabledPreview, reflection}));
    // Caption badge: dark over the green at the top left; caption text white-ish.
    EXPECT_LT(captioned.pixelColor(17, 30).lightness(), 90);
    EXPECT_TRUE(colorNear(captioned.pixelColor(170, 110), QColor(90, 160, 90)));
    // The caption is cut before the right edge (W - 40 + the badge's 25).
    EXPECT_TRUE(colorNear(captioned.pixelColor(170, 25), QColor(90, 160, 90)));
    // Empty preview: the grey drop picture in the middle, the badge at the bottom left.
    EXPECT_TRUE(colorNear(emptyPreview.pixelColor(70, 66), QColor(160, 160, 160), 10));
    EXPECT_GT(emptyPreview.pixelColor(20, 100).alpha(), 100);
    EXPECT_TRUE(isTransparent(emptyPreview.pixelColor(130, 5)));
    // Disabled: grey text around the middle, no drop picture.
    int grey = 0;
    for (int y = 45; y < 75; ++y)
        for (int x = 20; x < 120; ++x)
            grey += disabledPreview.pixelColor(x, y).alpha() > 0;
    EXPECT_GT(grey, 5);
    EXPECT_TRUE(isTransparent(disabledPreview.pixelColor(70, 25)));
    const auto inkRows = [](const QImage &image) {
        int first = -1, last = -1;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y).alpha() > 0) {
                    first = first < 0 ? y : first;
                    last = y;
                    break;
                }
        return std::pair{first, last};
    };
    const auto [shortTop, shortBottom] = inkRows(disabledPreview);
    const auto [longTop, longBottom] = inkRows(longDisabled);
    EXPECT_LT(longBottom - longTop, 2 * (shortBottom - shortTop)) << "one line, as the short text";
    for (int y = 0; y < longDisabled.height(); ++y) {
        EXPECT_TRUE(isTransparent(longDisabled.pixelColor(19, y))) << "inside the left margin, row " << y;
        EXPECT_TRUE(isTransparent(longDisabled.pixelColor(120, y))) << "inside the right margin, row " << y;
    }
    // The reflection fades downward.
    EXPECT_GT(reflection.pixelColor(28, 1).alpha(), reflection.pixelColor(28, 17).alpha());
}

#include "ImageViewsTest.moc"
