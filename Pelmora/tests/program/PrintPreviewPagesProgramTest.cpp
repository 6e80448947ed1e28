// The page controls beside the contacts' print preview, as a user meets
// them: the total of pages, the page number field and what a page number
// outside the document does.

#include "ProgramFixture.h"

#include <QJsonArray>
#include <QJsonObject>

namespace programtest {
namespace {

class PrintPreviewPagesProgram : public StartedProgramFixture
{
protected:
    QStringList printLabels()
    {
        QStringList texts;
        for (const QJsonValue &label : widgets(print, QStringLiteral("QLabel")))
            for (const QJsonValue &shown : label.toObject().value(QLatin1String("texts")).toArray())
                texts << shown.toString();
        return texts;
    }

    const QString print = QStringLiteral("Print");
    const Locator pageField{.window = print, .name = QStringLiteral("pageTextField")};
};

TEST_F(PrintPreviewPagesProgram, APageNumberOutsideThePreviewShowsTheFirstPage)
{
    showImportedCards(QStringLiteral("people.vcf"),
                      "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Lovelace;Ada;;;\r\nFN:Ada Lovelace\r\nEND:VCARD\r\n");
    const Locator list{.window = QStringLiteral("WABMainWindow"), .cls = QStringLiteral("WABContactTableView")};
    ASSERT_TRUE(select(QStringLiteral("Ada Lovelace"), list));
    sync();
    ASSERT_TRUE(menu(QStringLiteral("File > Print...")));
    sync();
    ASSERT_TRUE(windowTitles().contains(print)) << windowTitles().join(u'|').toStdString();

    // One card page: its number and the total beside it.
    EXPECT_EQ(text(pageField), QStringLiteral("1"));
    EXPECT_TRUE(printLabels().contains(QStringLiteral("of 1"))) << printLabels().join(u'|').toStdString();

    for (const QString &typed : {QStringLiteral("7"), QStringLiteral("0")}) {
        SCOPED_TRACE(typed.toStdString());
        focus(pageField);
        key(QStringLiteral("Ctrl+A"), pageField);
        type(typed, pageField);
        ASSERT_EQ(text(pageField), typed);
        key(QStringLiteral("Return"), pageField);
        sync();
        EXPECT_EQ(text(pageField), QStringLiteral("1"));
        EXPECT_EQ(text({.window = print, .name = QStringLiteral("pageStepper")}), QStringLiteral("1"));
    }
}

} // namespace
} // namespace programtest
