// Two copies exchanging shared tasks over loopback TLS: the task list with
// its categories, the owner's broadcasts, edits sent to the owner and the
// rules that guard the owner's store.

#include "SharingFixture.h"

#include "WABSHCategoryController.h"
#include "WABSHIcs.h"
#include "WABSHPeerConnectionDelegate.h"
#include "WABMosswickCommands.h"

#include "platform/ui/Alert.h"

#include <QSignalSpy>

namespace {

const QString kReport = QStringLiteral("UID:report\nSUMMARY:Write the report\nDUE:20300506T090000Z\nX-CATEGORYID:work");
const QString kGroceries = QStringLiteral("UID:groceries\nSUMMARY:Groceries\nDUE:20300507T090000Z\nX-CATEGORYID:home");
const QString kPlain = QStringLiteral("UID:plain\nSUMMARY:No category\nDUE:20300508T090000Z");

} // namespace

class MosswickExchangeTest : public SharingFixture
{
protected:
    void SetUp() override
    {
        SharingFixture::SetUp();
        for (const QString &lines : {kReport, kGroceries, kPlain})
            ASSERT_TRUE(insertTask(ownerStore, lines));
        ASSERT_TRUE(ownerStore.saveToArchive());
        owner->controller->exchange().sources().taskCategories = [] {
            return QList<WABMosswickExchange::Category>{{QStringLiteral("work"), QStringLiteral("Work"), QStringLiteral("#FF0000")},
                {QStringLiteral("home"), QStringLiteral("Home"), QStringLiteral("#00FF00")}, {QStringLiteral("bare"), QString(), QString()}};
        };
    }

    // Share only the tasks of the "work" category.
    static void shareOnlyWork()
    {
        testDefaults().setInteger(1, WABMosswickDefaults::sharing.shareAllIndex);
        testDefaults().setBool(true, WABMosswickDefaults::filterByCategory);
        testDefaults().setObject(QVariantList{QStringLiteral("work")}, WABMosswickDefaults::sharedTasksCategoryIds);
    }

    WBRKTodo *ownerTask(const QString &id) { return ownerStore.findSourceTaskWithUniqueId(id); }
    WBRKTodo *copyTask(const QString &id) { return clientCopy() ? clientCopy()->findSourceTaskWithUniqueId(id) : nullptr; }
};

TEST_F(MosswickExchangeTest, APasswordProtectedOwnerRefusesThenServesTheFilteredTasksWithItsCategories)
{
    shareOnlyWork();
    ASSERT_TRUE(connect(QStringLiteral("s3cret")));
    QSignalSpy asked(client->controller.get(), &WABSHController::passwordRequested);
    ASSERT_TRUE(client->controller->pluginTaskNode());
    EXPECT_EQ(client->controller->pluginTaskNode()->nodeData().toMap().value(QStringLiteral("Name")).toString(), QStringLiteral("Owner's Tasks"));
    client->controller->pluginTaskNodeSelectionDidChange(client->controller->pluginTaskNode());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !asked.isEmpty(); }, kSharingWaitMs));
    EXPECT_FALSE(clientCopy()->isValid());
    // The client stays connected and tries again with the password.
    ASSERT_TRUE(ownerAtClient());
    client->controller->passwordSheetDidEnd(ownerAtClient(), QStringLiteral("s3cret"), true, false);
    client->peer()->disconnectFromPeer(ownerAtClient(), QString());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !ownerAtClient(); }, kSharingWaitMs));
    ASSERT_TRUE(client->peer()->connectToPeerAtAddress(owner->address, owner->port, QStringLiteral("s3cret")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ownerAtClient() && clientAtOwner() && client->controller->pluginTaskNode(); }, kSharingWaitMs));
    QSignalSpy loaded(client->controller.get(), &WABMosswickController::remoteTasksLoaded);
    ASSERT_TRUE(loadOwnerTasks());
    EXPECT_EQ(loaded.size(), 1);

    EXPECT_TRUE(copyTask(QStringLiteral("report")));
    EXPECT_FALSE(copyTask(QStringLiteral("groceries")));
    EXPECT_FALSE(copyTask(QStringLiteral("plain")));
    const auto categories = ownerAtClient()->taskModel()->categoryController()->categories();
    // "No Category" first, then by name.
    ASSERT_EQ(categories.size(), 3);
    EXPECT_TRUE(categories.at(0).isNoneCategory());
    EXPECT_EQ(categories.at(1).storedName(), QStringLiteral("Home"));
    EXPECT_EQ(categories.at(2).storedName(), QStringLiteral("Work"));
    EXPECT_EQ(categories.at(2).color(), QColor(255, 0, 0));
}

TEST_F(MosswickExchangeTest, OwnerSavesReachTheBrowserAndATaskLeavingTheSharedCategoryArrivesDeleted)
{
    shareOnlyWork();
    ASSERT_TRUE(connect());
    ASSERT_TRUE(loadOwnerTasks());
    QSignalSpy changed(client->controller.get(), &WABMosswickController::remoteTasksChanged);

    ownerTask(QStringLiteral("report"))->setSummary(QStringLiteral("Write the report, twice"));
    ASSERT_TRUE(ownerStore.saveToArchive());
    EXPECT_TRUE(QTest::qWaitFor([&] {
        WBRKTodo *copy = copyTask(QStringLiteral("report"));
        return copy && copy->summary() == QStringLiteral("Write the report, twice");
    }, kSharingWaitMs));
    EXPECT_FALSE(changed.isEmpty());

    // Into another category: out of the share, so deleted for the browser.
    ownerTask(QStringLiteral("report"))->setCategoryIds({QStringLiteral("home")});
    ASSERT_TRUE(ownerStore.saveToArchive());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !copyTask(QStringLiteral("report")); }, kSharingWaitMs));
    // A deleted task goes too, and a new shared one comes.
    ASSERT_TRUE(insertTask(ownerStore, QStringLiteral("UID:fresh\nSUMMARY:Fresh\nX-CATEGORYID:work")));
    ASSERT_TRUE(ownerStore.saveToArchive());
    EXPECT_TRUE(QTest::qWaitFor([&] { return copyTask(QStringLiteral("fresh")); }, kSharingWaitMs));
}

TEST_F(MosswickExchangeTest, AnAllowedEditChangesTheOwnerReturnsAndIsAcknowledged)
{
    ASSERT_TRUE(connect());
    ASSERT_TRUE(loadOwnerTasks());
    WBRKTodo *mine = copyTask(QStringLiteral("report"));
    ASSERT_TRUE(mine);
    const WABMosswickDocument document{mine, mine, false, QString()};
    WABMosswickExchange &exchange = client->controller->exchange();
    EXPECT_TRUE(exchange.shouldEditDocument(document));
    exchange.willEditDocument(document);
    EXPECT_EQ(exchange.editedTaskIdToPeerMetadatasId().value(QStringLiteral("report")), owner->id());
    mine->setSummary(QStringLiteral("Report, edited remotely"));
    ASSERT_TRUE(client->controller->saveDocument(document));
    EXPECT_TRUE(exchange.editedTaskIdToPeerMetadatasId().isEmpty());
    EXPECT_EQ(client->peer()->pendingModifications().size(), 1);

    EXPECT_TRUE(QTest::qWaitFor([&] {
        WBRKTodo *theirs = ownerTask(QStringLiteral("report"));
        return theirs && theirs->summary() == QStringLiteral("Report, edited remotely");
    }, kSharingWaitMs));
    // The owner's broadcast names the change set: the client lets go of it
    // and nothing is reported later.
    EXPECT_TRUE(QTest::qWaitFor([&] { return client->peer()->pendingModifications().isEmpty(); }, kSharingWaitMs));
    QSignalSpy failed(client->controller.get(), &WABSHController::modificationsFailed);
    client->peer()->confirmModificationTimer(QDateTime::currentDateTimeUtc().addSecs(3600));
    // Nothing is reported within the wait.
    QTest::qWait(50);
    EXPECT_TRUE(failed.isEmpty());
}

TEST_F(MosswickExchangeTest, EditsOutsideWhatTheOwnerAllowsChangeNothingAndAreReportedOnce)
{
    struct Case
    {
        const char *name;
        bool allowEditing;
        const char *taskId;    // the task the change set names
        bool modifiedNotNew;   // sent as modified (else as inserted)
    };
    const Case cases[] = {
        {"editing off", false, "report", true},
        {"a task outside the shared category", true, "groceries", true},
        {"a task the owner no longer has", true, "gone", true},
        {"a new task outside the shared category", true, "intruder", false},
    };
    shareOnlyWork();
    ASSERT_TRUE(connect());
    ASSERT_TRUE(loadOwnerTasks());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        testDefaults().setBool(c.allowEditing, WABMosswickDefaults::sharing.allowEditing);
        const QString id = QString::fromLatin1(c.taskId);
        WABMosswickModification change(QStringLiteral("refused-") + id, client->id());
        const QString text = taskText(QStringLiteral("UID:%1\nSUMMARY:Hijacked\nX-CATEGORYID:home").arg(id));
        if (c.modifiedNotNew)
            change.setModifiedTasks({text});
        else
            change.setInsertedTasks({text});
        const QString before = ownerTask(id) ? ownerTask(id)->summary() : QString();
        ASSERT_TRUE(client->peer()->modifyPeerWithPeerMetadatas(ownerAtClient(), change));
        // Nothing comes of it within the wait: the refused change is never applied.
        QTest::qWait(400);
        EXPECT_EQ(ownerTask(id) ? ownerTask(id)->summary() : QString(), before);
    }
    // A refused change set with editing on is still answered; the one sent
    // while editing was off is reported once, then forgotten.
    EXPECT_TRUE(QTest::qWaitFor([&] { return client->peer()->pendingModifications().size() == 1; }, kSharingWaitMs));
    QSignalSpy failed(client->controller.get(), &WABSHController::modificationsFailed);
    client->peer()->confirmModificationTimer(QDateTime::currentDateTimeUtc().addSecs(120));
    client->peer()->confirmModificationTimer(QDateTime::currentDateTimeUtc().addSecs(160));
    ASSERT_TRUE(QTest::qWaitFor([&] { return failed.size() == 1; }, kSharingWaitMs));
    // Nothing more is reported within the wait.
    QTest::qWait(50);
    EXPECT_EQ(failed.size(), 1);
    EXPECT_EQ(failed.first().first().toStringList(), QStringList{QStringLiteral("refused-report")});
    EXPECT_TRUE(client->peer()->pendingModifications().isEmpty());
}

// An unconfirmed change set is reported once it is a full minute old.
TEST_F(MosswickExchangeTest, AChangeSetLeftUnconfirmedIsReportedFromItsSixtiethSecond)
{
    ASSERT_TRUE(connect());
    ASSERT_TRUE(loadOwnerTasks());
    testDefaults().setBool(false, WABMosswickDefaults::sharing.allowEditing);
    WABMosswickModification change(QStringLiteral("unanswered"), client->id());
    change.setModifiedTasks({taskText(QStringLiteral("UID:report\nSUMMARY:Unanswered"))});
    ASSERT_TRUE(client->peer()->modifyPeerWithPeerMetadatas(ownerAtClient(), change));
    ASSERT_EQ(client->peer()->pendingModifications().size(), 1);
    const QDateTime sent = client->peer()->pendingModifications().first().modificationDate();
    QSignalSpy failed(client->controller.get(), &WABSHController::modificationsFailed);
    client->peer()->confirmModificationTimer(sent.addSecs(59));
    // Nothing is reported within the wait before the minute is up.
    QTest::qWait(50);
    EXPECT_TRUE(failed.isEmpty());
    client->peer()->confirmModificationTimer(sent.addSecs(60));
    ASSERT_TRUE(QTest::qWaitFor([&] { return failed.size() == 1; }, kSharingWaitMs));
    EXPECT_EQ(failed.first().first().toStringList(), QStringList{QStringLiteral("unanswered")});
}

// A broadcast applied to the owner's tasks here: each text lands by the
// kind of task it names (a series, a plain task, a moved occurrence), and a
// text naming a task of the other kind changes nothing.
TEST_F(MosswickExchangeTest, ABroadcastStoresEachTaskByItsKind)
{
    ASSERT_TRUE(insertTask(ownerStore, QStringLiteral("UID:series\nSUMMARY:Water the plants\nDTSTART:20300501T090000Z\nRRULE:FREQ=WEEKLY;COUNT=5")));
    ASSERT_TRUE(ownerStore.saveToArchive());
    ASSERT_TRUE(connect());
    ASSERT_TRUE(loadOwnerTasks());
    struct Case
    {
        const char *name;
        QString lines;       // the text's lines, sent as modified
        QString id;          // the task it should leave (or leave alone)
        QString summary;     // that task's summary afterwards
        bool detachedFromSeries; // stored as a moved occurrence of "series"
    };
    const Case cases[] = {
        {"a change of a task not known here arrives as a new task", QStringLiteral("UID:newcomer\nSUMMARY:Newcomer"),
            QStringLiteral("newcomer"), QStringLiteral("Newcomer"), false},
        {"a moved occurrence of a known series joins it", QStringLiteral("UID:series\nX-UID:series-moved\nSUMMARY:Moved\n"
            "RECURRENCE-ID:20300508T090000Z\nDTSTART:20300509T090000Z"), QStringLiteral("series-moved"), QStringLiteral("Moved"), true},
        {"a moved occurrence of an unknown series stands alone under its own id",
            QStringLiteral("UID:ghost\nX-UID:ghost-moved\nSUMMARY:Orphan\nRECURRENCE-ID:20300508T090000Z"),
            QStringLiteral("ghost-moved"), QStringLiteral("Orphan"), false},
        {"an occurrence's text for a plain task is not applied", QStringLiteral("UID:other\nX-UID:report\nSUMMARY:Hijacked"),
            QStringLiteral("report"), QStringLiteral("Write the report"), false},
        {"a plain text for a moved occurrence is not applied", QStringLiteral("UID:series-moved\nSUMMARY:Flattened"),
            QStringLiteral("series-moved"), QStringLiteral("Moved"), true},
    };
    WBRKRemoteTodoManager *copy = clientCopy();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        WABMosswickModification change(QStringLiteral("change-") + c.id, owner->id());
        change.setModifiedTasks({taskText(c.lines)});
        client->controller->exchange().applyModification(ownerAtClient(), change);
        WBRKTodo *task = c.detachedFromSeries ? copy->findDetachedOccurenceTaskWithUniqueId(c.id) : copy->findSourceTaskWithUniqueId(c.id);
        ASSERT_NE(task, nullptr);
        EXPECT_EQ(task->summary(), c.summary);
        EXPECT_EQ(task->isRecurrence() && task->isIcsDetached(), c.detachedFromSeries);
        EXPECT_EQ(task->todo(), c.detachedFromSeries ? copy->findSourceTaskWithUniqueId(QStringLiteral("series")) : nullptr);
    }
    // Once the copy is emptied (the peer stopped answering), a broadcast
    // waits for the next full load.
    copy->reset();
    WABMosswickModification late(QStringLiteral("late"), owner->id());
    late.setInsertedTasks({taskText(QStringLiteral("UID:late\nSUMMARY:Too late"))});
    client->controller->exchange().applyModification(ownerAtClient(), late);
    EXPECT_FALSE(copy->isValid());
    EXPECT_EQ(copy->findSourceTaskWithUniqueId(QStringLiteral("late")), nullptr);
}

TEST_F(MosswickExchangeTest, AnUnauthenticatedOrMalformedChangeSetChangesAndCrashesNothing)
{
    ASSERT_TRUE(connect(QStringLiteral("s3cret"), QString()));
    ASSERT_EQ(clientAtOwner()->authenticationLevel(), 1);
    // Addressed to the owner without the password: rejected at the gate.
    WABMosswickModification change(QStringLiteral("sneaky"), client->id());
    change.setModifiedTasks({taskText(QStringLiteral("UID:report\nSUMMARY:Hijacked\nX-CATEGORYID:work"))});
    change.setDeletedTasks({QStringLiteral("groceries")});
    ASSERT_TRUE(client->peer()->modifyPeerWithPeerMetadatas(ownerAtClient(), change));
    // Undecodable data, and a broadcast claiming to come from the owner.
    client->peer()->sendRemoteCall(ownerAtClient(), WABSHMessageTypes::didModify,
        {{QStringLiteral("metadata"), client->peer()->peerMetadata()->archive()}, {QStringLiteral("modification"), QByteArray("junk")}});
    WABMosswickModification broadcast(QStringLiteral("fake-broadcast"), owner->id());
    broadcast.setDeletedTasks({QStringLiteral("report")});
    client->peer()->publishLocalModification(broadcast);
    // Nothing comes of it within the wait: junk and a forged broadcast change nothing.
    QTest::qWait(500);
    ASSERT_TRUE(ownerTask(QStringLiteral("report")));
    EXPECT_EQ(ownerTask(QStringLiteral("report"))->summary(), QStringLiteral("Write the report"));
    EXPECT_TRUE(ownerTask(QStringLiteral("groceries")));
    // The owner still serves after all that.
    EXPECT_TRUE(owner->peer()->isStarted());
    EXPECT_TRUE(clientAtOwner());
}

TEST_F(MosswickExchangeTest, AnEditThatCannotBeSentIsReportedAndTheCopyReloaded)
{
    ASSERT_TRUE(connect());
    ASSERT_TRUE(loadOwnerTasks());
    WBRKTodo *mine = copyTask(QStringLiteral("report"));
    ASSERT_TRUE(mine);
    // No willEditDocument: the owner of the edit is unknown.
    QList<platform::AlertRequest> alerts;
    platform::Alert::setResponder([&alerts](const platform::AlertRequest &request) {
        alerts.append(request);
        return platform::AlertAnswer{0, false};
    });
    QSignalSpy loaded(client->controller.get(), &WABMosswickController::remoteTasksLoaded);
    EXPECT_FALSE(client->controller->saveDocument({mine, mine, false, QString()}));
    EXPECT_TRUE(client->peer()->pendingModifications().isEmpty());
    EXPECT_TRUE(QTest::qWaitFor([&] { return loaded.size() == 1; }, kSharingWaitMs));
    EXPECT_EQ(alerts.size(), 1);
    EXPECT_TRUE(copyTask(QStringLiteral("report")));
    platform::Alert::setResponder({});
}

TEST_F(MosswickExchangeTest, TheGroupNodeAsksNoPeer)
{
    ASSERT_TRUE(connect());
    const auto group = WFKNode::treeNodeWithData(QVariantMap{{QStringLiteral("Name"), QStringLiteral("Shared Tasks")}});
    EXPECT_EQ(client->controller->pluginTaskNodeSelectionDidChange(group), nullptr);
    // Nothing is asked of a peer within the wait.
    QTest::qWait(200);
    EXPECT_FALSE(clientCopy()->isValid());
    EXPECT_EQ(client->controller->dataModel(), nullptr);
}

TEST_F(MosswickExchangeTest, TheOwnerDeletingATaskBeingEditedHereEndsTheEditAndSaysSo)
{
    ASSERT_TRUE(connect());
    ASSERT_TRUE(loadOwnerTasks());
    WBRKTodo *mine = copyTask(QStringLiteral("report"));
    ASSERT_TRUE(mine);
    client->controller->exchange().willEditDocument({mine, mine, false, QString()});
    QList<platform::AlertRequest> alerts;
    platform::Alert::setResponder([&alerts](const platform::AlertRequest &request) {
        alerts.append(request);
        return platform::AlertAnswer{0, false};
    });
    ownerStore.managedObjectContext()->deleteObject(ownerTask(QStringLiteral("report")));
    ASSERT_TRUE(ownerStore.saveToArchive());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !copyTask(QStringLiteral("report")) && alerts.size() == 1; }, kSharingWaitMs));
    EXPECT_TRUE(client->controller->exchange().editedTaskIdToPeerMetadatasId().isEmpty());
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts.first().messageText, QStringLiteral("A task you were editing has been deleted by the server!"));
    platform::Alert::setResponder({});
}

TEST_F(MosswickExchangeTest, CompletingATaskReachesAnEditableOwnerOnly)
{
    ASSERT_TRUE(connect());
    ASSERT_TRUE(loadOwnerTasks());
    WBRKTodo *mine = copyTask(QStringLiteral("report"));
    ASSERT_TRUE(mine);
    EXPECT_EQ(client->controller->completeTasks({mine}, false), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return ownerTask(QStringLiteral("report"))->status().toInt() == WABMosswickCommands::Completed; },
        kSharingWaitMs));

    // A read-only owner: the keys change nothing.
    ownerAtClient()->setRemoteTodoManagerIsEditable(false);
    WBRKTodo *other = copyTask(QStringLiteral("plain"));
    ASSERT_TRUE(other);
    const QVariant before = other->status();
    EXPECT_EQ(client->controller->completeTasks({other}, false), 0);
    EXPECT_EQ(other->status(), before);
}

TEST_F(MosswickExchangeTest, ACategoryDeletedFromOurStoreLeavesTheSharedSelection)
{
    testDefaults().setInteger(1, WABMosswickDefaults::sharing.shareAllIndex);
    testDefaults().setBool(true, WABMosswickDefaults::filterByCategory);
    testDefaults().setObject(QVariantList{QStringLiteral("gone"), QStringLiteral("work")}, WABMosswickDefaults::sharedTasksCategoryIds);
    const QByteArray data = owner->controller->exchange().sharedTasksData();
    EXPECT_TRUE(data.contains("Write the report"));
    EXPECT_FALSE(data.contains("Groceries"));
    EXPECT_EQ(testDefaults().objectForKey(WABMosswickDefaults::sharedTasksCategoryIds).toStringList(), QStringList{QStringLiteral("work")});
}

TEST_F(MosswickExchangeTest, TheOwnersAnswerCarriesDisplayAlarmsOnly)
{
    // A sound alarm and a display alarm of our own task: a peer gets both as
    // display alarms; the sound goes, and the changed one gets a text to show.
    ASSERT_TRUE(insertTask(ownerStore, QStringLiteral("UID:call\nSUMMARY:Call back\nDUE:20300509T090000Z\n"
                                                      "BEGIN:VALARM\nACTION:AUDIO\nATTACH:Basso\nTRIGGER:-PT15M\nEND:VALARM\n"
                                                      "BEGIN:VALARM\nACTION:DISPLAY\nDESCRIPTION:Soon\nTRIGGER:-PT5M\nEND:VALARM")));
    ASSERT_TRUE(ownerStore.saveToArchive());
    ASSERT_TRUE(ownerTask(QStringLiteral("call"))->icsStringRepresentation().contains(QStringLiteral("ACTION:AUDIO")))
        << "our own task keeps its sound alarm";
    WBRKIcalComponentPtr answer(icalparser_parse_string(owner->controller->exchange().sharedTasksData().constData()));
    ASSERT_TRUE(answer);
    QStringList actions;
    int attachments = 0;
    int described = 0;
    for (icalcomponent *task = icalcomponent_get_first_component(answer.get(), ICAL_VTODO_COMPONENT); task;
         task = icalcomponent_get_next_component(answer.get(), ICAL_VTODO_COMPONENT)) {
        if (QByteArrayView(icalcomponent_get_uid(task)) != "call")
            continue;
        for (icalcomponent *alarm = icalcomponent_get_first_component(task, ICAL_VALARM_COMPONENT); alarm;
             alarm = icalcomponent_get_next_component(task, ICAL_VALARM_COMPONENT)) {
            icalproperty *action = icalcomponent_get_first_property(alarm, ICAL_ACTION_PROPERTY);
            actions << (action ? QString::fromUtf8(icalproperty_get_value_as_string(action)) : QStringLiteral("none"));
            attachments += icalcomponent_count_properties(alarm, ICAL_ATTACH_PROPERTY);
            described += icalcomponent_count_properties(alarm, ICAL_DESCRIPTION_PROPERTY) > 0;
        }
    }
    EXPECT_EQ(actions, (QStringList{QStringLiteral("DISPLAY"), QStringLiteral("DISPLAY")}));
    EXPECT_EQ(attachments, 0);
    EXPECT_GE(described, 1);
}

TEST_F(MosswickExchangeTest, EachTaskOfTheAnswerReadsAsItsOwnTextWithDisplayAlarms)
{
    // The answer is written a task at a time; each task in it must hold what
    // its own text holds, line for line and in order: every kind of line a
    // task writes, a sub-task, and a moved occurrence under its series' UID.
    WBRKTodo *series = insertTask(ownerStore,
        QStringLiteral("UID:series\nSUMMARY:Water the plants\nLOCATION:Balcony\nURL:https://example.org/plants\n"
                       "DESCRIPTION:Arros\u00e9 \u00e0 la main\\, les deux pots puis le plateau\\; une ligne assez longue "
                       "pour \u00eatre pli\u00e9e\nPRIORITY:1\nSTATUS:IN-PROCESS\nPERCENT-COMPLETE:40\n"
                       "DTSTART;VALUE=DATE:20300501\nDUE;VALUE=DATE:20300502\nDTSTAMP:20300401T101500Z\n"
                       "RRULE:FREQ=WEEKLY;COUNT=5\nEXDATE;VALUE=DATE:20300515\nRDATE;VALUE=DATE:20300620\n"
                       "X-CATEGORYID:home\nX-PRIVATE:1\nX-TYPE2:Call\n"
                       "BEGIN:VALARM\nACTION:AUDIO\nATTACH:Basso\nTRIGGER:-PT15M\nEND:VALARM"));
    WBRKTodo *child = insertTask(ownerStore, QStringLiteral("UID:child\nSUMMARY:Buy soil\nDUE;VALUE=DATE:20300503\n"
                                                            "STATUS:COMPLETED\nCOMPLETED;VALUE=DATE:20300502"));
    WBRKTodo *moved = insertTask(ownerStore, QStringLiteral("UID:series\nX-UID:series-moved\nSUMMARY:Water the plants\n"
                                                            "RECURRENCE-ID;VALUE=DATE:20300508\nDUE;VALUE=DATE:20300509"));
    ASSERT_TRUE(series && child && moved);
    child->setParentTodo(series);
    moved->setIsRecurrence(true);
    moved->setIsIcsDetached(true);
    moved->setTodo(series);
    series->addRecurtodosObject(moved);
    ASSERT_TRUE(ownerStore.saveToArchive());

    const QByteArray data = owner->controller->exchange().sharedTasksData();
    WBRKIcalComponentPtr answer(icalparser_parse_string(data.constData()));
    ASSERT_TRUE(answer);
    const auto normalText = [](icalcomponent *task) {
        char *text = icalcomponent_as_ical_string_r(task);
        const QByteArray result(text);
        icalmemory_free_buffer(text);
        return result;
    };
    QStringList seen;
    for (icalcomponent *task = icalcomponent_get_first_component(answer.get(), ICAL_VTODO_COMPONENT); task;
         task = icalcomponent_get_next_component(answer.get(), ICAL_VTODO_COMPONENT)) {
        QString id = QString::fromUtf8(icalcomponent_get_uid(task));
        for (icalproperty *p = icalcomponent_get_first_property(task, ICAL_X_PROPERTY); p;
             p = icalcomponent_get_next_property(task, ICAL_X_PROPERTY)) {
            if (QByteArrayView(icalproperty_get_x_name(p)) == "X-UID")
                id = QString::fromUtf8(icalproperty_get_x(p));
        }
        seen << id;
        WBRKTodo *own = ownerStore.findDetachedOccurenceTaskWithUniqueId(id);
        if (!own)
            own = ownerTask(id);
        ASSERT_TRUE(own) << qPrintable(id);
        WBRKIcalComponentPtr expected(icalparser_parse_string(WABSHIcs::alarmsMadeDisplay(own->icsStringRepresentation()).toUtf8().constData()));
        ASSERT_TRUE(expected) << qPrintable(id);
        icalcomponent *expectedTask = icalcomponent_isa(expected.get()) == ICAL_VTODO_COMPONENT
            ? expected.get() : icalcomponent_get_first_component(expected.get(), ICAL_VTODO_COMPONENT);
        EXPECT_EQ(normalText(task), normalText(expectedTask)) << qPrintable(id);
    }
    seen.sort();
    EXPECT_EQ(seen, (QStringList{QStringLiteral("child"), QStringLiteral("groceries"), QStringLiteral("plain"),
                        QStringLiteral("report"), QStringLiteral("series"), QStringLiteral("series-moved")}));
    // The occurrence comes after its series, under the series' UID.
    EXPECT_LT(data.indexOf("UID:series\r\n"), data.indexOf("X-UID:series-moved\r\n"));
    EXPECT_TRUE(data.contains("RELATED-TO:series\r\n"));
    EXPECT_TRUE(data.contains("ACTION:DISPLAY\r\n"));
    EXPECT_FALSE(data.contains("ACTION:AUDIO"));
}
