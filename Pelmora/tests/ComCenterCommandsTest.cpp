#include "../../WexaComKit/tests/ComFixture.h"

#include "WABComCenterCommands.h"
#include "WABComDocumentFiles.h"

#include "WCMKCoreCall.h"
#include "WCMKCoreDocument.h"
#include "WCMKCoreEmail.h"

#include "platform/objectstore/FetchRequest.h"
#include "platform/ui/Alert.h"

#include <QMenu>

namespace C = WABComCenterCommands;

TEST(ComCenterCommands, ANewEventStartsAnHourFromNowWithoutSeconds)
{
    const struct { QDateTime now; QDateTime start; QDateTime end; } cases[] = {
        {QDateTime(QDate(2026, 3, 10), QTime(23, 40, 30)), QDateTime(QDate(2026, 3, 11), QTime(0, 40)),
         QDateTime(QDate(2026, 3, 11), QTime(1, 40))},
        {QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59)), QDateTime(QDate(2027, 1, 1), QTime(0, 59)),
         QDateTime(QDate(2027, 1, 1), QTime(1, 59))},
        {QDateTime(QDate(2026, 3, 10), QTime(10, 15, 42)), QDateTime(QDate(2026, 3, 10), QTime(11, 15)),
         QDateTime(QDate(2026, 3, 10), QTime(12, 15))},
    };
    for (const auto &c : cases) {
        const C::EventTimes times = C::newEventTimes(c.now);
        EXPECT_EQ(times.start, c.start) << c.now.toString().toStdString();
        EXPECT_EQ(times.end, c.end) << c.now.toString().toStdString();
    }
}

TEST(ComCenterCommands, TitlesByKindAndCount)
{
    EXPECT_EQ(C::newEventTitle(QStringLiteral("calls"), 1), QStringLiteral("New appointment from phone call communication"));
    EXPECT_EQ(C::newEventTitle(QStringLiteral("emails"), 2), QStringLiteral("New appointment from email communications"));
    EXPECT_EQ(C::newEventTitle(QStringLiteral("sms"), 0), QStringLiteral("New appointment from SMS communication"));
    // A smart filter has no binding key: the generic title.
    EXPECT_EQ(C::newEventTitle(QString(), 3), QStringLiteral("New appointment from communications"));
    EXPECT_EQ(C::newTaskTitle(QStringLiteral("documents"), 1), QStringLiteral("New task from mailing communication"));
    EXPECT_EQ(C::newTaskTitle(QStringLiteral("records"), 1), QStringLiteral("New task from communication"));
}

TEST(ComCenterCommands, CommandsAreOnForTheSelectionsThatAllowThem)
{
    using C = WABComCenterCommands::Command;
    using S = WABComCenterCommands::Selection;
    const S none{};
    const S oneCall{1, false, true, true, false};
    const S oneEmail{1, true, false, false, true};
    const S twoCalls{2, false, true, false, false};
    const struct { C command; bool none, oneCall, oneEmail, twoCalls; } cases[] = {
        {C::AddCall, true, true, true, true},
        {C::Open, false, false, true, false},
        {C::Edit, false, true, false, true},
        {C::Delete, false, true, false, true},
        {C::QuickEdit, false, true, false, false},
        {C::QuickLook, false, false, true, false},
        {C::OpenInSeparateWindow, false, true, true, true},
        {C::CreateEvent, false, true, true, true},
        {C::Print, false, true, true, true},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(WABComCenterCommands::isCommandEnabled(c.command, none), c.none) << int(c.command);
        EXPECT_EQ(WABComCenterCommands::isCommandEnabled(c.command, oneCall), c.oneCall) << int(c.command);
        EXPECT_EQ(WABComCenterCommands::isCommandEnabled(c.command, oneEmail), c.oneEmail) << int(c.command);
        EXPECT_EQ(WABComCenterCommands::isCommandEnabled(c.command, twoCalls), c.twoCalls) << int(c.command);
    }
    EXPECT_EQ(WABComCenterCommands::entityToAdd(C::AddMailing), QStringLiteral("Document"));
    EXPECT_TRUE(WABComCenterCommands::entityToAdd(C::Print).isEmpty());
    EXPECT_EQ(WABComCenterCommands::commandShortcut(C::AddSms), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_4))
        << "New SMS is Command-Option-4";
    EXPECT_TRUE(WABComCenterCommands::commandShortcut(C::AddCall).isEmpty());
}

using ComCenterOpening = ComFixture;

TEST_F(ComCenterOpening, OpeningFollowsTheRecordTheDefaultAndTheOptionKey)
{
    using O = C::Opening;
    auto *call = insert<WCMKCoreCall>(QStringLiteral("Call")); // editable, no file
    auto *email = insert<WCMKCoreEmail>(QStringLiteral("Email")); // only openable
    auto *mailing = insert<WCMKCoreDocument>(QStringLiteral("Document")); // editable and openable
    const struct
    {
        const char *what;
        WCMKCoreRecord *record;
        qint64 index;
        bool option;
        O open, cell;
    } cases[] = {
        {"call, edit", call, 0, false, O::EditInWindow, O::Nothing},
        {"call, show", call, 1, false, O::ShowInWindow, O::Nothing},
        {"call, quick edit", call, 2, false, O::QuickEdit, O::Nothing},
        {"call, unknown default", call, 7, false, O::Nothing, O::Nothing},
        {"call, Option changes nothing", call, 0, true, O::EditInWindow, O::Nothing},
        {"e-mail", email, 0, false, O::OpenOutside, O::OpenOutside},
        {"e-mail with Option", email, 2, true, O::ShowInWindow, O::ShowInWindow},
        {"mailing", mailing, 1, false, O::ShowInWindow, O::FilesMenu},
        {"mailing with Option", mailing, 1, true, O::ShowInWindow, O::FilesMenu},
        {"none", nullptr, 0, true, O::Nothing, O::Nothing},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(C::openingForRecord(c.record, c.index, c.option), c.open) << c.what;
        EXPECT_EQ(C::openingFromCell(c.record, c.option), c.cell) << c.what;
    }
}

TEST_F(ComCenterOpening, ADocumentsFilesMenuOffersItsFilesAndDisablesTheOnesGone)
{
    auto *mailing = insert<WCMKCoreDocument>(QStringLiteral("Document"));
    const auto file = [&](const QString &path) {
        platform::ManagedObject *row = context()->insertNewObjectForEntityForName(QStringLiteral("File"));
        row->setValueForKey(path, QStringLiteral("path"));
        return row;
    };
    const QString letter = writeTestFile(dir, QStringLiteral("letter.pdf"), "%PDF-1.4\n");
    mailing->setObjects({file(dir.filePath(QStringLiteral("gone/annex.odt"))), file(letter)}, QStringLiteral("files"));

    const QList<WABComDocumentFiles::File> files = WABComDocumentFiles::filesOfRecord(mailing);
    ASSERT_EQ(files.size(), 2);
    EXPECT_EQ(files.at(0).title, QStringLiteral("annex.odt"));
    EXPECT_FALSE(files.at(0).exists);
    EXPECT_EQ(files.at(1).title, QStringLiteral("letter.pdf"));
    EXPECT_TRUE(files.at(1).exists);

    std::unique_ptr<QMenu> menu(WABComDocumentFiles::filesMenu(mailing));
    const QList<QAction *> items = menu->actions();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items.at(0)->text(), QStringLiteral("annex.odt"));
    EXPECT_FALSE(items.at(0)->isEnabled()) << "a file that is gone cannot be opened";
    EXPECT_FALSE(items.at(0)->icon().isNull()) << "it shows the alert sign";
    EXPECT_EQ(items.at(1)->text(), QStringLiteral("letter.pdf"));
    EXPECT_TRUE(items.at(1)->isEnabled());
    EXPECT_EQ(items.at(1)->data().toString(), letter);

    // Only documents (and faxes) have files to offer.
    EXPECT_TRUE(WABComDocumentFiles::filesOfRecord(insert<WCMKCoreCall>(QStringLiteral("Call"))).isEmpty());
}

using ComCenterDelete = ComFixture;

TEST_F(ComCenterDelete, DeletingAsksFirst)
{
    auto *call = insert<WCMKCoreCall>(QStringLiteral("Call"));
    ASSERT_TRUE(context()->save());
    int asked = 0;
    int answer = 1; // Cancel
    platform::Alert::setResponder([&](const platform::AlertRequest &) {
        ++asked;
        return platform::AlertAnswer{answer, false};
    });
    EXPECT_FALSE(C::deleteRecords({}, nullptr));
    EXPECT_EQ(asked, 0);
    EXPECT_FALSE(C::deleteRecords({call}, nullptr));
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(call->isDeleted());
    answer = 0; // Delete
    EXPECT_TRUE(C::deleteRecords({call}, nullptr));
    EXPECT_EQ(asked, 2);
    platform::FetchRequest request(QStringLiteral("Call"));
    EXPECT_TRUE(context()->executeFetchRequest(request).isEmpty());
    platform::Alert::setResponder({});
}

TEST_F(ComCenterDelete, AnEmailInTheSelectionGoesWithTheOthers)
{
    auto *call = insert<WCMKCoreCall>(QStringLiteral("Call"));
    auto *email = insert<WCMKCoreEmail>(QStringLiteral("Email")); // not editable
    ASSERT_TRUE(context()->save());
    QString asked;
    platform::Alert::setResponder([&](const platform::AlertRequest &request) {
        asked = request.messageText;
        return platform::AlertAnswer{0, false}; // Delete
    });
    EXPECT_TRUE(C::deleteRecords({email, call}, nullptr));
    EXPECT_TRUE(asked.contains(QLatin1String("2"))) << qPrintable(asked);
    EXPECT_TRUE(context()->executeFetchRequest(platform::FetchRequest(QStringLiteral("Call"))).isEmpty());
    EXPECT_TRUE(context()->executeFetchRequest(platform::FetchRequest(QStringLiteral("Email"))).isEmpty())
        << "the e-mail was kept back from the deletion";
    platform::Alert::setResponder({});
}
