// Draws the tab bars, HUD controls, filter bar and callout in each of their
// states, saves the pictures to the gallery folder and checks the pixels
// that show the state.

#include "GalleryHelper.h"

#include "WTKBGButtonCell.h"
#include "WTKFilterSegmentedControl.h"
#include "WTKHUDButton.h"
#include "WTKHUDPopUpButton.h"
#include "WTKHUDSectionButton.h"
#include "WTKNMNavigationBar.h"
#include "WTKPLSButton.h"
#include "WTKPopOverView.h"
#include "WTKTRNavigationBar.h"

#include <QPainter>

namespace {

template<typename Bar>
QImage drawBar(const Bar &bar, bool active = true)
{
    QImage image = galleryCanvas(bar.size());
    QPainter painter(&image);
    bar.draw(painter, active);
    return image;
}

// The dark HUD panel colour, for the HUD controls.
const QColor kPanel(40, 40, 40);

} // namespace

TEST(BarsGallery, TRNavigationBarShowsSelectedPressedAndDisabledButtons)
{
    QList<QImage> sheet;
    for (qint64 mode : {0, 1, 2, 3, 4, 6}) {
        WTKTRNavigationBar bar;
        bar.setMode(mode);
        bar.resize(270, 22);
        for (const char *title : {"General", "Notes", "Links"})
            bar.addButtonWithTitle(QLatin1String(title), QImage());
        const QImage normal = drawBar(bar);
        bar.highlightButtonAtIndex(0);
        const QImage selected = drawBar(bar);
        bar.pressButtonAtIndex(2);
        const QImage pressed = drawBar(bar);
        sheet << normal << selected << pressed;
        // Selecting and pressing change the look of those buttons only.
        const QPoint first(6, 17), last(260, 17), middle(96, 17);
        EXPECT_NE(selected.pixel(first), normal.pixel(first)) << "mode " << mode;
        EXPECT_EQ(selected.pixel(middle), normal.pixel(middle)) << "mode " << mode;
        EXPECT_NE(pressed.pixel(last), selected.pixel(last)) << "mode " << mode;
        if (mode == 0) {
            bar.pressButtonAtIndex(-1);
            bar.setEnabled(false);
            const QImage disabled = drawBar(bar);
            sheet << disabled;
            // Disabled: the selected look is gone.
            EXPECT_EQ(disabled.pixel(first), normal.pixel(first));
        }
    }
    QImage page = galleryCanvas(QSize(4 * 278 + 8, 6 * 30 + 16));
    {
        QPainter painter(&page);
        for (qsizetype i = 0, row = 0, column = 0; i < sheet.size(); ++i) {
            painter.drawImage(8 + column * 278, 8 + row * 30, sheet[i]);
            if (++column == (row == 0 ? 4 : 3)) {
                column = 0;
                ++row;
            }
        }
    }
    EXPECT_TRUE(saveGalleryImage(QStringLiteral("WTKTRNavigationBar"), page));
}

TEST(BarsGallery, NMNavigationBarInActiveAndInactiveWindows)
{
    WTKNMNavigationBar bar;
    bar.resize(320, 23);
    bar.addButtonWithTitle(QStringLiteral("Tasks"), QImage());
    bar.addButtonWithTitle(QStringLiteral("Events"), QImage());
    bar.addButtonWithTitle(QStringLiteral("Communications"), QStringLiteral("Comms."), QImage());
    bar.addButtonWithTitle(QStringLiteral("File Attachments"), QStringLiteral("Attach."), QImage());
    bar.highlightButtonAtIndex(1);
    const QImage active = drawBar(bar);
    const QImage inactive = drawBar(bar, false);
    bar.setEnabled(false);
    const QImage disabled = drawBar(bar);
    EXPECT_TRUE(saveGalleryImage(QStringLiteral("WTKNMNavigationBar"), galleryRow({active, inactive, disabled})));
    // The selected tab is lighter than its neighbours in an active window only.
    EXPECT_GT(qGray(active.pixel(84, 19)), qGray(active.pixel(4, 19)) + 15);
    EXPECT_EQ(qGray(inactive.pixel(84, 19)), qGray(inactive.pixel(4, 19)));
    // Each title is drawn whole inside its tab: its ink starts below the
    // tab's top row and ends above its bottom.
    // The tabs are 19 high and stand on the two base-line rows.
    const QList<QRect> tabs = bar.buttonRects();
    for (int index : {0, 1}) {
        const QRect tab = tabs[index];
        int first = -1, last = -1;
        for (int y = tab.top(); y <= tab.bottom(); ++y) {
            for (int x = tab.left() + 4; x < tab.right() - 4; ++x) {
                // Ink: clearly darker than the tab's face beside the title.
                if (qGray(active.pixel(x, y)) + 40 < qGray(active.pixel(tab.left() + 2, y))) {
                    if (first < 0)
                        first = y;
                    last = y;
                    break;
                }
            }
        }
        ASSERT_GE(first, 0) << index;
        EXPECT_GT(first, tab.top() + 1) << index;
        EXPECT_LT(last, tab.bottom()) << index;
    }
}

TEST(BarsGallery, HUDControlsOnAPanel)
{
    WTKHUDButton button;
    button.resize(90, 22);
    button.setTitle(QStringLiteral("Switch"));
    const QImage normal = galleryGrab(button);
    button.cell().setClicked(true);
    const QImage pressed = galleryGrab(button);
    button.cell().setClicked(false);

    WTKHUDPopUpButton popup;
    popup.addItems({QStringLiteral("All calendars"), QStringLiteral("Home")});
    popup.resize(120, 18);
    auto popupImage = [&](bool enabled, bool highlighted) {
        QImage image = galleryCanvas(popup.size(), kPanel);
        QPainter painter(&image);
        popup.cell().draw(painter, QRectF(popup.rect()), popup.currentText(), enabled, highlighted);
        return image;
    };
    const QImage popupNormal = popupImage(true, false), popupPressed = popupImage(true, true);
    const QImage popupDisabled = popupImage(false, false);

    WTKHUDSectionButton section;
    section.resize(160, 17);
    section.setText(QStringLiteral("Today"));
    auto sectionImage = [&] {
        QImage image = galleryCanvas(section.size(), kPanel);
        QPainter painter(&image);
        section.draw(painter);
        return image;
    };
    const QImage expanded = sectionImage();
    section.setChecked(false);
    const QImage collapsed = sectionImage();

    // Composite the buttons on the panel colour for the sheet.
    auto onPanel = [](const QImage &image) {
        QImage panel = galleryCanvas(image.size(), kPanel);
        QPainter(&panel).drawImage(0, 0, image);
        return panel;
    };
    EXPECT_TRUE(saveGalleryImage(QStringLiteral("WTKHUDControls"),
                                 galleryRow({onPanel(normal), onPanel(pressed), popupNormal, popupPressed, popupDisabled,
                                             expanded, collapsed},
                                            kPanel)));
    EXPECT_GT(qGray(onPanel(pressed).pixel(45, 4)), qGray(onPanel(normal).pixel(45, 4)) + 10);
    EXPECT_GT(qGray(popupPressed.pixel(40, 3)), qGray(popupNormal.pixel(40, 3)));
    EXPECT_NE(popupDisabled.pixel(40, 3), popupNormal.pixel(40, 3));
    EXPECT_NE(expanded.copy(0, 0, 14, 17), collapsed.copy(0, 0, 14, 17));
}

TEST(BarsGallery, FilterBarAndPLSButtons)
{
    QList<QImage> images;
    for (bool dark : {false, true}) {
        WTKFilterSegmentedControl filter;
        filter.resize(360, 17);
        filter.setSegmentCount(4);
        const char *labels[] = {"All", "Uncompleted", "Completed", "Cancelled"};
        for (int i = 0; i < 4; ++i)
            filter.setLabel(QLatin1String(labels[i]), i);
        filter.setDark(dark);
        filter.setSelectedSegment(0);
        filter.filterCell().setRolloverIndex(2);
        const QColor ground = dark ? QColor(60, 60, 60) : QColor(236, 236, 236);
        QImage image = galleryCanvas(filter.size(), ground);
        {
            QPainter painter(&image);
            filter.draw(painter, WTKCellDrawContext::forWidget(&filter));
        }
        images << image;
        // Selected and rolled-over segments differ from a plain one.
        const QColor plain = image.pixelColor(280, 2);
        EXPECT_NE(image.pixelColor(45, 2), plain) << "dark " << dark;
        EXPECT_NE(image.pixelColor(225, 2), plain) << "dark " << dark;
        EXPECT_EQ(plain, ground);
    }

    QList<QImage> pls;
    const char *titles[] = {"", "Today", ""};
    for (int mode = 0; mode < 3; ++mode) {
        // As the calendar header places them: 17 points tall.
        WTKPLSButton button;
        button.resize(mode == 1 ? 40 : 22, 17);
        button.setMode(mode);
        button.setTitle(QLatin1String(titles[mode]));
        for (bool clicked : {false, true}) {
            button.cell().setClicked(clicked);
            QImage image = galleryCanvas(button.size());
            QPainter painter(&image);
            button.draw(painter);
            pls << image;
        }
    }
    images << galleryRow(pls);
    EXPECT_TRUE(saveGalleryImage(QStringLiteral("WTKFilterSegmentedControl"), galleryRow(images)));
}

TEST(BarsGallery, PopOverViewBothWays)
{
    WTKPopOverView view;
    view.resize(180, 90);
    QImage down = galleryCanvas(view.size());
    {
        QPainter painter(&down);
        view.draw(painter);
    }
    view.setArrowToBottom(true);
    QImage up = galleryCanvas(view.size());
    {
        QPainter painter(&up);
        view.draw(painter);
    }
    EXPECT_TRUE(saveGalleryImage(QStringLiteral("WTKPopOverView"), galleryRow({down, up})));
    EXPECT_EQ(up, down.mirrored(false, true));
}
