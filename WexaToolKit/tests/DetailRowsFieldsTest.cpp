#include "WTKARNumericTextFields.h"
#include "WTKARTextField.h"
#include "WTKARTextFieldVariants.h"
#include "WTKDetailsView.h"
#include "WTKLabelRowView.h"
#include "platform/ui/Binder.h"
#include "platform/ui/ValueTransformer.h"

#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QTest>

TEST(InspectorFieldSizing, MeasuredSizeBecomesTheFrame)
{
    struct Case
    {
        const char *name;
        QSizeF measured;
        qreal maxWidth;
        WTKARSizing sizing;
        QSizeF expected;
    };
    const Case cases[] = {
        {"rounded plus 5", {40.4, 13}, 200, WTKARSizing::Base, {45, 13}},
        {"rounds half up", {40.5, 13}, 200, WTKARSizing::Base, {46, 13}},
        {"empty without example", {0, 0}, 200, WTKARSizing::Base, {5, 0}},
        {"capped at the maximum", {199, 26}, 200, WTKARSizing::Base, {200, 26}},
        {"note on one line keeps its width", {40, 13}, 200, WTKARSizing::Note, {45, 13}},
        {"note of two lines takes the full width", {40, 26}, 200, WTKARSizing::Note, {200, 26}},
        {"limited is 14 high", {40, 39}, 200, WTKARSizing::Limited, {45, 14}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(wtkARTextFieldSize(c.measured, c.maxWidth, c.sizing), c.expected);
    }
}

TEST(InspectorFieldSizing, FieldFollowsItsTextExampleAndMaximum)
{
    WTKARTextField field(QRect(0, 0, 200, 20));
    const QFontMetricsF metrics(field.font());

    field.setExampleString(QStringLiteral("first name"));
    EXPECT_TRUE(field.isDisplayingPlaceHolder());
    EXPECT_TRUE(field.isEmpty());
    const QSizeF example = wtkARMeasure(field.font(), QStringLiteral("first name"), 200);
    EXPECT_NEAR(example.width(), metrics.horizontalAdvance(QStringLiteral("first name")), 1);
    EXPECT_LT(example.height(), 2 * metrics.height());
    EXPECT_EQ(field.width(), std::floor(example.width() + 0.5) + 5);
    EXPECT_EQ(field.height(), qCeil(example.height()));

    WTKARTextField bare(QRect(0, 0, 200, 20));
    bare.setStringValue(QString());
    EXPECT_EQ(bare.width(), 5);
    EXPECT_EQ(bare.height(), 0);

    const QString longText = QStringLiteral("a rather long text that cannot fit on one line of the field at all");
    field.setStringValue(longText);
    EXPECT_FALSE(field.isDisplayingPlaceHolder());
    EXPECT_FALSE(field.isEmpty());
    // Wrapped at 191: as wide as the field may grow, less the wrap margin.
    EXPECT_LE(field.width(), 200);
    EXPECT_GE(field.width(), 200 - 9 - 20);
    EXPECT_GE(field.height(), 2 * int(metrics.height()) - 1);

    WTKARLimitedTextField limited(QRect(0, 0, 200, 20));
    limited.setStringValue(longText);
    EXPECT_EQ(limited.height(), 14);

    WTKARNoteTextField note(QRect(0, 0, 200, 20));
    note.setStringValue(QStringLiteral("one\ntwo"));
    EXPECT_EQ(note.width(), 200);
}

TEST(InspectorFieldSizing, FormatterShowsTheNullPlaceholder)
{
    WTKARTextField field(QRect(0, 0, 200, 20));
    field.setFormatter([](const QVariant &v) { return v.isValid() ? QStringLiteral("#%1").arg(v.toInt()) : QString(); });
    field.setNullPlaceholder(7);
    field.setObjectValue(QVariant());
    EXPECT_EQ(field.text(), QStringLiteral("#7"));
    EXPECT_FALSE(field.isEmpty());

    // Without one of its own, the field formats its value binding's null
    // placeholder, and sizes itself to that text.
    WTKARTextField bound(QRect(0, 0, 200, 20));
    bound.setFormatter([](const QVariant &v) { return v.isValid() ? QStringLiteral("#%1").arg(v.toInt()) : QString(); });
    platform::Binder::Options options;
    options.nullPlaceholder = 9;
    platform::Binder::bind(&bound, "objectValue", QVariantMap{}, QStringLiteral("count"), options);
    EXPECT_EQ(bound.text(), QStringLiteral("#9"));
    EXPECT_FALSE(bound.isEmpty());
    EXPECT_EQ(bound.width(), std::floor(wtkARMeasure(bound.font(), QStringLiteral("#9"), 200).width() + 0.5) + 5);
}

TEST(InspectorFieldKeys, EmptyFieldSwallowsArrowsAndReturn)
{
    WTKARTextField field(QRect(0, 0, 200, 20));
    field.setEditable(true);
    field.setStringValue(QString());
    for (auto c : {WTKARTextField::Command::MoveLeft, WTKARTextField::Command::InsertNewline})
        EXPECT_TRUE(field.doCommand(c));
    field.setStringValue(QStringLiteral("x"));
    EXPECT_FALSE(field.doCommand(WTKARTextField::Command::InsertNewline));
}

namespace {

// A window holding a field, so that it can take the focus and be typed into.
template<typename Field>
struct TypingFixture
{
    QWidget window;
    Field *field;
    explicit TypingFixture(QRect frame = QRect(10, 10, 40, 14))
        : field(new Field(frame, &window))
    {
        window.resize(200, 60);
        field->setEditable(true);
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        field->setFocus();
    }
    void type(const QString &text)
    {
        field->selectAll();
        QTest::keyClicks(field, text);
    }
};

// Increments a number shown as text and back, as the date transformers do.
class NumberTextTransformer : public platform::ValueTransformer
{
public:
    QVariant transformedValue(const QVariant &value) const override { return QString::number(value.toInt()); }
    bool allowsReverseTransformation() const override { return true; }
    QVariant reverseTransformedValue(const QVariant &value) const override { return value.toString().toInt(); }
};

} // namespace

TEST(InspectorUnitField, TypedDigitsMakeANewValueEachTimeTheFieldIsEntered)
{
    TypingFixture<WTKARUnitTextField> f;
    f.field->setTextFieldMinValue(1);
    f.field->setTextFieldMaxValue(31);
    f.field->setTextFieldDigits(2);
    f.field->setObjectValue(QStringLiteral("03"));
    int told = 0;
    QObject::connect(f.field, &WTKARTextField::controlTextDidChange, [&] { ++told; });
    // Not 31 then 7: the shown 03 takes no part in what is typed.
    QTest::keyClicks(f.field, QStringLiteral("17"));
    EXPECT_EQ(f.field->text(), QStringLiteral("17"));
    EXPECT_EQ(told, 2);
    f.field->clearFocus();
    f.field->setFocus();
    QTest::keyClicks(f.field, QStringLiteral("4x"));
    EXPECT_EQ(f.field->text(), QStringLiteral("04"));
    EXPECT_EQ(f.field->oldValue(), 4);
}

TEST(InspectorUnitField, ArrowsWrapAndWriteThroughTheBinding)
{
    platform::ValueTransformer::setValueTransformerForName(std::make_shared<NumberTextTransformer>(),
                                                           QStringLiteral("InspectorNumberText"));
    TypingFixture<WTKARUnitTextField> f;
    f.field->setTextFieldMinValue(1);
    f.field->setTextFieldMaxValue(31);
    f.field->setTextFieldDigits(2);
    platform::Binder::Options options;
    options.transformerName = QStringLiteral("InspectorNumberText");
    options.commitSignal = QByteArray(SIGNAL(editingFinished()));
    platform::Binder *binder = platform::Binder::bind(f.field, "objectValue", QVariantMap{{"day", 31}},
                                                      QStringLiteral("day"), options);
    EXPECT_EQ(f.field->text(), QStringLiteral("31"));
    QTest::keyClick(f.field, Qt::Key_Up);
    EXPECT_EQ(f.field->text(), QStringLiteral("01"));
    EXPECT_EQ(binder->observedObject().toMap().value("day").toInt(), 1);
    QTest::keyClick(f.field, Qt::Key_Down);
    EXPECT_EQ(binder->observedObject().toMap().value("day").toInt(), 31);
    EXPECT_EQ(f.field->text(), QStringLiteral("31"));
}

TEST(InspectorUnitField, WithoutLeadingZerosAndWithoutBinding)
{
    TypingFixture<WTKARUnitTextField> f;
    f.field->setTextFieldMinValue(0);
    f.field->setTextFieldMaxValue(59);
    f.field->setTextFieldDigits(0);
    f.field->setObjectValue(QStringLiteral("5"));
    int told = 0;
    QObject::connect(f.field, &WTKARTextField::controlTextDidChange, [&] { ++told; });
    QTest::keyClick(f.field, Qt::Key_Up);
    EXPECT_EQ(f.field->text(), QStringLiteral("6"));
    EXPECT_EQ(told, 1);
}

TEST(InspectorAMPMField, TypingAndArrows)
{
    TypingFixture<WTKARAMPMTextField> f;
    f.field->setObjectValue(QStringLiteral("AM"));
    const std::pair<QString, QString> typing[] = {{"p", "PM"}, {"x", "AM"}, {"P", "PM"}, {"7", "AM"}, {"P", "PM"}, {"a", "AM"}};
    for (const auto &[typed, shown] : typing) {
        f.type(typed);
        EXPECT_EQ(f.field->text(), shown) << qPrintable(typed);
        EXPECT_EQ(f.field->oldValueAsString(), shown);
    }
    for (Qt::Key key : {Qt::Key_Up, Qt::Key_Left, Qt::Key_Down, Qt::Key_Right}) {
        const QString before = f.field->text();
        QTest::keyClick(f.field, key);
        EXPECT_NE(f.field->text(), before);
    }
}

namespace {

// A task whose percent done announces its changes, so the field's text
// follows the binding.
class Task : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int percent READ percent WRITE setPercent)
public:
    int percent() const { return m_percent; }
    void setPercent(int value)
    {
        m_percent = value;
        Q_EMIT valueChanged(QStringLiteral("percent"));
    }
Q_SIGNALS:
    void valueChanged(const QString &key);

private:
    int m_percent = 10;
};

} // namespace

TEST(InspectorPercentField, TypingWritesTheNumberAndArrowsStep)
{
    TypingFixture<WTKARPercentTextField> f;
    f.field->setTextFieldMinValue(0);
    f.field->setTextFieldMaxValue(100);
    Task task;
    platform::Binder::bind(f.field, "objectValue", QVariant::fromValue<QObject *>(&task), QStringLiteral("percent"));
    EXPECT_EQ(f.field->text(), QStringLiteral("10 %"));
    f.type(QStringLiteral("5"));
    EXPECT_EQ(task.percent(), 5);
    EXPECT_EQ(f.field->text(), QStringLiteral("5 %"));
    f.field->setSuffixString(QStringLiteral("done"));
    f.type(QStringLiteral("0"));
    EXPECT_EQ(task.percent(), 50);
    EXPECT_EQ(f.field->text(), QStringLiteral("50 % done"));

    struct Step { Qt::Key key; int value; };
    const Step steps[] = {{Qt::Key_Up, 51}, {Qt::Key_Right, 52}, {Qt::Key_Down, 51}, {Qt::Key_Left, 50}};
    for (const Step &s : steps) {
        QTest::keyClick(f.field, s.key);
        EXPECT_EQ(task.percent(), s.value);
        EXPECT_EQ(f.field->text(), QStringLiteral("%1 % done").arg(s.value));
    }
}

// Its editor keeps the whole text selected: a click that puts the caret
// before the number still has the digit typed next replace it.
TEST(InspectorPercentField, ADigitTypedAfterAClickReplacesTheWholeText)
{
    TypingFixture<WTKARPercentTextField> f;
    f.field->setTextFieldMinValue(0);
    f.field->setTextFieldMaxValue(100);
    Task task;
    platform::Binder::bind(f.field, "objectValue", QVariant::fromValue<QObject *>(&task), QStringLiteral("percent"));
    QTest::mouseClick(f.field, Qt::LeftButton, {}, QPoint(1, f.field->height() / 2));
    EXPECT_EQ(f.field->selectedText(), f.field->text());
    QTest::keyClicks(f.field, QStringLiteral("7"));
    EXPECT_EQ(task.percent(), 7);
    EXPECT_EQ(f.field->text(), QStringLiteral("7 %"));
}

TEST(InspectorPercentField, FormatterSections)
{
    EXPECT_EQ(wtkPercentFormat(12), QStringLiteral("12 %"));
    EXPECT_EQ(wtkPercentFormat(0), QStringLiteral("0 %"));
    EXPECT_EQ(wtkPercentFormat(-3), QStringLiteral("(3 %)"));
    EXPECT_EQ(wtkPercentFormat(QVariant()), QString());
}

TEST(InspectorFieldFocus, DoubleClickAsksTheInspectorToFocusTheField)
{
    WTKDetailsView view;
    view.resize(300, 100);
    view.show();
    WTKLabelRowView *row = view.addLabelRowView(QStringLiteral("Name"), QStringLiteral("name"));
    QTest::mouseDClick(row->valueField(), Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(view.focusWidgetToEdit(), row->valueField());
}

#include "DetailRowsFieldsTest.moc"

// Return in a note field breaks the line, empty or not, and the field then
// spans its whole width.
TEST(InspectorNoteField, ReturnInsertsALineBreak)
{
    TypingFixture<WTKARNoteTextField> typing(QRect(10, 10, 180, 14));
    QTest::keyClick(typing.field, Qt::Key_Return);
    QTest::keyClicks(typing.field, QStringLiteral("one"));
    QTest::keyClick(typing.field, Qt::Key_Return);
    QTest::keyClicks(typing.field, QStringLiteral("two"));
    EXPECT_EQ(typing.field->text(), QStringLiteral("\none\ntwo"));
    EXPECT_TRUE(typing.field->hasFocus()) << "Return did not end the editing";
    EXPECT_EQ(typing.field->width(), 180);
}

// The note is written in Arial 11 where Arial is installed, else in its
// metric-compatible stand-in.
TEST(InspectorNoteField, WritesInArialOrItsStandIn)
{
    WTKARNoteTextField note(QRect(0, 0, 180, 14));
    const bool arial = QFontDatabase::families().contains(QStringLiteral("Arial"), Qt::CaseInsensitive);
    EXPECT_EQ(note.font().family(), arial ? QStringLiteral("Arial") : QStringLiteral("Liberation Sans"));
    EXPECT_EQ(note.font().pixelSize(), 11);
    EXPECT_FALSE(note.font().bold());
}
