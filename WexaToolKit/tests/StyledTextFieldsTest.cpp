#include "GalleryHelper.h"
#include "ViewTestSupport.h"
#include "WTKCenteredLabelTextField.h"
#include "WTKFieldArtwork.h"
#include "WTKListArtwork.h"
#include "WTKMetalTextField.h"
#include "WTKSliderCell.h"
#include "WTKTextAdditions.h"
#include "WTKTextFieldTransformers.h"
#include "WTKTitleTextField.h"
#include "WTKTokenField.h"
#include "WTKViewDrawing.h"

#include <QDate>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace {

class Recipient : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool selected MEMBER selected)
public:
    explicit Recipient(const QString &name) { setProperty("name", name); }
    bool selected = false;
};

class Watcher : public WTKTokenFieldDelegate
{
public:
    QStringList calls;
    void tokenFieldSelectionWillChange(WTKTokenField *) override { calls << QStringLiteral("will"); }
    void tokenFieldSelectionDidChange(WTKTokenField *) override { calls << QStringLiteral("did"); }
};

// The lowest row holding a pixel close to the colour.
int lowestRowOf(const QImage &image, const QColor &colour)
{
    for (int y = image.height() - 1; y >= 0; --y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - colour.red()) < 40 && std::abs(c.green() - colour.green()) < 40
                && std::abs(c.blue() - colour.blue()) < 40)
                return y;
        }
    return -1;
}

} // namespace

TEST(MetalTextField, ColoursAndTheCopyOnePointLower)
{
    WTKMetalTextField field(QStringLiteral("Contacts"));
    field.setTextColor(QColor(200, 0, 0));
    struct Case { bool active; bool invert; QColor upper; QColor lower; };
    const Case cases[] = {
        {true, false, QColor(200, 0, 0), Qt::white},
        // The platform's grey is half white (Qt's "gray" is lighter).
        {false, false, wtkGrayColor(), Qt::white},
        {true, true, Qt::white, QColor(200, 0, 0)},
        {false, true, Qt::white, wtkGrayColor()},
    };
    for (const Case &c : cases) {
        field.setInvertColors(c.invert);
        EXPECT_EQ(field.upperColor(c.active), c.upper) << c.active << c.invert;
        EXPECT_EQ(field.lowerColor(c.active), c.lower) << c.active << c.invert;
    }
    const WTKEmbossedTextRects rects = wtkEmbossedTextRects(QRectF(0, 0, 100, 20), 13);
    EXPECT_EQ(rects.upper.y(), 3);
    EXPECT_EQ(rects.lower.y(), 4);
    EXPECT_TRUE(field.alignment() & Qt::AlignHCenter) << "centred by default";
    EXPECT_EQ(QFontInfo(field.font()).pixelSize(), 11) << "the small size of the lists' rows beside it";

    field.setInvertColors(false);
    field.resize(120, 20);
    QImage image = galleryCanvas(field.size(), QColor(40, 90, 40));
    field.render(&image);
    saveGalleryImage(QStringLiteral("metal-text-field"), image);
    // Offscreen nothing is active: grey text over its white copy, which
    // shows below it.
    const int grey = lowestRowOf(image, QColor(128, 128, 128));
    ASSERT_GT(grey, 0);
    EXPECT_GE(lowestRowOf(image, Qt::white), grey);
}

TEST(TitleAndCenteredLabels, CentringAndEdgeLines)
{
    EXPECT_EQ(wtkCentredTextOrigin(QRectF(0, 0, 100, 20), QSizeF(41, 13)), QPointF(29, 3));
    EXPECT_EQ(wtkCenteredLabelTextTop(40, 15), 12);
    EXPECT_EQ(wtkCenteredLabelTextTop(40, 60), -1) << "taller than the field: drawn from the top as a label";

    WTKTitleTextField title;
    title.resize(140, 22);
    const QImage empty = galleryGrab(title);
    EXPECT_TRUE(colorNear(empty.pixelColor(0, 11), QColor(170, 170, 170), 12));
    EXPECT_TRUE(colorNear(empty.pixelColor(139, 11), QColor(170, 170, 170), 12)) << "lines even without text";
    title.setStringValue(QStringLiteral("Summary"));
    const QImage titled = galleryGrab(title);

    WTKCenteredLabelTextField label;
    label.setStringValue(QStringLiteral("Centred"));
    label.resize(140, 40);
    const QImage centred = galleryGrab(label);
    int top = -1;
    for (int y = 0; y < centred.height() && top < 0; ++y)
        for (int x = 0; x < centred.width() && top < 0; ++x)
            if (centred.pixelColor(x, y).lightness() < 100)
                top = y;
    const qreal lineHeight = QFontMetricsF(label.font()).height();
    EXPECT_GE(top, int(std::floor((40 - lineHeight) / 2)));
    EXPECT_LT(top, 20);

    WTKSliderCell slider;
    QImage sliderImage = galleryCanvas(QSize(140, 20));
    {
        QPainter painter(&sliderImage);
        slider.setDoubleValue(0.6);
        slider.draw(painter, QRectF(4, 0, 132, 20));
    }
    saveGalleryImage(QStringLiteral("styled-text-fields"), galleryRow({titled, centred, sliderImage}));
    // Left of the knob the bar is lighter than at its right end.
    EXPECT_GT(sliderImage.pixelColor(20, 12).lightness(), sliderImage.pixelColor(130, 8).lightness());
}

// A text taller than the centred label shows its first lines: the label
// draws it from its top, not centred with its first line cut off.
TEST(TitleAndCenteredLabels, ATextTallerThanTheCenteredLabelStartsAtItsTop)
{
    WTKCenteredLabelTextField label;
    // One wide first line over short ones: only the first is wide.
    label.setStringValue(QStringLiteral("MMMMMMMMMM\n.\n.\n.\n.\n.\n."));
    const qreal lineHeight = QFontMetricsF(label.font()).height();
    label.resize(160, int(lineHeight * 3));
    const QImage image = galleryGrab(label);
    int rightmost = -1;
    int topmost = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y).lightness() < 100) {
                if (topmost < 0)
                    topmost = y;
                if (y < lineHeight)
                    rightmost = std::max(rightmost, x);
            }
    const qreal wide = QFontMetricsF(label.font()).horizontalAdvance(QStringLiteral("MMMMMMMMMM"));
    EXPECT_GT(rightmost, wide / 2) << "the wide first line is in the label's first line";
    EXPECT_GT(topmost, 0) << "and whole: it does not start above the label";
}

TEST(GradientSliderCell, BarGeometry)
{
    const qreal knob = WTKSliderCell::knobWidth();
    EXPECT_EQ(knob, WTKFieldArtwork::toolkitImage(QStringLiteral("bitogno")).width());
    WTKSliderCell cell;
    const QRectF bar(10, 0, 200, 20);
    const WTKSliderBarRects atMinimum = wtkSliderBarRects(bar, cell.knobRect(bar));
    EXPECT_EQ(atMinimum.track, QRectF(10, 4, 200, 12));
    EXPECT_EQ(atMinimum.filled.width(), knob + 6) << "at its minimum the lighter part is the knob plus 6";
    cell.setDoubleValue(1);
    EXPECT_EQ(cell.knobRect(bar).right(), bar.right());
}

// The split view's grip dot and the slider knob are the same toolkit
// picture. Both artwork sets register it; the one registered last must not
// change what the other draws or measures, in whichever order they come.
TEST(GradientSliderCell, KnobIsTheDividerDotWhicheverArtworkComesFirst)
{
    WTKListArtwork::registerImages();
    WTKFieldArtwork::registerImages();
    const QImage dot = WTKListArtwork::image(QStringLiteral("bitogno"));
    ASSERT_FALSE(dot.isNull());
    // A 7-point divider draws the dot one point in: it is centred when 5 wide.
    EXPECT_EQ(dot.size(), QSize(5, 5));
    EXPECT_EQ(WTKFieldArtwork::toolkitImage(QStringLiteral("bitogno")), dot);
    EXPECT_EQ(WTKSliderCell::knobWidth(), dot.width());
}

TEST(TextFieldTransformers, ForwardBackAndThePriorityLabel)
{
    auto text = platform::ValueTransformer::valueTransformerForName(QStringLiteral("WTKTextFieldTransformer"));
    ASSERT_TRUE(text);
    EXPECT_EQ(text->transformedValue(QVariantList{QStringLiteral("a"), QStringLiteral("b")}), QVariant(QStringLiteral("a")));
    EXPECT_EQ(text->transformedValue(QVariantList{}), QVariant(QString()));
    EXPECT_EQ(text->transformedValue(QStringLiteral("plain")), QVariant(QString()));
    EXPECT_EQ(text->reverseTransformedValue(QVariant()), QVariant(QVariantList{QString()}));
    EXPECT_EQ(text->reverseTransformedValue(7), QVariant(QVariantList{7}));

    auto shared = platform::ValueTransformer::valueTransformerForName(QStringLiteral("WTKNumberTextFieldTransformer"));
    auto other = platform::ValueTransformer::valueTransformerForName(QStringLiteral("WTKNumberTextFieldTransformer"));
    ASSERT_TRUE(shared && other);
    EXPECT_NE(shared, other) << "each binding has its own companion field";
    auto *number = static_cast<WTKNumberTextFieldTransformer *>(shared.get());
    QLabel label(QStringLiteral("untouched"));
    number->setTextField(&label);
    EXPECT_EQ(number->transformedValue(QVariantList{3}).toInt(), 3);
    EXPECT_EQ(label.text(), QStringLiteral("Normal Priority"));
    // A last element read as a whole number names the label: a string by its
    // leading number, one without any as none; a date gives no number at all.
    struct Last { QVariant last; const char *label; };
    const Last lasts[] = {{QStringLiteral("4"), "High Priority"}, {QStringLiteral(" 2 stars"), "Low Priority"},
                          {QStringLiteral("high"), "None"}, {QDate(2026, 3, 1), "untouched"}};
    for (const Last &last : lasts) {
        label.setText(QStringLiteral("untouched"));
        EXPECT_EQ(number->transformedValue(QVariantList{QStringLiteral("first"), last.last}), QVariant(QStringLiteral("first")));
        EXPECT_EQ(label.text(), QString::fromLatin1(last.label)) << last.last.toString().toStdString();
    }
    label.setText(QStringLiteral("untouched"));
    EXPECT_EQ(number->transformedValue(QVariantList{}).toInt(), 0);
    EXPECT_EQ(label.text(), QStringLiteral("untouched")) << "an empty list leaves the label";
    EXPECT_EQ(number->reverseTransformedValue(QVariant()), QVariant(QVariantList{0}));
    EXPECT_EQ(label.text(), QStringLiteral("None"));
    EXPECT_EQ(number->reverseTransformedValue(5), QVariant(QVariantList{5}));
    EXPECT_EQ(label.text(), QStringLiteral("Highest Priority"));
    // Back from a typed text: its leading whole number names the label.
    EXPECT_EQ(number->reverseTransformedValue(QStringLiteral(" 2 stars")), QVariant(QVariantList{QStringLiteral(" 2 stars")}));
    EXPECT_EQ(label.text(), QStringLiteral("Low Priority"));
    EXPECT_EQ(number->reverseTransformedValue(QStringLiteral("high")), QVariant(QVariantList{QStringLiteral("high")}));
    EXPECT_EQ(label.text(), QStringLiteral("None"));
    const char *labels[] = {"None", "Lowest Priority", "Low Priority", "Normal Priority", "High Priority",
                            "Highest Priority", "None"};
    for (int level = 0; level <= 6; ++level)
        EXPECT_EQ(wtkPriorityLabel(level), QString::fromLatin1(labels[level]));
}

TEST(TextAdditions, AppendSetAndLabels)
{
    QTextEdit text;
    text.setPlainText(QStringLiteral("One"));
    WTKTextAdditions::appendTextString(&text, QString());
    WTKTextAdditions::appendTextString(&text, QStringLiteral(""));
    EXPECT_EQ(text.toPlainText(), QStringLiteral("One"));
    WTKTextAdditions::appendTextString(&text, QStringLiteral(" two"));
    EXPECT_EQ(text.toPlainText(), QStringLiteral("One two"));
    WTKTextAdditions::setTextFromString(&text, QString());
    EXPECT_EQ(text.toPlainText(), QString());

    QLineEdit field;
    WTKTextAdditions::setupLabelTextField(&field);
    EXPECT_FALSE(field.hasFrame());
    EXPECT_TRUE(field.isReadOnly());
    EXPECT_EQ(field.focusPolicy(), Qt::NoFocus);
}

TEST(WTKTokenField, TrackingMarksTheSelectedObjectsAndTheDelegateIsOptional)
{
    Recipient anna(QStringLiteral("Anna")), bert(QStringLiteral("Bert"));
    WTKTokenField field;
    field.resize(240, 28);
    field.setObjectValue({QVariant::fromValue<QObject *>(&anna), QVariant::fromValue<QObject *>(&bert)});
    EXPECT_EQ(field.tokenText(0), QStringLiteral("Anna"));
    field.setSelectedTokens({1}); // no delegate, tracking off: nothing marked, nothing breaks
    EXPECT_FALSE(bert.selected);

    Watcher watcher;
    field.setDelegate(&watcher);
    field.setTrackingDidChange(true);
    field.setSelectedTokens({0});
    EXPECT_TRUE(anna.selected);
    EXPECT_FALSE(bert.selected);
    EXPECT_EQ(watcher.calls, (QStringList{"will", "did"}));

    field.setObjectValue({QVariantMap{{QStringLiteral("name"), QStringLiteral("Carl")}}});
    field.setSelectedTokens({0});
    EXPECT_TRUE(field.representedObject(0).toMap().value(QStringLiteral("selected")).toBool())
        << "a map's mark is kept in its token";
    saveGalleryImage(QStringLiteral("token-field"), galleryGrab(field));
}

#include "StyledTextFieldsTest.moc"

// The lighter part is outlined in light grey (two thirds white): just above
// the bar, half the line's width shows over the white ground.
TEST(GradientSliderCell, LighterPartIsOutlinedInLightGrey)
{
    WTKSliderCell cell;
    cell.setDoubleValue(1);
    QImage image(220, 20, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        cell.drawBarInside(painter, QRectF(10, 0, 200, 20));
    }
    const int grey = qGray(image.pixel(110, 3));
    EXPECT_NEAR(grey, (170 + 255) / 2, 8) << grey;
}
