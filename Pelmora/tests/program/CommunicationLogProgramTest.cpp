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
        {QStringLiteral("File > New > New SMS"), QStringLiteral("Text about dinner")},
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
    sync(500);
    for (const Logged &record : records) {
        EXPECT_TRUE(storesHold(record.subject)) << record.command.toStdString();
        EXPECT_TRUE(listed(record.subject)) << record.command.toStdString() << ": "
                                            << rows(results).join(u'|').toStdString();
    }
}

} // namespace
} // namespace programtest
