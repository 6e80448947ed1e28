// A file imported in an encoding the C library has no converter for: a
// NEXTSTEP vCard chosen as such in the import's open panel reads with its
// accents. With "Automatic", a UTF-8 vCard with one byte that is not UTF-8
// keeps the accents of its other lines, and the stray byte's line is read
// as Mac OS Roman.

#include "ProgramFixture.h"

#include <QFile>

namespace programtest {
namespace {

using ImportEncodings = ProgramFixture;

TEST_F(ImportEncodings, ANextStepVCardImportsWithItsAccents)
{
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    chooseModule(QStringLiteral("Contacts"));
    const QString path = home() + QStringLiteral("/nextstep.vcf");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // "René Zürich" in NEXTSTEP: é is 0xDD, ü 0xF6.
    file.write("BEGIN:VCARD\r\nVERSION:3.0\r\nN:Z\xf6rich;Ren\xdd;;;\r\nFN:Ren\xdd Z\xf6rich\r\nEND:VCARD\r\n");
    file.close();

    ASSERT_TRUE(menu(QStringLiteral("File > Import Contacts…")));
    sync();
    click({.window = QStringLiteral("Import Contacts"), .text = QStringLiteral("OK")});
    sync();
    focus({.cls = QStringLiteral("QComboBox"), .label = QStringLiteral("Encoding:")});
    // Seven items down from "Automatic", past the separators.
    for (int i = 0; i < 7; ++i)
        key(QStringLiteral("Down"));
    EXPECT_EQ(text({.cls = QStringLiteral("QComboBox"), .label = QStringLiteral("Encoding:")}),
              QStringLiteral("Western (NextStep)"));
    chooseFile(path);
    waitUntil([&] { return !alerts().isEmpty(); });
    const QString asked = alerts().join(QLatin1Char('|'));
    EXPECT_TRUE(asked.contains(QLatin1String("Adding 1 contact"))) << asked.toStdString();
    answer(QStringLiteral("OK"));
    waitUntil([&] { return storesHold(QStringLiteral("René")); });
    EXPECT_TRUE(storesHold(QStringLiteral("René"))) << windowTitles().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(storesHold(QStringLiteral("Ren\u00c8"))) << "read as Mac OS Roman";
}

TEST_F(ImportEncodings, AStrayByteSpoilsNoOtherLineOfAnAutomaticVCard)
{
    const struct
    {
        const char *file;
        QByteArray start;  // what comes before the card
        QString name;      // the name read, UTF-8 in the file
        QByteArray note;   // the note's bytes, in Mac OS Roman
        QString noteRead;
    } cases[] = {
        {"stray.vcf", "", QStringLiteral("Café Müller"), "Stra\xa7" "e 1", QStringLiteral("Straße 1")},
        {"marked.vcf", "\xEF\xBB\xBF", QStringLiteral("Zoë Brontë"), "Stra\xa7" "e 2", QStringLiteral("Straße 2")},
    };
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    chooseModule(QStringLiteral("Contacts"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = home() + QLatin1Char('/') + QLatin1String(c.file);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        const QByteArray name = c.name.toUtf8();
        file.write(c.start + "BEGIN:VCARD\r\nVERSION:3.0\r\nN:;" + name + ";;;\r\nFN:" + name + "\r\nNOTE:" + c.note
                   + "\r\nEND:VCARD\r\n");
        file.close();

        ASSERT_TRUE(menu(QStringLiteral("File > Import Contacts…")));
        sync();
        click({.window = QStringLiteral("Import Contacts"), .text = QStringLiteral("OK")});
        sync();
        EXPECT_EQ(text({.cls = QStringLiteral("QComboBox"), .label = QStringLiteral("Encoding:")}),
                  QStringLiteral("Automatic"));
        chooseFile(path);
        waitUntil([&] { return !alerts().isEmpty(); });
        answer(QStringLiteral("OK"));
        waitUntil([&] { return storesHold(c.noteRead); });
        EXPECT_TRUE(storesHold(c.name)) << "the name's accents were garbled";
        EXPECT_TRUE(storesHold(c.noteRead)) << "the stray byte's line was not read as Mac OS Roman";
    }
}

} // namespace
} // namespace programtest
