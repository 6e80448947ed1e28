// The details pane beside the contact list of the assembled program.

#include "ProgramFixture.h"

namespace programtest {
namespace {

class ContactDetailsPaneProgram : public StartedProgramFixture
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
                                     "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Lovelace;Ada;;;\r\nFN:Ada Lovelace\r\nEND:VCARD\r\n"
                                     "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Turing;Alan;;;\r\nFN:Alan Turing\r\nEND:VCARD\r\n"));
        answer(QStringLiteral("OK"));
        sync(300);
    }

    // Shows the contact of that name in the pane.
    void show(const QString &name)
    {
        const QStringList shown = rows({.window = main});
        for (int row = 0; row < shown.size(); ++row)
            if (shown.at(row).contains(name))
                ASSERT_TRUE(selectRow(row, {}, {.window = main, .cls = QStringLiteral("WABContactTableView")}));
        sync(500);
    }

    // The list's row of that contact.
    QString rowOf(const QString &name)
    {
        for (const QString &row : rows({.window = main}))
            if (row.contains(name))
                return row;
        return {};
    }

    const QString main = QStringLiteral("WABMainWindow");
    const Locator categoryRow{.window = main, .cls = QStringLiteral("WTKDetailsPopUpButton"), .label = QStringLiteral("Categories")};
};

// The pane's category row shows the contact's primary category and gives
// the one chosen there to the contact, for good; the other contact keeps
// its own.
TEST_F(ContactDetailsPaneProgram, TheCategoryRowShowsAndSetsTheContactsPrimaryCategory)
{
    ASSERT_NO_FATAL_FAILURE(show(QStringLiteral("Ada")));
    EXPECT_EQ(text(categoryRow), QStringLiteral("No Category"));
    click(categoryRow, QPoint(3, 8));
    QStringList offered;
    for (const QJsonValue &item : popupItems())
        offered << item.toObject().value(QLatin1String("text")).toString();
    ASSERT_TRUE(offered.contains(QStringLiteral("Friends"))) << offered.join(QLatin1Char('|')).toStdString();
    choosePopupItem(QStringLiteral("Friends"));
    sync(500);
    EXPECT_TRUE(rowOf(QStringLiteral("Ada")).contains(QLatin1String("Friends"))) << rowOf(QStringLiteral("Ada")).toStdString();
    EXPECT_FALSE(rowOf(QStringLiteral("Alan")).contains(QLatin1String("Friends")));

    ASSERT_NO_FATAL_FAILURE(restartOnTheSameHome());
    chooseModule(QStringLiteral("Contacts"));
    ASSERT_NO_FATAL_FAILURE(show(QStringLiteral("Ada")));
    EXPECT_EQ(text(categoryRow), QStringLiteral("Friends"));
    ASSERT_NO_FATAL_FAILURE(show(QStringLiteral("Alan")));
    EXPECT_EQ(text(categoryRow), QStringLiteral("No Category"));
}

} // namespace
} // namespace programtest
