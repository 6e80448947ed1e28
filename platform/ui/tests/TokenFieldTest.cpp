#include "platform/ui/TokenField.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

using platform::TokenField;
using platform::TokenFieldDelegate;

namespace {

// Turns typed names into records and refuses "nobody".
class People : public TokenFieldDelegate
{
public:
    int willChange = 0, didChange = 0;
    QVariant representedObjectForEditingString(TokenField *, const QString &text) override
    {
        return QVariantMap{{QStringLiteral("name"), text}, {QStringLiteral("email"), text.toLower() + "@example.org"}};
    }
    QVariantList shouldAddObjects(TokenField *, const QVariantList &objects, qsizetype) override
    {
        QVariantList accepted;
        for (const QVariant &o : objects)
            if (o.toMap().value(QStringLiteral("name")) != QStringLiteral("nobody"))
                accepted << o;
        return accepted;
    }
    void selectionWillChange(TokenField *) override { ++willChange; }
    void selectionDidChange(TokenField *) override { ++didChange; }
};

QStringList texts(const TokenField &field)
{
    QStringList result;
    for (qsizetype i = 0; i < field.tokenCount(); ++i)
        result << field.tokenText(i);
    return result;
}

} // namespace

TEST(TokenFieldLayout, ChipsWrapAndTheEditAreaTakesTheRest)
{
    const QList<QSizeF> chips{{50, 16}, {60, 16}, {70, 16}};
    const QList<QRectF> rects = platform::tokenFieldLayout(chips, 150, 20, 3, 3, 40);
    ASSERT_EQ(rects.size(), 4);
    EXPECT_EQ(rects[0], QRectF(3, 5, 50, 16));
    EXPECT_EQ(rects[1], QRectF(56, 5, 60, 16));
    EXPECT_EQ(rects[2], QRectF(3, 28, 70, 16)) << "the third chip wraps";
    EXPECT_EQ(rects[3], QRectF(76, 26, 71, 20)) << "typing goes after the last chip";

    const QList<QRectF> full = platform::tokenFieldLayout({{120, 16}}, 150, 20, 3, 3, 40);
    EXPECT_EQ(full[1], QRectF(3, 26, 144, 20)) << "too little room left: the edit area takes a new line";
    const QList<QRectF> wide = platform::tokenFieldLayout({{400, 16}, {20, 16}}, 150, 20, 3, 3, 40);
    EXPECT_EQ(wide[0].topLeft(), QPointF(3, 5)) << "an oversized chip still starts its line";
    EXPECT_EQ(wide[1].topLeft(), QPointF(3, 28));
    EXPECT_EQ(platform::tokenFieldLayout({}, 150, 20, 3, 3, 40), QList<QRectF>{QRectF(3, 3, 144, 20)});
}

TEST(TokenField, CommaAndReturnMakeTokensWithRepresentedObjects)
{
    TokenField field;
    People people;
    field.setTokenFieldDelegate(&people);
    field.resize(300, 30);
    field.show();
    QSignalSpy changed(&field, &TokenField::tokensChanged);
    QTest::keyClicks(field.lineEdit(), QStringLiteral("Anna, Bert"));
    EXPECT_EQ(texts(field), QStringList{QStringLiteral("Anna")});
    EXPECT_EQ(field.editingText(), QStringLiteral(" Bert"));
    QTest::keyClick(field.lineEdit(), Qt::Key_Return);
    EXPECT_EQ(texts(field), (QStringList{"Anna", "Bert"}));
    EXPECT_EQ(field.editingText(), QString());
    EXPECT_EQ(field.representedObject(1).toMap().value(QStringLiteral("email")).toString(),
              QStringLiteral("bert@example.org"));
    EXPECT_EQ(changed.count(), 2);

    QTest::keyClicks(field.lineEdit(), QStringLiteral("nobody,"));
    EXPECT_EQ(field.tokenCount(), 2) << "the delegate refused it";
    QTest::keyClicks(field.lineEdit(), QStringLiteral(" ,"));
    EXPECT_EQ(field.tokenCount(), 2) << "blank text makes no token";

    field.setTokenFieldDelegate(nullptr);
    field.setObjectValue({QVariantMap{{QStringLiteral("name"), QStringLiteral("Carl")}}, QStringLiteral("plain")});
    EXPECT_EQ(texts(field), (QStringList{"Carl", "plain"})) << "without a delegate: the name, else the text";
}

// Edits as the record's address, shows its name.
class TokenFieldAddressedPeople : public People
{
public:
    QString editingStringForRepresentedObject(TokenField *, const QVariant &object) override
    {
        return object.toMap().value(QStringLiteral("email")).toString();
    }
};

TEST(TokenField, ADoubleClickedChipIsTypedAgainAndGoesBackInItsPlace)
{
    TokenField field;
    TokenFieldAddressedPeople people;
    field.setTokenFieldDelegate(&people);
    field.resize(400, 30);
    field.show();
    QTest::keyClicks(field.lineEdit(), QStringLiteral("Anna,Bert,Carl,"));
    ASSERT_EQ(texts(field), (QStringList{"Anna", "Bert", "Carl"}));
    QSignalSpy changed(&field, &TokenField::tokensChanged);

    QTest::mouseDClick(&field, Qt::LeftButton, {}, field.chipRects()[1].center().toPoint());
    EXPECT_EQ(texts(field), (QStringList{"Anna", "Carl"}));
    EXPECT_EQ(changed.count(), 1) << "the token is gone while it is edited";
    EXPECT_EQ(field.editingText(), QStringLiteral("bert@example.org"));
    QTest::keyClick(field.lineEdit(), Qt::Key_Return);
    EXPECT_EQ(texts(field), (QStringList{"Anna", "bert@example.org", "Carl"}));

    // Text being typed becomes a token first; the edited one keeps its place.
    QTest::keyClicks(field.lineEdit(), QStringLiteral("Dora"));
    QTest::mouseDClick(&field, Qt::LeftButton, {}, field.chipRects()[2].center().toPoint());
    EXPECT_EQ(texts(field), (QStringList{"Anna", "bert@example.org", "Dora"}));
    EXPECT_EQ(field.editingText(), QStringLiteral("carl@example.org"));
    QTest::keyClick(field.lineEdit(), Qt::Key_Return);
    EXPECT_EQ(texts(field), (QStringList{"Anna", "bert@example.org", "carl@example.org", "Dora"}));

    // Without a delegate a chip is typed again as the text it shows.
    field.setTokenFieldDelegate(nullptr);
    QTest::mouseDClick(&field, Qt::LeftButton, {}, field.chipRects()[0].center().toPoint());
    EXPECT_EQ(field.editingText(), QStringLiteral("Anna"));
    // A double click beside the chips edits nothing.
    const int count = int(field.tokenCount());
    QTest::mouseDClick(&field, Qt::LeftButton, {}, QPoint(395, 25));
    EXPECT_EQ(field.tokenCount(), count);
}

TEST(TokenField, SelectionAndDeletion)
{
    TokenField field;
    People people;
    field.setTokenFieldDelegate(&people);
    field.setObjectValue({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")});
    field.resize(300, 30);
    field.show();
    QSignalSpy selection(&field, &TokenField::selectionChanged);

    const QList<QRectF> chips = field.chipRects();
    QTest::mouseClick(&field, Qt::LeftButton, {}, chips[1].center().toPoint());
    EXPECT_EQ(field.selectedTokens(), QList<qsizetype>{1});
    QTest::mouseClick(&field, Qt::LeftButton, Qt::ShiftModifier, chips[3].center().toPoint());
    EXPECT_EQ(field.selectedTokens(), (QList<qsizetype>{1, 3}));
    EXPECT_EQ(people.willChange, 2);
    EXPECT_EQ(people.didChange, 2);
    EXPECT_EQ(selection.count(), 2);

    QTest::keyClick(field.lineEdit(), Qt::Key_Delete);
    EXPECT_EQ(texts(field), (QStringList{"a", "c"}));
    EXPECT_TRUE(field.selectedTokens().isEmpty());

    QTest::keyClick(field.lineEdit(), Qt::Key_Backspace);
    EXPECT_EQ(field.selectedTokens(), QList<qsizetype>{1}) << "Backspace from an empty text selects the last token";
    QTest::keyClick(field.lineEdit(), Qt::Key_Backspace);
    EXPECT_EQ(texts(field), QStringList{QStringLiteral("a")});

    QTest::keyClick(field.lineEdit(), Qt::Key_Left);
    EXPECT_EQ(field.selectedTokens(), QList<qsizetype>{0});
    QTest::keyClick(field.lineEdit(), Qt::Key_Right);
    EXPECT_TRUE(field.selectedTokens().isEmpty());
    QTest::keyClicks(field.lineEdit(), QStringLiteral("x"));
    QTest::keyClick(field.lineEdit(), Qt::Key_Backspace);
    EXPECT_EQ(field.tokenCount(), 1) << "Backspace in typed text edits the text";

    field.setSelectedTokens({0, 7, -1});
    EXPECT_EQ(field.selectedTokens(), QList<qsizetype>{0}) << "out-of-range indexes are dropped";
}

TEST(TokenField, ChipsAreDrawnAndTheSelectedOneStandsOut)
{
    TokenField field;
    field.setObjectValue({QStringLiteral("Anna"), QStringLiteral("Bernard")});
    field.resize(240, 28);
    field.setSelectedTokens({1});
    const QImage image = field.grab().toImage();
    const QList<QRectF> chips = field.chipRects();
    const QColor plain = image.pixelColor(chips[0].left() + 4, chips[0].center().y());
    const QColor selected = image.pixelColor(chips[1].left() + 4, chips[1].center().y());
    EXPECT_GT(plain.lightness(), 200) << "a light chip";
    EXPECT_GT(selected.saturation(), 120) << "the selected chip is filled with the highlight";
    EXPECT_GT(plain.blue(), plain.red());
}

// Chips wrapped onto several lines: the field asks for the height that shows
// them all; kept lower, it shows the line being typed on and the wheel brings
// the first chips back.
TEST(TokenField, WrappedChipsAskForTheirHeightAndALowFieldScrolls)
{
    TokenField field;
    field.resize(200, 26);
    QSignalSpy grown(&field, &TokenField::contentHeightChanged);
    const int oneLine = field.heightForWidth(200);
    QVariantList names;
    for (const char *name : {"ada@example.org", "grace@example.net", "edsger@example.nl", "barbara@example.edu",
                             "ken@example.com", "margaret@example.org"})
        names << QString::fromLatin1(name);
    field.setObjectValue(names);
    const int all = field.heightForWidth(200);
    EXPECT_GE(all, oneLine + 2 * TokenField::lineStep()) << "six addresses take three lines or more";
    EXPECT_EQ((all - oneLine) % TokenField::lineStep(), 0);
    ASSERT_FALSE(grown.isEmpty());
    EXPECT_EQ(grown.last().at(0).toInt(), all);
    EXPECT_LT(field.heightForWidth(800), all) << "a wider field needs fewer lines";

    // Kept one line high: the typing line is in view, the first chip above it.
    const QRect editArea = field.lineEdit()->geometry();
    EXPECT_GE(editArea.top(), 0);
    EXPECT_LE(editArea.bottom(), field.height());
    EXPECT_LT(field.chipRects().first().bottom(), 0);
    QWheelEvent up(QPointF(10, 10), field.mapToGlobal(QPointF(10, 10)), {}, QPoint(0, 120 * 10), Qt::NoButton,
                   Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&field, &up);
    EXPECT_GE(field.chipRects().first().top(), 0) << "scrolled back to the first line";
    EXPECT_EQ(field.tokenAt(field.chipRects().first().center()), 0);

    // Tall enough: nothing is scrolled and every chip shows.
    field.resize(200, all);
    for (const QRectF &chip : field.chipRects())
        EXPECT_TRUE(QRectF(field.rect()).contains(chip)) << chip.top() << " in " << field.height();
}
