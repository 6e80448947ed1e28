// A document merged for a contact in the running program: the contact list's
// Merge Document…, one of the default letters chosen in the merge panel, and
// the letter written with the contact's name in place of its merge keys.

#include "ProgramFixture.h"

#include <QDir>
#include <QFile>

namespace programtest {
namespace {

using DocumentMergeJourney = ProgramFixture;

TEST_F(DocumentMergeJourney, ALetterMergedForAContactCarriesItsName)
{
    skipAssistant();
    // The merge panel saves on the desktop by default.
    QDir().mkpath(home() + QStringLiteral("/Desktop"));
    ASSERT_TRUE(startAndDismissQuestions());
    makeSampleRecords({QStringLiteral("Annabel")}, 0);
    chooseModule(QStringLiteral("Contacts"));
    ASSERT_TRUE(select(QStringLiteral("Annabel"), {.window = QStringLiteral("WABMainWindow")}));
    const QStringList shown = rows();
    qsizetype row = -1;
    for (qsizetype i = 0; i < shown.size() && row < 0; ++i)
        if (shown.at(i).contains(QLatin1String("Annabel")))
            row = i;
    ASSERT_GE(row, 0) << shown.join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(rightClickRow(int(row)));
    choosePopupItem(QStringLiteral("Merge Document..."));
    sync(500);
    ASSERT_TRUE(windowTitles().contains(QStringLiteral("Merge")))
        << windowTitles().join(QLatin1Char('|')).toStdString() << " / " << alerts().join(QLatin1Char('|')).toStdString();

    // The default letters come in three forms each: the third is the first
    // letter as RTF, which reads back as text.
    focus({.window = QStringLiteral("Merge"), .cls = QStringLiteral("QComboBox")});
    key(QStringLiteral("Down"));
    key(QStringLiteral("Down"));
    EXPECT_TRUE(value({.window = QStringLiteral("Merge"), .cls = QStringLiteral("QComboBox")})
                    .value(QLatin1String("text"))
                    .toString()
                    .contains(QLatin1String("rtf")));
    click({.window = QStringLiteral("Merge"), .cls = QStringLiteral("QPushButton"), .text = QStringLiteral("Merge")});
    sync(2000);

    const QDir desktop(home() + QStringLiteral("/Desktop"));
    const QStringList merged = desktop.entryList({QStringLiteral("*.rtf")}, QDir::Files);
    ASSERT_EQ(merged.size(), 1) << desktop.entryList().join(QLatin1Char('|')).toStdString() << " / "
                                << windowTitles().join(QLatin1Char('|')).toStdString();
    QFile letter(desktop.filePath(merged.first()));
    ASSERT_TRUE(letter.open(QIODevice::ReadOnly));
    const QByteArray text = letter.readAll();
    EXPECT_TRUE(text.contains("Dear Annabel,")) << text.left(600).constData();
    EXPECT_FALSE(text.contains("${contact.")) << text.left(600).constData();
}

} // namespace
} // namespace programtest
