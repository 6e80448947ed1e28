// The contact print window opened from the contacts module of the assembled
// program: what a print job writes, and what the window offers around it.

#include "ProgramFixture.h"

#include <QFile>
#include <QPdfDocument>
#include <QRegularExpression>

namespace programtest {
namespace {

class ContactPrintWindowProgram : public StartedProgramFixture
{
protected:
    void SetUp() override
    {
        StartedProgramFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        chooseModule(QStringLiteral("Contacts"));
        importContacts(QStringLiteral("A vCard file"),
                       writeHomeFile(QStringLiteral("people.vcf"),
                                     "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Lovelace;Ada;;;\r\nFN:Ada Lovelace\r\n"
                                     "TITLE:Mathematician\r\nTEL;TYPE=WORK:+44 20 7946 0001\r\nEND:VCARD\r\n"
                                     "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Turing;Alan;;;\r\nFN:Alan Turing\r\nEND:VCARD\r\n"));
        answer(QStringLiteral("OK"));
        sync(300);
    }

    // Opens the print window on the contact chosen in the list.
    bool openPrintWindowFor(const QString &contact)
    {
        if (!select(contact, {.window = QStringLiteral("WABMainWindow")}))
            return false;
        if (!menu(QStringLiteral("File > Print...")))
            return false;
        sync(800);
        return windowTitles().contains(print);
    }

    // The text of every page of a PDF file, without white space.
    static QStringList pagesOf(const QString &path)
    {
        QPdfDocument document;
        if (document.load(path) != QPdfDocument::Error::None)
            return {};
        QStringList pages;
        for (int page = 0; page < document.pageCount(); ++page)
            pages << document.getAllText(page).text().remove(QRegularExpression(QStringLiteral("\\s")));
        return pages;
    }

    const QString print = QStringLiteral("Print");
};

// A job prints the chosen contact, and the window stays open for the next
// one with its preview made again.
TEST_F(ContactPrintWindowProgram, APrintJobWritesTheCardsAndTheWindowStaysForTheNext)
{
    ASSERT_TRUE(openPrintWindowFor(QStringLiteral("Ada Lovelace")));
    EXPECT_EQ(text({.window = print, .name = QStringLiteral("stylePopupButton")}), QStringLiteral("Cards"));
    for (const QString &name : {QStringLiteral("first.pdf"), QStringLiteral("second.pdf")}) {
        SCOPED_TRACE(name.toStdString());
        const QString path = home() + QLatin1Char('/') + name;
        click({.window = print, .name = QStringLiteral("printButton")});
        sync(300);
        printToFile(path);
        sync(800);
        const QStringList pages = pagesOf(path);
        ASSERT_EQ(pages.size(), 1);
        EXPECT_TRUE(pages.at(0).contains(QLatin1String("AdaLovelace"))) << pages.at(0).toStdString();
        EXPECT_TRUE(pages.at(0).contains(QLatin1String("Mathematician")));
        EXPECT_FALSE(pages.at(0).contains(QLatin1String("Turing")));
        ASSERT_TRUE(windowTitles().contains(print)) << windowTitles().join(QLatin1Char('|')).toStdString();
    }
    click({.window = print, .name = QStringLiteral("cancelButton")});
    sync(300);
    EXPECT_FALSE(windowTitles().contains(print));
}

// The buttons at the two ends of the zoom slider take it to its ends.
TEST_F(ContactPrintWindowProgram, TheZoomButtonsTakeTheSliderToItsEnds)
{
    ASSERT_TRUE(openPrintWindowFor(QStringLiteral("Ada Lovelace")));
    const Locator slider{.window = print, .cls = QStringLiteral("QSlider")};
    const auto at = [&] { return value(slider).value(QLatin1String("value")).toInt(); };
    const int smallest = at();
    click({.window = print, .name = QStringLiteral("maxZoomButton")});
    sync(300);
    const int largest = at();
    EXPECT_GT(largest, smallest);
    click({.window = print, .name = QStringLiteral("minZoomButton")});
    sync(300);
    EXPECT_EQ(at(), smallest);
}

} // namespace
} // namespace programtest
