#include "WCLKEventMetalTextField.h"
#include "WCLKTitleCanvas.h"

#include "platform/testmain/GalleryHelper.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

TEST(TitleEditorsTest, MetalTitleIsCutAtItsEndAndDrawnFromTheLeft)
{
    const QString title = QStringLiteral("Quarterly planning of the whole department");
    EXPECT_EQ(WCLKEventMetalTextField::fittedText(QStringLiteral("June"), 200), QStringLiteral("June"));
    const QString cut = WCLKEventMetalTextField::fittedText(title, 120);
    EXPECT_TRUE(cut.endsWith(QChar(0x2026))) << cut.toStdString();
    EXPECT_TRUE(title.startsWith(cut.chopped(1)));

    WCLKEventMetalTextField field;
    field.resize(300, 17);
    field.setText(QStringLiteral("June"));
    QImage image(field.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(220, 220, 220));
    field.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    // Dark text in the left part only, whatever the field's width.
    auto darkIn = [&](int x0, int x1) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = x0; x < x1; ++x)
                n += image.pixelColor(x, y).lightness() < 90;
        return n;
    };
    EXPECT_GT(darkIn(0, 60), 10);
    EXPECT_EQ(darkIn(100, 300), 0);
}

TEST(TitleEditorsTest, CanvasReportsItsOwnRecordOnce)
{
    QWidget host;
    host.resize(200, 100);
    QObject first, second;
    WCLKEventCanvas canvas(&host);
    EXPECT_TRUE(canvas.isHidden());
    QSignalSpy ended(&canvas, &WCLKTitleCanvas::editingEnded);
    canvas.beginEditing(&first, QStringLiteral("Lunch"), QRectF(10, 10, 120, 15), Qt::white);
    EXPECT_EQ(canvas.text(), QStringLiteral("Lunch"));
    EXPECT_EQ(canvas.geometry(), QRect(10, 10, 120, 15));
    EXPECT_TRUE(canvas.isEditing());
    // Editing another record starts over with that record.
    canvas.beginEditing(&second, QStringLiteral("Dinner"), QRectF(10, 30, 120, 15), Qt::white);
    canvas.setText(QStringLiteral("Supper"));
    QTest::keyClick(&canvas, Qt::Key_Return);
    Q_EMIT canvas.editingFinished(); // the focus leaving afterwards reports nothing more
    ASSERT_EQ(ended.size(), 1);
    EXPECT_EQ(ended[0][0].value<QObject *>(), &second);
    EXPECT_EQ(ended[0][1].toString(), QStringLiteral("Supper"));
    EXPECT_FALSE(canvas.isEditing());
    // Escape lets go without a report.
    canvas.beginEditing(&first, QStringLiteral("Lunch"), QRectF(10, 10, 120, 15), Qt::white);
    QTest::keyClick(&canvas, Qt::Key_Escape);
    EXPECT_TRUE(canvas.isHidden());
    EXPECT_EQ(ended.size(), 1);

    // The editor colour: a light record colour darkened, anything else white.
    EXPECT_EQ(WCLKTitleCanvas::textColorFor(QColor(), 0.4), QColor(Qt::white));
    EXPECT_EQ(WCLKTitleCanvas::textColorFor(QColor(0x38, 0x75, 0xD7), 0.4), QColor(Qt::white));
    const QColor light = WCLKTitleCanvas::textColorFor(QColor(250, 240, 150), 0.4);
    EXPECT_LT(light.lightness(), QColor(250, 240, 150).lightness());
    EXPECT_NE(light, QColor(Qt::white));
}
