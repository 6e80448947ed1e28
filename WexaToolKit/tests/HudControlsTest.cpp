#include "WTKHUDButton.h"
#include "WTKHUDPopUpButton.h"
#include "WTKHUDSearchField.h"
#include "WTKHUDSectionButton.h"
#include "WTKHUDTextField.h"

#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include <functional>

TEST(HUDButton, ControlSizeSetsHeightAndTitleOffset)
{
    WTKHUDButton button;
    EXPECT_EQ(button.cell().verticalOffset(), 7);
    EXPECT_EQ(button.cell().textColor(), QColor(Qt::white));
    button.resize(80, 40);
    button.setControlSize(WTKControlSize::Small);
    EXPECT_EQ(button.height(), 20);
    EXPECT_EQ(button.cell().verticalOffset(), 5);
    button.setControlSize(WTKControlSize::Regular);
    EXPECT_EQ(button.height(), 22);
    EXPECT_EQ(button.cell().verticalOffset(), 7);
}

TEST(HUDButton, ClickCountsOnlyInsideAndEnabled)
{
    WTKHUDButton button;
    button.resize(80, 22);
    QSignalSpy clicked(&button, &QAbstractButton::clicked);
    QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(40, 10));
    EXPECT_TRUE(button.cell().clicked());
    QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(40, 10));
    EXPECT_FALSE(button.cell().clicked());
    EXPECT_EQ(clicked.count(), 1);
    // Released off the button: cancelled.
    QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(40, 10));
    QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(40, 60));
    EXPECT_EQ(clicked.count(), 1);
    button.setEnabled(false);
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(40, 10));
    EXPECT_EQ(clicked.count(), 1);
}

TEST(HUDSectionButton, TriangleAndHeaderImages)
{
    const QRectF bounds(0, 0, 200, 17);
    const struct {
        bool enabled, on, expanded;
        qreal y;
    } cases[] = {{true, true, true, 2}, {true, false, false, 1}, {false, false, true, 2}, {false, true, true, 2}};
    for (const auto &c : cases) {
        const WTKHUDSectionTriangle t = wtkHUDSectionTriangle(bounds, c.enabled, c.on);
        EXPECT_EQ(t.expanded, c.expanded) << c.enabled << c.on;
        EXPECT_EQ(t.origin, QPointF(2, c.y)) << c.enabled << c.on;
    }
    WTKHUDSectionButton::setupImages();
    const qint64 key = HUDBackgroundImage.cacheKey();
    ASSERT_FALSE(HUDBackgroundImage.isNull());
    ASSERT_FALSE(HUDRightImage.isNull());
    WTKHUDSectionButton::setupImages();
    EXPECT_EQ(HUDBackgroundImage.cacheKey(), key);

    // A click toggles it.
    WTKHUDSectionButton button;
    button.resize(200, 17);
    EXPECT_TRUE(button.isChecked());
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(50, 8));
    EXPECT_FALSE(button.isChecked());
}

TEST(HUDTextField, LabelShadowSitsOnePointBelowOrAbove)
{
    const WTKHUDLabelRects bottom = wtkHUDLabelRects(QRectF(0, 0, 100, 20), 13, true);
    EXPECT_EQ(bottom.shadow, QRectF(0, 3, 100, 13));
    EXPECT_EQ(bottom.text, QRectF(0, 2, 100, 13));
    const WTKHUDLabelRects top = wtkHUDLabelRects(QRectF(0, 0, 100, 20), 13, false);
    EXPECT_EQ(top.text.y(), 4);

    WTKHUDTextField field;
    EXPECT_FALSE(field.isEditable());
    EXPECT_EQ(field.labelAlignment(), Qt::AlignLeft);
    field.setAlignment(Qt::AlignRight);
    EXPECT_EQ(field.labelAlignment(), Qt::AlignRight);
    field.setEditable(true);
    EXPECT_TRUE(field.isEditable());
}

TEST(HUDSearchField, CellRectsAndCancelClearsTheText)
{
    const QRectF bounds(0, 0, 160, 21);
    EXPECT_EQ(WTKHUDSearchFieldCell::searchTextRectForBounds(bounds), QRectF(19, 2, 124, 17));
    EXPECT_EQ(WTKHUDSearchFieldCell::searchButtonRectForBounds(bounds), QRectF(0, 0, 24, 19));
    EXPECT_EQ(WTKHUDSearchFieldCell::cancelButtonRectForBounds(bounds), QRectF(141, 4, 19, 10));

    WTKHUDSearchField field;
    field.resize(160, 21);
    field.setText(QStringLiteral("Paris"));
    QSignalSpy cancelled(&field, &WTKHUDSearchField::searchCancelled);
    QTest::mouseClick(&field, Qt::LeftButton, {}, QPoint(150, 9));
    EXPECT_TRUE(field.text().isEmpty());
    EXPECT_EQ(cancelled.count(), 1);
}

TEST(HUDPopUpButton, DisabledSkinAndTitleAreFaded)
{
    WTKHUDPopUpButton popup;
    popup.addItems({QStringLiteral("Day"), QStringLiteral("Week")});
    popup.resize(100, 18);
    auto render = [&] {
        QImage image(100, 18, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        popup.cell().draw(painter, QRectF(0, 0, 100, 18), popup.currentText(), popup.isEnabled(), false);
        return image;
    };
    popup.setEnabled(false);
    const QImage disabled = render();
    popup.setEnabled(true);
    const QImage enabled = render();
    // On white, a faded dark skin is lighter.
    EXPECT_GT(qGray(disabled.pixel(50, 15)), qGray(enabled.pixel(50, 15)));
    EXPECT_EQ(WTKHUDPopUpButtonCell::titleRect(QRectF(0, 0, 100, 18)), QRectF(11, 3, 76, 18));
}

// The title follows the pop-up's state at every drawing: one first drawn
// disabled is white once enabled, one first drawn enabled fades when
// disabled (a title kept at its first look read as enabled on a faded skin).
TEST(HUDPopUpButton, TitleOpacityFollowsTheStateAtEachDrawing)
{
    WTKHUDPopUpButtonCell cell;
    const QRectF frame(0, 0, 100, 18);
    auto brightestTitlePoint = [&](bool enabled) {
        QImage image(100, 18, QImage::Format_ARGB32_Premultiplied);
        image.fill(QColor(40, 40, 40));
        QPainter painter(&image);
        cell.draw(painter, frame, QStringLiteral("Week"), enabled, false);
        painter.end();
        int brightest = 0;
        const QRect title = WTKHUDPopUpButtonCell::titleRect(frame).toRect() & image.rect();
        for (int y = title.top(); y <= title.bottom(); ++y)
            for (int x = title.left(); x < title.left() + 30; ++x)
                brightest = std::max(brightest, qGray(image.pixel(x, y)));
        return brightest;
    };
    const int firstDisabled = brightestTitlePoint(false);
    const int thenEnabled = brightestTitlePoint(true);
    const int disabledAgain = brightestTitlePoint(false);
    EXPECT_GE(thenEnabled, 250);
    EXPECT_LT(firstDisabled, thenEnabled - 30);
    EXPECT_EQ(disabledAgain, firstDisabled);
}

namespace {

// A HUD field filling a panel of that colour and size, set up by the
// caller, as the panel shows it.
QImage renderOnPanel(const QColor &colour, const QSize &size, const std::function<void(WTKHUDTextField &)> &setUp)
{
    QWidget panel;
    QPalette palette = panel.palette();
    palette.setColor(QPalette::Window, colour);
    panel.setPalette(palette);
    panel.setAutoFillBackground(true);
    panel.resize(size);
    auto *field = new WTKHUDTextField(&panel);
    field->setGeometry(QRect(QPoint(0, 0), size));
    setUp(*field);
    return panel.grab().toImage();
}

} // namespace

// A HUD label's white text and its near-black copy: the copy shows one
// point under the text with the shadow on the bottom, one point over it
// otherwise; a disabled label's text is grey.
TEST(HUDTextField, LabelDrawsItsCopyOnTheChosenSideAndGreysWhenDisabled)
{
    const auto render = [](bool bottom, bool enabled) {
        return renderOnPanel(QColor(128, 128, 128), QSize(100, 20), [&](WTKHUDTextField &label) {
            label.setText(QStringLiteral("IIII"));
            label.setShadowOnBottom(bottom);
            label.setEnabled(enabled);
        });
    };
    // Of the rows the label inks, the first and the last: whether each is
    // lighter or darker than the panel.
    const auto edgeRows = [](const QImage &image) {
        QList<int> inked;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (std::abs(qGray(image.pixel(x, y)) - 128) > 20) {
                    inked.append(y);
                    break;
                }
        const auto lighter = [&](int y) {
            int sum = 0;
            for (int x = 0; x < image.width(); ++x)
                sum += qGray(image.pixel(x, y)) - 128;
            return sum > 0;
        };
        return std::pair(lighter(inked.first()), lighter(inked.last()));
    };
    const auto brightest = [](const QImage &image) {
        int most = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                most = std::max(most, qGray(image.pixel(x, y)));
        return most;
    };
    for (const bool bottom : {true, false}) {
        SCOPED_TRACE(bottom ? "shadow on the bottom" : "shadow on the top");
        const auto [firstLighter, lastLighter] = edgeRows(render(bottom, true));
        // The copy sticks out one row past the text on its side only.
        EXPECT_EQ(firstLighter, bottom);
        EXPECT_EQ(lastLighter, !bottom);
    }
    const int enabled = brightest(render(true, true)), disabled = brightest(render(true, false));
    EXPECT_GE(enabled, 230);
    // White at 0.6 over the panel's grey.
    EXPECT_LT(disabled, enabled - 30) << "a disabled label is grey";
    EXPECT_GT(disabled, 160) << "but still light";
}

// An editable HUD field is a translucent box with a light one-point frame.
TEST(HUDTextField, EditableFieldIsATranslucentFramedBox)
{
    const QImage image =
        renderOnPanel(QColor(40, 40, 40), QSize(100, 22), [](WTKHUDTextField &field) { field.setEditable(true); });
    EXPECT_EQ(qGray(image.pixel(50, 0)), 166) << "the frame";
    EXPECT_EQ(qGray(image.pixel(0, 11)), 166);
    EXPECT_EQ(qGray(image.pixel(99, 11)), 166);
    // 0.6 white at 0.2 over the panel's 40.
    EXPECT_NEAR(qGray(image.pixel(90, 11)), 63, 2) << "the translucent fill";
}

// The title's HUD shadow is a near-black copy a point above the white title:
// the row over the title's top darkens, the row under its bottom stays.
TEST(HUDSectionButton, TitleShadowSitsAbove)
{
    const auto render = [](const QString &title) {
        WTKHUDSectionButton button;
        button.resize(120, 17);
        button.setText(title);
        QImage image(button.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(QColor(128, 128, 128));
        QPainter painter(&image);
        button.draw(painter);
        return image;
    };
    const QImage bare = render(QString());
    const QImage titled = render(QStringLiteral("IIII"));
    int top = titled.height(), bottom = -1, column = -1;
    for (int x = 18; x < titled.width(); ++x)
        for (int y = 0; y < titled.height(); ++y)
            if (qGray(titled.pixel(x, y)) > 235 && qGray(bare.pixel(x, y)) < 200) {
                if (y < top || column < 0)
                    column = x;
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    ASSERT_GE(column, 0) << "the white title is drawn";
    ASSERT_GT(top, 0);
    ASSERT_LT(bottom + 1, titled.height());
    EXPECT_LT(qGray(titled.pixel(column, top - 1)), qGray(bare.pixel(column, top - 1)) - 20)
        << "the shadow shows above the title";
    EXPECT_NEAR(qGray(titled.pixel(column, bottom + 1)), qGray(bare.pixel(column, bottom + 1)), 8)
        << "nothing below it";
}
// The field keeps its black skin in any window, one with a style sheet
// included (the line edit's own panel once covered it in white there).
TEST(HUDSearchField, StaysBlackUnderAnyWindow)
{
    for (const char *sheet : {"", "QWidget#hudWindow { background: rgb(40, 40, 40); }"}) {
        SCOPED_TRACE(sheet);
        QWidget window;
        window.setObjectName(QStringLiteral("hudWindow"));
        window.setStyleSheet(QString::fromLatin1(sheet));
        window.resize(200, 40);
        auto *field = new WTKHUDSearchField(&window);
        field->setGeometry(10, 10, 180, 21);
        const QImage shown = window.grab().toImage();
        EXPECT_LT(qGray(shown.pixel(110, 20)), 60) << "the middle of the skin";
    }
}
