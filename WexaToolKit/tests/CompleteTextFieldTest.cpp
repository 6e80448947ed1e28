#include "GalleryHelper.h"
#include "platform/testmain/EventuallyChecks.h"
#include "WTKCompleteTextField.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QVBoxLayout>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

TEST(CompleteTextField, InlineCompletionTable)
{
    const QStringList items{QStringLiteral("Anna"), QStringLiteral("Bernard"), QStringLiteral("Bert")};
    struct Case { const char *typed; const char *completed; };
    const Case cases[] = {
        {"b", "Bernard"},  // one character: case ignored
        {"Ber", "Bernard"},
        {"Bert", "Bert"},  // an exact match stays
        {"bert", "bert"},  // two characters or more: case matters
        {"Z", "Z"},
        {"", ""},
        {"Annab", "Annab"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(wtkCompletedString(QString::fromLatin1(c.typed), items), QString::fromLatin1(c.completed)) << c.typed;
    EXPECT_EQ(wtkCompletedString(QStringLiteral("b"), {}), QStringLiteral("b"));
}

TEST(CompleteTextField, TypingCompletesWithTheRestSelected)
{
    WTKCompleteTextField field;
    field.addItems({QStringLiteral("Anna"), QStringLiteral("Bernard"), QStringLiteral("Bert")});
    field.setEditText(QString());
    field.show();
    field.setFocus();
    QTest::keyClicks(field.lineEdit(), QStringLiteral("Be"));
    EXPECT_EQ(field.currentText(), QStringLiteral("Bernard"));
    EXPECT_EQ(field.lineEdit()->selectedText(), QStringLiteral("rnard"));
    QTest::keyClick(field.lineEdit(), Qt::Key_Backspace);
    EXPECT_EQ(field.currentText(), QStringLiteral("Be")) << "deleting does not complete again";
}

TEST(CompleteTextField, ListOpensOnlyWithItemsAndOncePerPass)
{
    WTKCompleteTextField field;
    field.resize(160, 22);
    field.show();
    field.showPopUp();
    // Nothing shows within the wait.
    QTest::qWait(20);
    EXPECT_EQ(field.popUpCount(), 0) << "no items: nothing shows";
    QTest::keyClick(&field, Qt::Key_Down);
    EXPECT_EQ(field.popUpCount(), 0);

    field.addItemWithObjectValue(QStringLiteral("Anna"));
    field.showPopUp();
    field.showPopUp();
    EXPECT_TRUE(field.isPopUpPending()) << "deferred to the next pass";
    EXPECT_EVENTUALLY_EQ(field.popUpCount(), 1);
    // No second list within the wait.
    QTest::qWait(20);
    EXPECT_EQ(field.popUpCount(), 1) << "two requests in a row open the list once";
    field.hidePopUp();
    EXPECT_FALSE(field.view()->isVisible());
}

// While the list is open, letters and deleting go on in the text; the
// arrows and Return choose in the list.
TEST(CompleteTextField, TypingGoesOnInTheTextWhileTheListIsOpen)
{
    const struct
    {
        QKeyEvent key;
        bool typesText;
    } keys[] = {
        {{QEvent::KeyPress, Qt::Key_1, Qt::NoModifier, QStringLiteral("1")}, true},
        {{QEvent::KeyPress, Qt::Key_A, Qt::ShiftModifier, QStringLiteral("A")}, true},
        {{QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier}, true},
        {{QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier}, true},
        {{QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier}, false},
        {{QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r")}, false},
        {{QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b")}, false},
        {{QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t")}, false},
        {{QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier, QStringLiteral("a")}, false},
    };
    for (const auto &k : keys)
        EXPECT_EQ(wtkCompleteTextFieldKeyTypesText(k.key), k.typesText) << k.key.key();

    // "06" typed and completed to "0612", the rest selected; the list
    // taking the keyboard clears the selection, as a window system's focus
    // change does: typing on still replaces the completion.
    WTKCompleteTextField field;
    field.addItems({QStringLiteral("0612"), QStringLiteral("0613")});
    field.setEditText(QStringLiteral("0612"));
    field.lineEdit()->setSelection(2, 2);
    field.resize(160, 22);
    field.show();
    field.showPopUp();
    EXPECT_EVENTUALLY(field.view()->isVisible());
    field.lineEdit()->deselect();
    QTest::keyClicks(field.view(), QStringLiteral("13"));
    EXPECT_EQ(field.currentText(), QStringLiteral("0613"));
    QTest::keyClick(field.view(), Qt::Key_Backspace);
    EXPECT_EQ(field.currentText(), QStringLiteral("061"));
    field.hidePopUp();
    // Closed without a choice, the completion stays selected.
    field.setEditText(QStringLiteral("0612"));
    field.lineEdit()->setSelection(2, 2);
    field.showPopUp();
    EXPECT_EVENTUALLY_EQ(field.popUpCount(), 2);
    field.lineEdit()->deselect();
    field.hidePopUp();
    EXPECT_EQ(field.lineEdit()->selectedText(), QStringLiteral("12"));
}

TEST(CompleteTextField, LooksLikeAPlainFieldWithoutAButton)
{
    WTKCompleteTextField field;
    field.resize(160, 24);
    field.setEditText(QStringLiteral("Anna"));
    field.show();
    const QImage image = galleryGrab(field);
    saveGalleryImage(QStringLiteral("complete-text-field"), image);
    // No drop-down arrow: the last 16 points hold no dark pixels inside the frame.
    int dark = 0;
    for (int x = image.width() - 16; x < image.width() - 3; ++x)
        for (int y = 4; y < image.height() - 4; ++y)
            dark += image.pixelColor(x, y).lightness() < 100;
    EXPECT_EQ(dark, 0);
    EXPECT_LT(field.lineEdit()->geometry().right(), image.width() - 10) << "the text keeps clear of the hidden button's room";
}

// The focus ring goes round the field but stops 18 points short of its right
// edge, where the list button would be.
TEST(CompleteTextField, FocusRingStopsShortOfTheButtonsPlace)
{
    EXPECT_EQ(wtkCompleteTextFieldFocusRingRect(QRect(0, 0, 160, 24)), QRect(0, 0, 142, 24));

    QWidget window;
    auto *field = new WTKCompleteTextField(&window);
    auto *other = new QLineEdit(&window);
    field->setGeometry(0, 0, 160, 24);
    other->setGeometry(0, 30, 160, 24);
    QPalette palette = field->palette();
    palette.setColor(QPalette::Highlight, QColor(255, 0, 255));
    field->setPalette(palette);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto ringPixels = [&](int from, int to) {
        const QImage image = galleryGrab(*field);
        int count = 0;
        for (int x = from; x < to; ++x)
            for (int y : {0, 1, 2, image.height() - 3, image.height() - 2, image.height() - 1}) {
                const QColor c = image.pixelColor(x, y);
                count += c.red() > 150 && c.blue() > 150 && c.green() < 110;
            }
        return count;
    };
    other->setFocus();
    EXPECT_EVENTUALLY(other->hasFocus());
    EXPECT_EQ(ringPixels(10, 130), 0) << "no ring without the focus";
    field->setFocus();
    EXPECT_EVENTUALLY(field->lineEdit()->hasFocus());
    EXPECT_GT(ringPixels(10, 130), 0) << "the ring along the text";
    EXPECT_EQ(ringPixels(145, 160), 0) << "none over the last 18 points";
}

// The text stops short of the right edge by the room of the hidden button:
// 17 points, 14 for the small size.
TEST(CompleteTextField, TextKeepsTheHiddenButtonsRoom)
{
    WTKCompleteTextField field;
    field.resize(160, 22);
    field.show();
    EXPECT_EQ(field.width() - field.lineEdit()->geometry().right() - 1, 17);
    field.setControlSize(WTKControlSize::Small);
    EXPECT_EQ(field.width() - field.lineEdit()->geometry().right() - 1, 14);
}

// Without a button the field stands 4 points lower than a combo box of the
// same font and style, in a layout as at its minimum.
TEST(CompleteTextField, StandsFourPointsLowerThanAComboBox)
{
    QComboBox combo;
    combo.setEditable(true);
    WTKCompleteTextField field;
    EXPECT_EQ(field.sizeHint().height(), combo.sizeHint().height() - 4);
    EXPECT_EQ(field.minimumSizeHint().height(), combo.minimumSizeHint().height() - 4);
    EXPECT_EQ(field.sizeHint().width(), combo.sizeHint().width());

    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *inLayout = new WTKCompleteTextField;
    layout->addWidget(inLayout);
    window.show();
    EXPECT_EQ(inLayout->height(), combo.sizeHint().height() - 4);
}
