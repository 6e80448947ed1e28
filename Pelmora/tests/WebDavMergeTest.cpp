// Merging three versions of a calendar item or card, and the sync state file.

#include "WABDavContentMerge.h"
#include "WABDavSyncError.h"
#include "WABDavSyncState.h"

#include "WDVKError.h"

#include <QNetworkReply>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A calendar of one event with the given lines inside the VEVENT.
QByteArray mergeCalendar(const QByteArray &eventLines, const QByteArray &extra = {})
{
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//EN\r\n" + extra
        + "BEGIN:VEVENT\r\nUID:e1\r\nDTSTART:20261214T090000Z\r\n" + eventLines + "END:VEVENT\r\nEND:VCALENDAR\r\n";
}

const QByteArray kParis = "BEGIN:VTIMEZONE\r\nTZID:Europe/Paris\r\nBEGIN:STANDARD\r\nDTSTART:19701025T030000\r\n"
                          "TZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n";

const QByteArray kForeignAlarm = "BEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER:-PT15M\r\nDESCRIPTION:Other client\r\nEND:VALARM\r\n";

} // namespace

struct DavMergeCase
{
    const char *name;
    QByteArray base, mine, theirs;
    QList<QByteArray> present; // lines the merged body holds
    QList<QByteArray> absent;  // lines it does not
    bool conflict;
};

class DavContentMerge : public ::testing::TestWithParam<DavMergeCase>
{
};

TEST_P(DavContentMerge, TakesEachSidesChangeAndKeepsWhatOnlyOneSideKnows)
{
    const DavMergeCase &c = GetParam();
    const WABDavContentMerge::Result result = WABDavContentMerge::merge(c.base, c.mine, c.theirs);
    EXPECT_EQ(result.conflict, c.conflict);
    for (const QByteArray &line : c.present)
        EXPECT_TRUE(result.body.contains(line)) << line.constData() << "\nin\n" << result.body.constData();
    for (const QByteArray &line : c.absent)
        EXPECT_FALSE(result.body.contains(line)) << line.constData() << "\nin\n" << result.body.constData();
}

INSTANTIATE_TEST_SUITE_P(Cases, DavContentMerge, ::testing::Values(
    DavMergeCase { "different fields",
                mergeCalendar("SUMMARY:Old\r\nLOCATION:Room 1\r\n"), mergeCalendar("SUMMARY:New\r\nLOCATION:Room 1\r\n"),
                mergeCalendar("SUMMARY:Old\r\nLOCATION:Room 2\r\n"),
                { "SUMMARY:New", "LOCATION:Room 2" }, { "SUMMARY:Old", "LOCATION:Room 1" }, false },
    DavMergeCase { "same field, mine later",
                mergeCalendar("SUMMARY:Old\r\nDTSTAMP:20260101T000000Z\r\n"),
                mergeCalendar("SUMMARY:Mine\r\nDTSTAMP:20260301T000000Z\r\n"),
                mergeCalendar("SUMMARY:Theirs\r\nDTSTAMP:20260201T000000Z\r\n"),
                { "SUMMARY:Mine", "DTSTAMP:20260301T000000Z" }, { "SUMMARY:Theirs" }, true },
    DavMergeCase { "same field, theirs later",
                mergeCalendar("SUMMARY:Old\r\nLAST-MODIFIED:20260101T000000Z\r\n"),
                mergeCalendar("SUMMARY:Mine\r\nLAST-MODIFIED:20260201T000000Z\r\n"),
                mergeCalendar("SUMMARY:Theirs\r\nLAST-MODIFIED:20260301T000000Z\r\n"),
                { "SUMMARY:Theirs" }, { "SUMMARY:Mine" }, true },
    // What this program's export never writes stays as the server has it.
    DavMergeCase { "unknown and X- properties and foreign alarms",
                mergeCalendar("SUMMARY:Old\r\n"), mergeCalendar("SUMMARY:New\r\n"),
                mergeCalendar("SUMMARY:Old\r\nX-OTHER-CLIENT:keep me\r\nCOLOR:teal\r\n" + kForeignAlarm),
                { "SUMMARY:New", "X-OTHER-CLIENT:keep me", "COLOR:teal", "DESCRIPTION:Other client" }, {}, false },
    DavMergeCase { "a property removed on one side",
                mergeCalendar("SUMMARY:Old\r\nLOCATION:Room 1\r\n"), mergeCalendar("SUMMARY:Old\r\n"),
                mergeCalendar("SUMMARY:Old\r\nLOCATION:Room 1\r\n"), {}, { "LOCATION" }, false },
    DavMergeCase { "time zones kept",
                mergeCalendar("SUMMARY:Old\r\n"), mergeCalendar("SUMMARY:New\r\n"),
                mergeCalendar("SUMMARY:Old\r\n",
                         "BEGIN:VTIMEZONE\r\nTZID:Europe/Paris\r\nBEGIN:STANDARD\r\nDTSTART:19701025T030000\r\n"
                         "TZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n"),
                { "TZID:Europe/Paris", "TZOFFSETTO:+0100", "SUMMARY:New" }, {}, false },
    // An instance moved on the server joins a series changed here.
    DavMergeCase { "an override added on one side",
                mergeCalendar("SUMMARY:Series\r\nRRULE:FREQ=DAILY;COUNT=5\r\n"),
                mergeCalendar("SUMMARY:Series renamed\r\nRRULE:FREQ=DAILY;COUNT=5\r\n"),
                mergeCalendar("SUMMARY:Series\r\nRRULE:FREQ=DAILY;COUNT=5\r\n")
                    .replace("END:VCALENDAR", "BEGIN:VEVENT\r\nUID:e1\r\nRECURRENCE-ID:20261215T090000Z\r\n"
                                              "DTSTART:20261215T140000Z\r\nSUMMARY:Moved\r\nEND:VEVENT\r\nEND:VCALENDAR"),
                { "SUMMARY:Series renamed", "RECURRENCE-ID:20261215T090000Z", "SUMMARY:Moved" }, {}, false },
    DavMergeCase { "cards",
                "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:c1\r\nFN:Ann\r\nTEL:1\r\nEND:VCARD\r\n",
                "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:c1\r\nFN:Ann Smith\r\nTEL:1\r\nEND:VCARD\r\n",
                "BEGIN:VCARD\r\nVERSION:4.0\r\nUID:c1\r\nFN:Ann\r\nTEL:2\r\nX-SOCIAL:ann\r\nEND:VCARD\r\n",
                { "FN:Ann Smith", "TEL:2", "X-SOCIAL:ann" }, { "TEL:1" }, false }),
    [](const ::testing::TestParamInfo<DavMergeCase> &info) {
        std::string name = info.param.name;
        for (char &c : name)
            if (!isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

// A change made here since the last sync, made to the server's copy of the
// same version, which another client wrote in its own form.
struct DavRebaseCase
{
    const char *name;
    QByteArray base, mine, onto;
    QList<QByteArray> present;
    QList<QByteArray> absent;
};

TEST(DavContentRebase, TakesEveryChangeMadeHereOverTheOtherFormOfTheSameVersion)
{
    const QByteArray moved = "BEGIN:VEVENT\r\nUID:e1\r\nRECURRENCE-ID:20261215T090000Z\r\n"
                             "DTSTART:20261215T140000Z\r\nSUMMARY:Moved\r\nEND:VEVENT\r\n";
    // The same instance as another client writes it: other stamps, other order.
    const QByteArray movedThere = "BEGIN:VEVENT\r\nDTSTAMP:20260101T000000Z\r\nUID:e1\r\nSUMMARY:Moved\r\n"
                                  "RECURRENCE-ID;VALUE=DATE-TIME:20261215T090000Z\r\nDTSTART:20261215T140000Z\r\n"
                                  "X-OTHER:1\r\nEND:VEVENT\r\n";
    const auto withInstance = [](QByteArray body, const QByteArray &instance) {
        return body.replace("END:VCALENDAR", instance + "END:VCALENDAR");
    };
    const QByteArray series = mergeCalendar("SUMMARY:Series\r\nRRULE:FREQ=DAILY;COUNT=5\r\n");
    const QByteArray seriesThere = mergeCalendar("SUMMARY;LANGUAGE=en:Series\r\nRRULE:FREQ=DAILY;COUNT=5\r\nX-KEEP:yes\r\n"
                                                 "DTSTAMP:20990101T000000Z\r\n");
    const DavRebaseCase cases[] = {
        { "a moved instance removed here", withInstance(series, moved), series, withInstance(seriesThere, movedThere),
          { "RRULE:FREQ=DAILY;COUNT=5", "X-KEEP:yes" }, { "RECURRENCE-ID", "SUMMARY:Moved" } },
        { "a property changed here, the other stamped later", series,
          mergeCalendar("SUMMARY:Renamed\r\nRRULE:FREQ=DAILY;COUNT=5\r\n"), seriesThere,
          { "SUMMARY:Renamed", "X-KEEP:yes" }, { "LANGUAGE=en:Series" } },
        { "a property removed here", mergeCalendar("SUMMARY:Series\r\nLOCATION:Room 1\r\n"),
          mergeCalendar("SUMMARY:Series\r\n"), mergeCalendar("LOCATION;LANGUAGE=en:Room 1\r\nSUMMARY:Series\r\n"),
          { "SUMMARY:Series" }, { "LOCATION" } },
        { "a zone the other writer does without", mergeCalendar("DTSTART;TZID=Europe/Paris:20261214T100000\r\n", kParis),
          mergeCalendar("DTSTART;TZID=Europe/Paris:20261214T110000\r\n", kParis), mergeCalendar("SUMMARY:Series\r\n"),
          { "TZID:Europe/Paris", "DTSTART;TZID=Europe/Paris:20261214T110000" }, {} },
        { "nothing changed here", withInstance(series, moved), withInstance(series, moved),
          withInstance(seriesThere, movedThere), { "X-OTHER:1", "X-KEEP:yes", "RECURRENCE-ID" }, {} },
    };
    for (const DavRebaseCase &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray body = WABDavContentMerge::rebase(c.base, c.mine, c.onto);
        for (const QByteArray &line : c.present)
            EXPECT_TRUE(body.contains(line)) << line.constData() << "\nin\n" << body.constData();
        for (const QByteArray &line : c.absent)
            EXPECT_FALSE(body.contains(line)) << line.constData() << "\nin\n" << body.constData();
    }
}

TEST(DavContentMergeLines, FoldsLongLinesAndReadsFoldedOnes)
{
    const QByteArray summary = "SUMMARY:" + QByteArray(200, 'x') + "\xC3\xA9" + QByteArray(60, 'y');
    const QByteArray merged = WABDavContentMerge::merge({}, mergeCalendar(summary + "\r\n"), {}).body;
    for (const QByteArray &line : merged.split('\n'))
        EXPECT_LE(line.size(), 76) << line.constData(); // 75 octets and the CR
    EXPECT_EQ(WABDavContentMerge::firstValue(merged, "SUMMARY").toUtf8(), summary.mid(8));
}

TEST(DavContentMergeLines, StampsEachItemAndCardWithTheChangeTime)
{
    const QDateTime time(QDate(2026, 12, 16), QTime(23, 5, 7), Qt::UTC);
    const QByteArray stamped = WABDavContentMerge::withChangeTime(
        mergeCalendar("SUMMARY:A\r\nLAST-MODIFIED:20200101T000000Z\r\n" + kForeignAlarm), time);
    EXPECT_EQ(stamped.count("LAST-MODIFIED"), 1) << stamped.constData(); // the alarm gets none
    EXPECT_TRUE(stamped.contains("LAST-MODIFIED:20261216T230507Z"));
    const QByteArray card = WABDavContentMerge::withChangeTime(
        "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:c\r\nFN:A\r\nREV:2001\r\nEND:VCARD\r\n", time);
    EXPECT_TRUE(card.contains("REV:20261216T230507Z")) << card.constData();
    EXPECT_FALSE(card.contains("REV:2001"));
}

// What goes to a server is in the form it takes, whichever side wrote the
// lines: UTC without a zone, a card's pictures and VERSION as its version
// asks.
TEST(DavContentMergeLines, WritesWhatIsSentInTheFormAServerTakes)
{
    const struct
    {
        const char *name;
        QByteArray body;
        QByteArrayList has;
        QByteArrayList hasNot;
    } cases[] = {
        { "a UTC time with a zone",
          "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nUID:a\r\nDTSTART;TZID=Etc/UTC:20261228T180000Z\r\n"
          "DTEND;TZID=Europe/Berlin:20261228T200000\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n",
          { "DTSTART:20261228T180000Z", "DTEND;TZID=Europe/Berlin:20261228T200000" }, { "TZID=Etc/UTC" } },
        { "a vCard 3 picture in a vCard 4 card, VERSION late",
          "BEGIN:VCARD\r\nFN:A\r\nPHOTO;ENCODING=b;TYPE=PNG:iVBORw0K\r\nUID:a\r\nVERSION:4.0\r\nEND:VCARD\r\n",
          { "BEGIN:VCARD\r\nVERSION:4.0\r\n", "PHOTO:data:image/png;base64,iVBORw0K" }, { "ENCODING" } },
        { "a data URI in a vCard 3 card",
          "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:A\r\nPHOTO:data:image/jpeg;base64,/9j/4AAQ\r\nEND:VCARD\r\n",
          { "PHOTO;ENCODING=b;TYPE=JPEG:/9j/4AAQ" }, { "data:" } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray written = WABDavContentMerge::asResource(c.body);
        for (const QByteArray &part : c.has)
            EXPECT_TRUE(written.contains(part)) << part.constData() << "\n" << written.constData();
        for (const QByteArray &part : c.hasNot)
            EXPECT_FALSE(written.contains(part)) << part.constData() << "\n" << written.constData();
    }
}

TEST(DavSyncErrors, TellWhatWentWrongInWordsAUserCanAct)
{
    const struct
    {
        WDVKError error;
        WABDavSyncError::Kind kind;
    } cases[] = {
        { WDVKError::make(WDVKCalDAVErrorDomain, 0, QStringLiteral("Authentication challenge failed!")),
          WABDavSyncError::Kind::WrongPassword },
        { WDVKError::make(WDVKCalDAVErrorDomain, 401, QStringLiteral("Error during request")),
          WABDavSyncError::Kind::WrongPassword },
        { WDVKError::make(WDVKNetworkErrorDomain, QNetworkReply::SslHandshakeFailedError, QStringLiteral("SSL")),
          WABDavSyncError::Kind::CertificateRefused },
        { WDVKError::make(WDVKNetworkErrorDomain, QNetworkReply::ConnectionRefusedError, QStringLiteral("refused")),
          WABDavSyncError::Kind::ServerGone },
        { WDVKError::make(WDVKNetworkErrorDomain, QNetworkReply::HostNotFoundError, QStringLiteral("no host")),
          WABDavSyncError::Kind::ServerGone },
        { WDVKError::make(WDVKCalDAVErrorDomain, 507, QStringLiteral("full")), WABDavSyncError::Kind::QuotaExceeded },
        { WDVKError::make(WDVKCalDAVErrorDomain, 403, QStringLiteral("no")), WABDavSyncError::Kind::Forbidden },
        { WDVKError::make(WDVKCalDAVErrorDomain, 500, QStringLiteral("oops")), WABDavSyncError::Kind::ServerFailed },
        { WDVKError::make(WDVKCalDAVErrorDomain, 207, QStringLiteral("unreadable")), WABDavSyncError::Kind::ServerError },
    };
    for (const auto &c : cases) {
        const WABDavSyncError error = WABDavSyncError::fromDavError(c.error);
        SCOPED_TRACE(c.error.description.toStdString());
        EXPECT_EQ(error.kind, c.kind);
        EXPECT_FALSE(error.message.isEmpty());
        EXPECT_TRUE(error.detail.contains(c.error.description));
    }
    // A server's own failure says so, with its status.
    const WABDavSyncError failed = WABDavSyncError::fromDavError(WDVKError::make(WDVKCalDAVErrorDomain, 500, QStringLiteral("oops")));
    EXPECT_TRUE(failed.message.contains(QLatin1String("server failed"))) << failed.message.toStdString();
    EXPECT_TRUE(failed.message.contains(QLatin1String("500"))) << failed.message.toStdString();
    // The kit's own sentence for withheld credentials is shown as it is.
    const QString withheld = QStringLiteral("The password was not sent: it belongs to https://a.example.");
    const WABDavSyncError error = WABDavSyncError::fromDavError(WDVKError::make(WDVKCalDAVErrorDomain, 0, withheld));
    EXPECT_EQ(error.kind, WABDavSyncError::Kind::CredentialsWithheld);
    EXPECT_EQ(error.message, withheld);
    EXPECT_FALSE(WABDavSyncError::fromDavError(WDVKError()).isError());
}

TEST(DavSyncStateFile, KeepsVersionsResourcesAndQueuedChangesAcrossReopening)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("state/DavSync.sqlite"));
    qint64 id = 0;
    {
        WABDavSyncState state(path);
        ASSERT_TRUE(state.isOpen()) << state.lastError().toStdString();
        id = state.collectionId(QStringLiteral("ann@host:443"), QStringLiteral("/ann/work/"), 0);
        ASSERT_NE(id, 0);
        EXPECT_EQ(state.collectionId(QStringLiteral("ann@host:443"), QStringLiteral("/ann/work/"), 0), id);
        EXPECT_NE(state.collectionId(QStringLiteral("bob@host:443"), QStringLiteral("/ann/work/"), 0), id);
        ASSERT_TRUE(state.setVersion(id, QStringLiteral("token-1"), QStringLiteral("ctag-1")));
        // Hrefs and ids from the server are values, never statement text.
        const QString href = QStringLiteral("/ann/work/it's \"odd\"; DROP TABLE resources;--.ics");
        ASSERT_TRUE(state.putResource(id, { href, QStringLiteral("\"e1\""), QStringLiteral("L1"), "BODY", "LOCAL" }));
        ASSERT_TRUE(state.queueChange(id, { QStringLiteral("L2"), WABDavSyncState::Change::Write, {}, {}, {} }));
        ASSERT_TRUE(state.queueChange(id, { QStringLiteral("L1"), WABDavSyncState::Change::Delete, href, {}, {} }));
        // A later change of a record replaces its earlier one, and goes last.
        ASSERT_TRUE(state.queueChange(id, { QStringLiteral("L2"), WABDavSyncState::Change::Delete, {}, {}, {} }));
    }
    WABDavSyncState state(path);
    ASSERT_TRUE(state.isOpen());
    EXPECT_EQ(state.syncToken(id), QStringLiteral("token-1"));
    EXPECT_EQ(state.ctag(id), QStringLiteral("ctag-1"));
    const auto resource = state.resourceForLocalId(id, QStringLiteral("L1"));
    ASSERT_TRUE(resource);
    EXPECT_EQ(resource->body, QByteArray("BODY"));
    EXPECT_EQ(resource->localBody, QByteArray("LOCAL"));
    EXPECT_TRUE(state.resource(id, resource->href));
    const auto queued = state.pendingChanges(id);
    ASSERT_EQ(queued.size(), 2);
    EXPECT_EQ(queued[0].localId, QStringLiteral("L1"));
    EXPECT_EQ(queued[1].localId, QStringLiteral("L2"));
    EXPECT_EQ(queued[1].change, WABDavSyncState::Change::Delete);

    ASSERT_TRUE(state.forgetCollection(id));
    EXPECT_EQ(state.resourceCount(id), 0);
    EXPECT_EQ(state.pendingCount(id), 0);
}

// Two state files open on one file, as two syncs of one account may be: what
// one writes, the other reads at its next question, even when its last
// question stopped at the first of the rows it matched.
TEST(DavSyncStateFile, ReadsWhatAnotherConnectionWroteSinceItsLastQuestion)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("DavSync.sqlite"));
    WABDavSyncState writer(path);
    WABDavSyncState reader(path);
    ASSERT_TRUE(writer.isOpen() && reader.isOpen());
    const qint64 id = writer.collectionId(QStringLiteral("ann@host:443"), QStringLiteral("/ann/work/"), 0);
    ASSERT_EQ(reader.collectionId(QStringLiteral("ann@host:443"), QStringLiteral("/ann/work/"), 0), id);
    const QString href = QStringLiteral("/ann/work/a.ics");
    // Two resources of one local id: reading it stops at the first row.
    ASSERT_TRUE(writer.putResource(id, { href, QStringLiteral("\"e1\""), QStringLiteral("L1"), "ONE", "LOCAL" }));
    ASSERT_TRUE(writer.putResource(id, { QStringLiteral("/ann/work/b.ics"), QStringLiteral("\"f1\""), QStringLiteral("L1"),
                                         "TWO", "LOCAL" }));
    for (const QString &etag : { QStringLiteral("\"e2\""), QStringLiteral("\"e3\"") }) {
        ASSERT_TRUE(reader.resourceForLocalId(id, QStringLiteral("L1")));
        ASSERT_TRUE(reader.resource(id, href));
        ASSERT_TRUE(writer.putResource(id, { href, etag, QStringLiteral("L1"), "ONE", "LOCAL" }));
        const auto seen = reader.resource(id, href);
        ASSERT_TRUE(seen);
        EXPECT_EQ(seen->etag, etag);
    }
    ASSERT_TRUE(writer.removeResource(id, href));
    EXPECT_FALSE(reader.resource(id, href));
    // The reader's questions hold no lock that keeps the writer out.
    EXPECT_TRUE(writer.begin());
    EXPECT_TRUE(writer.setVersion(id, QStringLiteral("token-2"), QString()));
    EXPECT_TRUE(writer.commit());
    EXPECT_EQ(reader.syncToken(id), QStringLiteral("token-2"));
}
