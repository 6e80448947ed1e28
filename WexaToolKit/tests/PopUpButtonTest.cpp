#include "WTKMetalPopUpButton.h"
#include "WTKPopUpButton.h"
#include "WTKSquarePopUpButton.h"

#include <QAction>
#include <QMenu>
#include <QPainter>

namespace {

QImage solidSquare(QColor color, int size = 12)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(color);
    return image;
}

QStringList titles(const QMenu &menu)
{
    QStringList list;
    for (const QAction *action : menu.actions())
        list << action->text();
    return list;
}

QImage drawInto(const WTKButtonCellBase &cell, QSize size, const WTKCellDrawContext &context)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    cell.draw(painter, QRectF(QPointF(0, 0), QSizeF(size)), context);
    return image;
}

} // namespace

TEST(PopUpMenu, InsertingMovesTitlesAndClampsTheIndex)
{
    const struct {
        const char *title;
        qsizetype index;
        QStringList expected;
    } cases[] = {
        {"New", 1, {"A", "New", "B", "C"}},
        {"New", -5, {"New", "A", "B", "C"}},
        {"New", 99, {"A", "B", "C", "New"}},
        {"C", 0, {"C", "A", "B"}},
        {"A", 3, {"B", "C", "A"}}, // clamped after the old item went
    };
    for (const auto &c : cases) {
        QMenu menu;
        for (const char *t : {"A", "B", "C"})
            wtkInsertMenuItem(menu, QLatin1String(t), QImage(), menu.actions().size());
        QAction *item = wtkInsertMenuItem(menu, QLatin1String(c.title), solidSquare(Qt::red), c.index);
        EXPECT_EQ(titles(menu), c.expected) << c.title << " at " << c.index;
        EXPECT_FALSE(item->icon().isNull());
    }
}

TEST(PopUpButton, SelectionFollowsMovesAndChoices)
{
    WTKPopUpButton button;
    button.addItemWithTitle(QStringLiteral("Day"), QImage());
    button.addItemWithTitle(QStringLiteral("Week"), QImage());
    button.selectItemWithTitle(QStringLiteral("Week"));
    button.insertItemWithTitle(QStringLiteral("Month"), QImage(), 0);
    EXPECT_EQ(button.titleOfSelectedItem(), QStringLiteral("Week"));
    button.menu()->actions().at(0)->trigger();
    EXPECT_EQ(button.titleOfSelectedItem(), QStringLiteral("Month"));
}

TEST(PopUpButtonCell, PicturePerState)
{
    WTKPopUpButtonCell cell;
    cell.setLocalImage(solidSquare(Qt::red));
    cell.setAlternateLocalImage(solidSquare(Qt::green));
    WTKCellDrawContext active;
    EXPECT_EQ(drawInto(cell, QSize(20, 20), active).pixelColor(10, 5), QColor(Qt::red));
    cell.setHighlighted(true);
    EXPECT_EQ(drawInto(cell, QSize(20, 20), active).pixelColor(10, 5), QColor(Qt::green));
    cell.setHighlighted(false);
    // No disabled picture: nothing while disabled.
    cell.setEnabled(false);
    EXPECT_EQ(drawInto(cell, QSize(20, 20), active).pixelColor(10, 5).alpha(), 0);
    cell.setEnabled(true);
    // An inactive window draws the icon at 60 %.
    WTKCellDrawContext inactive;
    inactive.windowLooksActive = false;
    EXPECT_NEAR(drawInto(cell, QSize(20, 20), inactive).pixelColor(10, 5).alpha(), 153, 2);
    // Without a bezel the cell draws only its icon: nothing outside it.
    EXPECT_EQ(drawInto(cell, QSize(20, 20), active).pixelColor(10, 16).alpha(), 0);
}

TEST(MetalPopUpButton, LockedTitleAndItemTitle)
{
    WTKMetalPopUpButton button;
    EXPECT_EQ(button.height(), 18);
    EXPECT_EQ(button.cell().displayedTitle(), QStringLiteral("Title"));
    button.setTitle(QStringLiteral("Sort"));
    button.addItemWithTitle(QStringLiteral("By Name"), solidSquare(Qt::blue, 20));
    button.addItemWithTitle(QStringLiteral("By Date"), QImage());
    button.setLocalImage(solidSquare(Qt::red, 16));
    button.setLockTitle(true);
    button.selectItemWithTitle(QStringLiteral("By Date"));
    EXPECT_EQ(button.selectedItem(), nullptr);
    button.grab();
    EXPECT_EQ(button.cell().displayedTitle(), QStringLiteral("Sort"));
    EXPECT_EQ(button.cell().displayedIcon().pixelColor(2, 2), QColor(Qt::red));

    button.setLockTitle(false);
    button.selectItemWithTitle(QStringLiteral("By Name"));
    button.grab();
    EXPECT_EQ(button.cell().displayedTitle(), QStringLiteral("By Name"));
    EXPECT_EQ(button.cell().displayedIcon().pixelColor(2, 2), QColor(Qt::blue));
    // The item's own picture at its own size, not shrunk to a menu icon.
    EXPECT_EQ(button.cell().displayedIcon().size(), QSize(20, 20));
}

TEST(MetalPopUpButton, ChoiceFromTheMenuShowsUnlessLocked)
{
    WTKMetalPopUpButton button;
    ASSERT_TRUE(button.pullsDown());
    button.setTitle(QStringLiteral("Sort"));
    button.addItemWithTitle(QStringLiteral("Sort"), QImage());
    button.addItemWithTitle(QStringLiteral("By Name"), solidSquare(Qt::blue, 20));
    button.addItemWithTitle(QStringLiteral("By Date"), QImage());
    QStringList chosen;
    QObject::connect(&button, &WTKPopUpMenuButton::itemActivated, &button,
                     [&](QAction *item) { chosen << button.titleOfSelectedItem() + QLatin1Char('/') + item->text(); });

    button.menu()->actions().at(1)->trigger();
    button.grab();
    EXPECT_EQ(button.cell().displayedTitle(), QStringLiteral("By Name"));
    EXPECT_EQ(button.cell().displayedIcon().pixelColor(2, 2), QColor(Qt::blue));

    button.setLockTitle(true);
    button.menu()->actions().at(2)->trigger();
    button.grab();
    EXPECT_EQ(button.titleOfSelectedItem(), QStringLiteral("By Name"));
    EXPECT_EQ(button.cell().displayedTitle(), QStringLiteral("Sort"));
    // The choice is still announced, and listeners see the selection it made.
    EXPECT_EQ(chosen, (QStringList{QStringLiteral("By Name/By Name"), QStringLiteral("By Name/By Date")}));
}

TEST(MetalPopUpButton, ColoursFollowState)
{
    WTKMetalPopUpButtonCell cell;
    cell.setTitle(QStringLiteral("View"));
    cell.setLockTitle(true);
    WTKCellDrawContext enabled, disabled;
    disabled.controlEnabled = false;
    drawInto(cell, QSize(80, 18), enabled);
    EXPECT_EQ(cell.frontColor(), QColor(Qt::black));
    cell.setRollOver(true);
    const QImage over = drawInto(cell, QSize(80, 18), enabled);
    EXPECT_EQ(cell.frontColor(), QColor(Qt::white));
    EXPECT_GT(over.pixelColor(40, 2).alpha(), 0); // the skin
    cell.setHighlighted(true);
    const QImage off = drawInto(cell, QSize(80, 18), disabled);
    EXPECT_EQ(cell.frontColor().rgb(), qRgb(85, 85, 85)) << "the platform's dark gray, a third of white";
    EXPECT_EQ(cell.backColor().rgb(), qRgb(242, 242, 242));
    EXPECT_EQ(off.pixelColor(40, 2).alpha(), 0); // neither skin when disabled

    EXPECT_EQ(wtkMetalPopUpContentWidth(200, 40.7, wtkMetalPopUpTextInset(false, 0)), 62);
    EXPECT_EQ(wtkMetalPopUpContentWidth(50, 40.7, wtkMetalPopUpTextInset(true, 16)), 50);
}

TEST(SquarePopUpButtonCell, PressedCopyDarkensOpaquePixelsOnce)
{
    QImage icon(4, 1, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    icon.setPixelColor(0, 0, QColor(200, 200, 200));
    WTKSquarePopUpButtonCell cell;
    cell.setLocalImage(icon);
    const QImage pressed = cell.alternateLocalImage();
    EXPECT_NEAR(pressed.pixelColor(0, 0).red(), 100, 2);
    EXPECT_EQ(pressed.pixelColor(0, 0).alpha(), 255);
    EXPECT_EQ(pressed.pixelColor(2, 0).alpha(), 0);
    cell.setLocalImage(icon);
    EXPECT_EQ(cell.alternateLocalImage().cacheKey(), pressed.cacheKey());
}
