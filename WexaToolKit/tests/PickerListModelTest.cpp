#include "WTKPickerListModel.h"

#include "platform/ui/PasteboardTypes.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QMimeData>

namespace {

WTKPickerItem item(const char *id, int day, const char *text)
{
    return {QString::fromLatin1(id), QStringLiteral("x-coredata://S/Todo/p%1").arg(day),
            QDateTime(QDate(2026, 3, day), QTime(9, 0)), QString::fromUtf8(text), QString(), QString::fromUtf8(text),
            QIcon(), QString()};
}

QStringList ids(const WTKPickerListModel &model)
{
    QStringList list;
    for (int row = 0; row < model.rowCount(); ++row)
        list << model.itemAt(row).uniqueId;
    return list;
}

TEST(PickerListModel, NewestFirstAndAnAccentBlindFilter)
{
    WTKPickerListModel model;
    model.setItems({item("a", 1, "Réunion à Genève"), item("b", 3, "Devis toiture"), item("c", 2, "REUNION budget"),
                    item("d", 3, "Relance")});
    EXPECT_EQ(ids(model), (QStringList{QStringLiteral("b"), QStringLiteral("d"), QStringLiteral("c"), QStringLiteral("a")}));
    struct Case
    {
        const char *text;
        QStringList ids;
    } cases[] = {{"reunion", {QStringLiteral("c"), QStringLiteral("a")}},
                 {"reunion a gen", {QStringLiteral("a")}},
                 {"RÉUNION", {QStringLiteral("c"), QStringLiteral("a")}},
                 {"re", {QStringLiteral("b"), QStringLiteral("d"), QStringLiteral("c"), QStringLiteral("a")}},
                 {"rel", {QStringLiteral("d")}},
                 {"*", {}},
                 {"", {QStringLiteral("b"), QStringLiteral("d"), QStringLiteral("c"), QStringLiteral("a")}}};
    for (const Case &c : cases) {
        model.setFilterText(QString::fromUtf8(c.text));
        EXPECT_EQ(ids(model), c.ids) << c.text;
    }
    // A filter set before the records applies to them.
    model.setFilterText(QStringLiteral("devis"));
    model.setItems({item("e", 4, "Devis"), item("f", 5, "Autre")});
    EXPECT_EQ(ids(model), QStringList{QStringLiteral("e")});
}

// The search key is the text decomposed (NFKD), without its marks, case
// folded, whatever mix of ASCII and other characters it holds.
TEST(PickerListModel, SearchKeysDropMarksAndFoldCase)
{
    const auto plainKey = [](const QString &text) {
        QString key;
        for (const QChar c : text.normalized(QString::NormalizationForm_KD))
            if (c.category() != QChar::Mark_NonSpacing && c.category() != QChar::Mark_SpacingCombining
                && c.category() != QChar::Mark_Enclosing)
                key.append(c);
        return key.toCaseFolded();
    };
    const char *texts[] = {"Réunion à Genève 12", "ÉLODIE", "e\u0301te\u0301 ETE", "Straße STRASSE", "ﬁne Ｆｕｌｌ",
                           "Ωμέγα ΣΊΣΥΦΟΣ", "한국어 텍스트", "𝐀𝐁 bold", "Ǆ ǅ ǆ", "", "plain ascii, PUNCT!?",
                           "x\u20DDy", "tab\tnew\nline"};
    for (const char *text : texts) {
        const QString value = QString::fromUtf8(text);
        EXPECT_EQ(WTKPickerListModel::searchKey(value), plainKey(value)) << text;
    }
    // Every Latin letter past ASCII, alone, after a capital, before a mark
    // and before a character of another script.
    for (char16_t c = 0x80; c < 0x300; ++c) {
        const QString value = QStringLiteral("A") + QChar(c) + QChar(c) + QStringLiteral("\u0301") + QChar(c)
            + QStringLiteral("\u03A3");
        EXPECT_EQ(WTKPickerListModel::searchKey(value), plainKey(value)) << "U+" << std::hex << int(c);
    }
    EXPECT_EQ(WTKPickerListModel::searchKey(QStringLiteral("RÉUNION Genève")), QStringLiteral("reunion geneve"));
}

TEST(PickerListModel, DragsInRowOrderAndRefusesDrops)
{
    platform::registerPasteboardType({QStringLiteral("TestUIDs"), QStringLiteral("application/x-test-uids"), 4096});
    platform::registerPasteboardType({QStringLiteral("TestURIs"), QStringLiteral("application/x-test-uris"), 4096});
    WTKPickerListModel model;
    model.setDragTypes({QStringLiteral("TestUIDs")}, {QStringLiteral("TestURIs")});
    model.setItems({item("a", 1, "one"), item("b", 2, "two"), item("c", 3, "three")});
    std::unique_ptr<QMimeData> data(model.mimeData({model.index(2), model.index(0), model.index(2)}));
    ASSERT_TRUE(data);
    const QJsonArray uids = QJsonDocument::fromJson(data->data(QStringLiteral("application/x-test-uids"))).array();
    const QJsonArray uris = QJsonDocument::fromJson(data->data(QStringLiteral("application/x-test-uris"))).array();
    EXPECT_EQ(uids, (QJsonArray{QStringLiteral("a"), QStringLiteral("c")}));
    EXPECT_EQ(uris, (QJsonArray{QStringLiteral("x-coredata://S/Todo/p1"), QStringLiteral("x-coredata://S/Todo/p3")}));
    EXPECT_EQ(model.mimeData({}), nullptr);
    EXPECT_FALSE(model.canDropMimeData(data.get(), Qt::CopyAction, 0, 0, {}));
    EXPECT_FALSE(model.dropMimeData(data.get(), Qt::CopyAction, 0, 0, {}));
    EXPECT_FALSE(model.flags(model.index(0)) & Qt::ItemIsEditable);
    EXPECT_TRUE(model.flags(model.index(0)) & Qt::ItemIsDragEnabled);
}

} // namespace
