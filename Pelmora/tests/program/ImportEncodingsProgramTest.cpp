// A file imported in an encoding the C library has no converter for: a
// NEXTSTEP vCard chosen as such in the import's open panel reads with its
// accents.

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

} // namespace
} // namespace programtest
