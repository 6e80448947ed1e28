// The communication log in the assembled program: a call, a chat, a fax and
// an SMS logged through File > New are listed by the communication center
// under their kind and kept after a restart.

#include "ProgramFixture.h"

#include <algorithm>

namespace programtest {
namespace {

class CommunicationLog : public StartedProgramFixture
{
};

TEST_F(CommunicationLog, EachKindLoggedFromTheFileMenuIsListedAndKept)
{
    struct Logged
    {
        QString command;
        QString subject;
    };
    const QList<Logged> records{
        {QStringLiteral("File > New > New Phone Call"), QStringLiteral("Call about the roof")},
        {QStringLiteral("File > New > New Chat"), QStringLiteral("Chat about the garden")},
        {QStringLiteral("File > New > New Fax"), QStringLiteral("Fax of the contract")},
        {QStringLiteral("File > New > SMS"), QStringLiteral("Text about dinner")},
    };
    const QString main = QStringLiteral("WABMainWindow");
    chooseModule(QStringLiteral("Communications"));
    for (const Logged &record : records)
        ASSERT_NO_FATAL_FAILURE(logCommunication(record.command, record.subject));
    // The records of the source chosen ("All"), beside the sources.
    const Locator results{.window = main, .name = QStringLiteral("WABComCenterResultTable")};
    const auto listed = [&](const QString &subject) {
        const QStringList shown = rows(results);
        return std::any_of(shown.begin(), shown.end(), [&](const QString &row) { return row.contains(subject); });
    };
    for (const Logged &record : records)
        EXPECT_TRUE(listed(record.subject)) << record.command.toStdString() << ": "
                                            << rows(results).join(u'|').toStdString();
    ASSERT_NO_FATAL_FAILURE(restartOnTheSameHome());
    chooseModule(QStringLiteral("Communications"));
    sync();
    for (const Logged &record : records) {
        EXPECT_TRUE(storesHold(record.subject)) << record.command.toStdString();
        EXPECT_TRUE(listed(record.subject)) << record.command.toStdString() << ": "
                                            << rows(results).join(u'|').toStdString();
    }
}

// A fax logged from the File menu is dated the moment it was logged, not
// the midnight of that day.
TEST_F(CommunicationLog, AFaxLoggedFromTheFileMenuIsDatedTheMomentItWasLogged)
{
    chooseModule(QStringLiteral("Communications"));
    const QDateTime before = QDateTime::currentDateTime();
    ASSERT_NO_FATAL_FAILURE(logCommunication(QStringLiteral("File > New > New Fax"), QStringLiteral("Fax of the lease")));
    const QDateTime after = QDateTime::currentDateTime();
    const Locator results{.window = QStringLiteral("WABMainWindow"), .name = QStringLiteral("WABComCenterResultTable")};
    QString row;
    for (const QString &shown : rows(results))
        if (shown.contains(QLatin1String("Fax of the lease")))
            row = shown;
    ASSERT_FALSE(row.isEmpty()) << rows(results).join(u'|').toStdString();
    // The list's date cell holds the record's moment.
    QDateTime dated;
    for (const QString &cell : row.split(u'\t'))
        if (const QDateTime moment = QDateTime::fromString(cell, Qt::ISODateWithMs); moment.isValid())
            dated = moment;
    ASSERT_TRUE(dated.isValid()) << row.toStdString();
    EXPECT_GE(dated, before.addSecs(-1)) << row.toStdString();
    EXPECT_LE(dated, after.addSecs(1)) << row.toStdString();
}

} // namespace
} // namespace programtest
