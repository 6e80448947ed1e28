// The metadata index beside the running program: the index keeps step with
// the metadata files the program writes, so a search finds an event by the
// title it has now, and no longer by the one it had.

#include "ProgramFixture.h"

#include "platform/testmain/TestPaths.h"



namespace programtest {
namespace {

class MetadataIndexJourney : public ProgramFixture
{
protected:
    void TearDown() override
    {
        if (server.state() != QProcess::NotRunning) {
            server.kill();
            server.waitForFinished(5000);
        }
        ProgramFixture::TearDown();
    }

    QProcessEnvironment indexEnvironment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home());
        env.insert(QStringLiteral("XDG_CACHE_HOME"), home() + QStringLiteral("/.cache"));
        return env;
    }

    QStringList indexArguments() const
    {
        return {QStringLiteral("--folder"), home() + QStringLiteral("/.cache/Metadata/Pelmora"), QStringLiteral("--index"),
                home() + QStringLiteral("/index.sqlite")};
    }

    // The index keeping step with the metadata folder, as a desktop session runs it.
    bool startIndex()
    {
        server.setProcessEnvironment(indexEnvironment());
        server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        server.start(testsupport::buildPath(QStringLiteral(PELMORA_METADATA_INDEX_PROGRAM)), indexArguments());
        return server.waitForStarted(10000);
    }

    // The display names of the index's hits for the words.
    QStringList search(const QString &words) const
    {
        QProcess run;
        run.setProcessEnvironment(indexEnvironment());
        run.start(testsupport::buildPath(QStringLiteral(PELMORA_METADATA_INDEX_PROGRAM)),
                  indexArguments() + QStringList{QStringLiteral("--search"), words});
        if (!run.waitForFinished(10000))
            return {QStringLiteral("(the search did not end)")};
        QStringList names;
        for (const QString &line : QString::fromUtf8(run.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            names << line.section(QLatin1Char('\t'), 2);
        return names;
    }

    QProcess server;
};

TEST_F(MetadataIndexJourney, AnEventRetitledIsFoundByItsNewTitleOnly)
{
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    ASSERT_TRUE(startIndex());
    newEvent(QStringLiteral("Zanzibar briefing"));
    EXPECT_TRUE(eventually([this] { return search(QStringLiteral("Zanzibar")).contains(QStringLiteral("Zanzibar briefing")); }))
        << search(QStringLiteral("Zanzibar")).join(QLatin1Char('|')).toStdString();

    chooseModule(QStringLiteral("Events"));
    ASSERT_TRUE(select(QStringLiteral("Zanzibar briefing"), {.window = QStringLiteral("WABMainWindow")}));
    sync();
    const QString main = QStringLiteral("WABMainWindow");
    const Locator pencil{.window = main, .cls = QStringLiteral("WABMetalOnOffButton"),
                         .text = QStringLiteral("Quick Edit Event")};
    click(pencil);
    click({.window = main, .cls = QStringLiteral("WTKARTitleTextField")});
    key(QStringLiteral("Ctrl+A"));
    type(QStringLiteral("Kilimanjaro briefing"));
    click(pencil);
    sync();

    EXPECT_TRUE(eventually([this] {
        return search(QStringLiteral("Kilimanjaro")).contains(QStringLiteral("Kilimanjaro briefing"));
    })) << search(QStringLiteral("briefing")).join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(eventually([this] { return search(QStringLiteral("Zanzibar")).isEmpty(); }))
        << search(QStringLiteral("Zanzibar")).join(QLatin1Char('|')).toStdString();
}

// Every kind of record the program keeps is found with what its importer
// adds: tasks, events and projects by the kind of their importer, a call
// by its subject and the words given to its coded device ("Phone").
TEST_F(MetadataIndexJourney, EachKindOfRecordIsFoundWithWhatItsImporterAdds)
{
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    ASSERT_TRUE(startIndex());
    makeSampleRecords({}, 1);
    ASSERT_NO_FATAL_FAILURE(logCommunication(QStringLiteral("File > New > New Phone Call"), QStringLiteral("Quarrington review")));

    const struct
    {
        const char *words;
        const char *found;
    } cases[] = {
        {"NV4Task", "Sample task 1"},
        {"NV4Event", "Sample event 1"},
        {"NV4Project", "Sample project 1"},
        {"Quarrington Phone", "Quarrington review"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.words);
        EXPECT_TRUE(eventually([&] { return search(QLatin1String(c.words)).contains(QLatin1String(c.found)); }))
            << search(QLatin1String(c.words)).join(QLatin1Char('|')).toStdString();
    }
    // A kind is that of its own importer only.
    EXPECT_FALSE(search(QStringLiteral("NV4Task")).contains(QStringLiteral("Sample project 1")));
    EXPECT_FALSE(search(QStringLiteral("NV4Project")).contains(QStringLiteral("Sample task 1")));
}

// Nobody starts the index by hand: the program starts its helper, and the
// helper keeps the index of the session (its default file), once.
TEST_F(MetadataIndexJourney, TheHelperKeepsTheSessionsIndexRunning)
{
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    const QStringList index = waitForProgram(QStringLiteral("MetadataIndex"));
    ASSERT_FALSE(index.isEmpty()) << "the helper started no metadata index";
    EXPECT_FALSE(waitForProgram(QStringLiteral("PelmoraHelper")).isEmpty());
    const QString indexFile = home() + QStringLiteral("/.cache/Pelmora/MetadataIndex.sqlite");
    const auto sessionSearch = [this, &indexFile](const QString &words) {
        QProcess run;
        run.setProcessEnvironment(indexEnvironment());
        run.start(testsupport::buildPath(QStringLiteral(PELMORA_METADATA_INDEX_PROGRAM)),
                  {QStringLiteral("--index"), indexFile, QStringLiteral("--search"), words});
        QStringList names;
        if (!run.waitForFinished(10000))
            return QStringList{QStringLiteral("(the search did not end)")};
        for (const QString &line : QString::fromUtf8(run.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            names << line.section(QLatin1Char('\t'), 2);
        return names;
    };
    newEvent(QStringLiteral("Tangerine offsite"));
    EXPECT_TRUE(eventually([&] { return sessionSearch(QStringLiteral("Tangerine")).contains(QStringLiteral("Tangerine offsite")); }))
        << sessionSearch(QStringLiteral("Tangerine")).join(QLatin1Char('|')).toStdString();

    // A second server on the same index leaves it to the first and ends.
    QProcess second;
    second.setProcessEnvironment(indexEnvironment());
    second.start(testsupport::buildPath(QStringLiteral(PELMORA_METADATA_INDEX_PROGRAM)), {QStringLiteral("--index"), indexFile});
    ASSERT_TRUE(second.waitForFinished(10000)) << "two servers keep one index";
    EXPECT_EQ(second.exitCode(), 0);
}

} // namespace
} // namespace programtest
