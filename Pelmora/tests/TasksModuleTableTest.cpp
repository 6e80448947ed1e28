// The task table of the list: its twenty columns shown, hidden, ordered and
// sized as the defaults keep them (and as the header's column menu leaves
// them), and what it makes of drops: records, mail messages and contacts
// open a new task, calendar files go to the invitation receiver, tasks and
// anything else are refused.

#include "WTKSplitView.h"
#include "WABHBox.h"
#include "TasksModule2Fixture.h"
#include "TabsPaneResizeCheck.h"
#include "NotePictureInk.h"

#include "WABCategory.h"
#include "WABCategoryController.h"
#include "WABColumnIdentifiers.h"
#include "WABTaskForContactColumns.h"
#include "WABTaskListDrop.h"
#include "WABTaskStatusRules.h"
#include "WABTaskRowDelegate.h"
#include "WABTaskArtwork.h"
#include "WABRecordTabsPane.h"
#include "WABMetalOnOffButton.h"
#include "platform/foundation/UserDefaults.h"
#include "WABTaskCellText.h"
#include "WBRKTypeTokens.h"
#include "WBRKSubscribeInfo.h"

#include "WBRKCalendarConstants.h"
#include "WCKAddressBook.h"
#include "WCKPerson.h"
#include "WCLKCalendarDrag.h"
#include "WTKColumnsManagement.h"
#include "WTKFilterSegmentedControl.h"
#include "WTKTableView.h"
#include "WCLKCardImages.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/KeyValueCoding.h"
#include "platform/foundation/SortDescriptor.h"
#include "platform/addressbook/ABGlobals.h"
#include "platform/testmain/EventuallyChecks.h"
#include "platform/testmain/FileDrop.h"
#include "platform/testmain/GalleryHelper.h"
#include "platform/ui/PasteboardTypes.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeData>
#include <QSplitter>
#include <QTableView>
#include <QTemporaryDir>
#include <QUrl>

namespace {

QByteArray jsonList(const QStringList &items)
{
    QJsonArray array;
    for (const QString &item : items)
        array << item;
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

// A pasteboard entry as the drag kits write it: under the mime type the
// pasteboard type is registered for.
void put(QMimeData *data, const char *type, const QByteArray &bytes)
{
    WCLKCalendarDrag::registerTypes();
    data->setData(platform::mimeTypeForPasteboardType(QString::fromLatin1(type)), bytes);
}

// The invitation receiver as the list reaches it by class name.
class FakeCalendarController : public QObject
{
    Q_OBJECT
public:
    QStringList received;
    Q_INVOKABLE void checkCalendarWithFilenames(const QStringList &files) { received << files; }
};

} // namespace

class TasksModuleTable : public TasksModule2
{
protected:
    int widthOf(const QString &identifier) const
    {
        const QHeaderView *header = list->tableView()->horizontalHeader();
        return header->sectionSize(int(WABTaskForContactColumns::identifiers().indexOf(identifier)));
    }

    // A contact of that first name in the shared store; null without one.
    static WCKPersonPtr addContact(const QString &firstName)
    {
        WCKAddressBook *book = WCKAddressBook::sharedAddressBook();
        WCKPersonPtr person = WCKPerson::create();
        person->setValueForProperty(firstName, platform::kABFirstNameProperty);
        return book && book->addRecord(person) ? person : nullptr;
    }

};

// First launch shows the registered columns in their order; a stored list
// is followed (an unknown identifier skipped, a width taken by index); the
// others stay available, hidden; "Reset To Default" shows every column but
// the eight left out at first; the layout is stored at quit.
TEST_F(TasksModuleTable, ColumnsAreRestoredShownHiddenAndStored)
{
    startList();
    EXPECT_EQ(list->shownColumns(), WABTaskForContactColumns::registeredColumns());
    EXPECT_EQ(list->tableView()->model()->columnCount(), 20) << "every column stays in the table";

    auto &defaults = platform::UserDefaults::standardUserDefaults();
    const struct
    {
        const char *name;
        QVariant identifiers;
        QVariant widths;
        QStringList shown;
        int titleWidth;
        int dueWidth;
    } rows[] = {
        {"unknown id skipped, widths by index",
         QStringList{TASK_TITLE, QStringLiteral("NO_SUCH_COLUMN"), TASK_DUEDATE}, QVariantList{300.0, 50.0},
         {TASK_TITLE, TASK_DUEDATE}, 300, 140},
        {"a width out of range is clamped", QStringList{TASK_DUEDATE, TASK_TITLE}, QVariantList{500.0, 10.0},
         {TASK_DUEDATE, TASK_TITLE}, 90, 100},
        {"repeated ids shown once", QStringList{TASK_STATUS, TASK_STATUS, TASK_TITLE}, QVariant(),
         {TASK_STATUS, TASK_TITLE}, 180, 0},
    };
    for (const auto &row : rows) {
        defaults.setObject(row.identifiers, WABTaskLocalController::columnsKey);
        if (row.widths.isValid())
            defaults.setObject(row.widths, WABTaskLocalController::columnsSizeKey);
        else
            defaults.removeObjectForKey(WABTaskLocalController::columnsSizeKey);
        list->applySavedColumns();
        EXPECT_EQ(list->shownColumns(), row.shown) << row.name;
        // The last shown column fills the table: only the others keep their width.
        if (row.shown.first() == TASK_TITLE)
            EXPECT_EQ(widthOf(TASK_TITLE), row.titleWidth) << row.name;
        if (row.shown.first() == TASK_DUEDATE)
            EXPECT_EQ(widthOf(TASK_DUEDATE), row.dueWidth) << row.name;
    }

    auto *table = qobject_cast<WTKTableView *>(list->tableView());
    ASSERT_NE(table, nullptr);
    ASSERT_NE(table->columnsManagement().cornerButton(), nullptr) << "the header's column menu";
    table->columnsManagement()._wtkMenuItemDefaultsActivated();
    QStringList expected = WABTaskForContactColumns::resetToDefaults(WABTaskForContactColumns::identifiers());
    QStringList shown = list->shownColumns();
    shown.sort();
    expected.sort();
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(shown.size(), 12);

    const QStringList atQuit = list->shownColumns();
    list->applicationIsTerminating();
    EXPECT_EQ(defaults.objectForKey(WABTaskLocalController::columnsKey).toStringList(), atQuit);
    EXPECT_EQ(defaults.objectForKey(WABTaskLocalController::columnsSizeKey).toList().size(), atQuit.size());
    list.reset();
    startList();
    EXPECT_EQ(list->shownColumns(), atQuit);
}

// The rows as the default columns draw them.
// The list draws the toolkit's lines between its columns, always shows its
// vertical scroller (the horizontal one when the columns are wider) and
// drags rows under the task card.
TEST_F(TasksModuleTable, TheListDrawsColumnLinesShowsItsScrollerAndDragsTheTaskCard)
{
    startList();
    auto *table = qobject_cast<WTKTableView *>(list->tableView());
    ASSERT_NE(table, nullptr);
    EXPECT_TRUE(table->drawsVerticalSeparators());
    EXPECT_FALSE(table->showGrid()) << "no horizontal lines";
    EXPECT_EQ(table->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(table->horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    EXPECT_EQ(table->dragImage(), WCLKCardImages::image(QStringLiteral("TaskCard")));
    EXPECT_FALSE(table->dragImage().isNull());
}

TEST_F(TasksModuleTable, RowsAreDrawnInTheDefaultColumns)
{
    WBRKTodo *done = addTask(QStringLiteral("Renew the passport"));
    done->setStatus(10031);
    done->setPriority(5);
    WBRKTodo *open = addTask(QStringLiteral("Book the flights"));
    open->setDue(QDateTime(QDate(2026, 12, 20), QTime(9, 0)));
    open->setPercentComplete(40);
    ASSERT_TRUE(store()->saveToArchive());
    startList();
    QWidget *view = list->mainView();
    view->resize(1100, 360);
    view->show();
    settle();
    QTableView *table = list->tableView();
    ASSERT_EQ(table->model()->rowCount(), 2);
    const QImage image = table->grab().toImage();
    EXPECT_TRUE(saveGalleryImage(QStringLiteral("tasks-list-default-columns"), image));
    // The header shows the columns' titles; the rows are drawn on white.
    const QHeaderView *header = table->horizontalHeader();
    EXPECT_FALSE(header->isSectionHidden(int(WABTaskForContactColumns::identifiers().indexOf(TASK_PERCENTCOMPLETE))));
    EXPECT_TRUE(header->isSectionHidden(int(WABTaskForContactColumns::identifiers().indexOf(TASK_LOCATION))));
    // Each row is drawn across its shown columns: ink in the title cells,
    // the due date of the open task and the stars of the completed one.
    const auto inkIn = [&image, table](int row, const QString &column) {
        const int logical = int(WABTaskForContactColumns::identifiers().indexOf(column));
        const QRect cell = table->visualRect(table->model()->index(row, logical))
                               .translated(table->viewport()->mapTo(table, QPoint(0, 0)));
        int dark = 0;
        for (int x = cell.left(); x <= cell.right(); ++x)
            for (int y = cell.top(); y <= cell.bottom(); ++y)
                dark += image.rect().contains(x, y) && qGray(image.pixel(x, y)) < 128 ? 1 : 0;
        return dark;
    };
    int openRow = 0;
    for (int row = 0; row < 2; ++row)
        if (list->arrangedTasks().at(row) == open)
            openRow = row;
    EXPECT_GT(inkIn(openRow, TASK_TITLE), 10);
    EXPECT_GT(inkIn(openRow, TASK_DUEDATE), 10);
    EXPECT_GT(inkIn(1 - openRow, TASK_TITLE), 10);
    EXPECT_GT(inkIn(1 - openRow, TASK_PRIORITY), 10);
    view->hide();
}

// The category column shows the category's picture before its name; a
// task without a category shows the "No Category" entry, not a colour.
TEST_F(TasksModuleTable, TheCategoryColumnShowsThePictureAndTheName)
{
    WABCategoryController *categories = WABCategoryController::sharedInstance();
    WABCategory *work = categories->createCategoryWithName(QStringLiteral("Field work"), QColor(30, 160, 40),
                                                           WABCategory::taskCategoryType);
    categories->save();
    WBRKTodo *labelled = addTask(QStringLiteral("Survey the hull"));
    labelled->setCategoryIds({work->uniqueId()});
    labelled->setPrimaryCategoryId(work->uniqueId());
    addTask(QStringLiteral("Plain"));
    ASSERT_TRUE(store()->saveToArchive());
    auto &defaults = platform::UserDefaults::standardUserDefaults();
    defaults.setObject(QStringList{TASK_TITLE, TASK_LABEL}, WABTaskLocalController::columnsKey);
    defaults.setObject(QVariantList{200, 160}, WABTaskLocalController::columnsSizeKey);
    startList();
    QWidget *view = list->mainView();
    view->resize(900, 360);
    view->show();
    settle();
    QTableView *table = list->tableView();
    table->clearSelection();
    settle();
    const QImage image = table->viewport()->grab().toImage();
    const int column = int(WABTaskForContactColumns::identifiers().indexOf(TASK_LABEL));
    const auto greenIn = [&](WBRKTodo *task) {
        const int row = int(list->arrangedTasks().indexOf(task));
        const QRect cell = table->visualRect(table->model()->index(row, column));
        int green = 0;
        for (int x = cell.left(); x <= cell.right(); ++x)
            for (int y = cell.top(); y <= cell.bottom(); ++y) {
                const QColor pixel = image.rect().contains(x, y) ? image.pixelColor(x, y) : QColor();
                green += pixel.green() > pixel.red() + 60 && pixel.green() > pixel.blue() + 60 ? 1 : 0;
            }
        return green;
    };
    EXPECT_GT(greenIn(labelled), 10);
    EXPECT_EQ(greenIn(list->arrangedTasks().at(0) == labelled ? list->arrangedTasks().at(1)
                                                              : list->arrangedTasks().at(0)),
              0);
    EXPECT_EQ(WABTaskRowDelegate::cellText(labelled, TASK_LABEL, QDateTime::currentDateTime()),
              QStringLiteral("Field work"));
    view->hide();
    // A task without a category, or with one of events only or one the
    // store does not know, is labelled "No Category"; a subscribed task is
    // labelled with nothing.
    WABCategory *meetings = categories->createCategoryWithName(QStringLiteral("Meetings only"), QColor(30, 30, 160),
                                                               WABCategory::eventCategoryType);
    categories->save();
    const QDateTime now = QDateTime::currentDateTime();
    for (const QString &id : {QString(), meetings->uniqueId(), QStringLiteral("no-such-category")}) {
        labelled->setPrimaryCategoryId(id);
        EXPECT_EQ(WABTaskRowDelegate::cellText(labelled, TASK_LABEL, now), QStringLiteral("No Category"))
            << id.toStdString();
    }
    auto *info = store()->managedObjectContext()->insertNewObject<WBRKSubscribeInfo>(QStringLiteral("SubscribeInfo"));
    labelled->setPrimaryCategoryId(work->uniqueId());
    labelled->setObjectForKey(info, QStringLiteral("subscribeInfo"));
    EXPECT_EQ(WABTaskRowDelegate::cellText(labelled, TASK_LABEL, now), QString());
    labelled->setObjectForKey(nullptr, QStringLiteral("subscribeInfo"));
    categories->deleteCategory(meetings);
    categories->deleteCategory(work);
    categories->save();
}

// The note column draws the browser base's note picture (a yellow sheet),
// not a sign written as text, and nothing for a task without a note.
TEST_F(TasksModuleTable, TheNoteColumnDrawsTheBasePicture)
{
    WBRKTodo *noted = addTask(QStringLiteral("Call the garage"));
    noted->setNote(QStringLiteral("Ask for the quote"));
    addTask(QStringLiteral("Water the plants"));
    ASSERT_TRUE(store()->saveToArchive());
    startList();
    QWidget *view = list->mainView();
    view->resize(1100, 360);
    view->show();
    QTableView *table = list->tableView();
    const int column = int(WABTaskForContactColumns::identifiers().indexOf(TASK_HASNOTE));
    ASSERT_GE(column, 0);
    settle();
    table->setColumnHidden(column, false);
    table->horizontalHeader()->resizeSection(column, 22);
    table->horizontalHeader()->moveSection(table->horizontalHeader()->visualIndex(column), 0);
    ASSERT_EQ(table->model()->rowCount(), 2);
    table->clearSelection();
    settle();
    ASSERT_FALSE(table->isColumnHidden(column));
    const QImage image = table->viewport()->grab().toImage();
    saveGalleryImage(QStringLiteral("tasks-list-note-column"), image);
    const auto yellowIn = [&](int row) {
        return notePicturePixels(image, table->visualRect(table->model()->index(row, column)));
    };
    const int notedRow = list->arrangedTasks().indexOf(noted);
    ASSERT_GE(notedRow, 0);
    EXPECT_GT(yellowIn(notedRow), 20) << "the note picture";
    EXPECT_EQ(yellowIn(1 - notedRow), 0);
    view->hide();
}

// The type column writes the type's name (with the user's own name for it)
// and the type-image column draws the type's picture: the subscribed and
// the invitation pictures stand for tasks of no type from elsewhere, and a
// category puts its coloured dot on the picture.
TEST_F(TasksModuleTable, TypeColumnsNamesAndPictures)
{
    const struct
    {
        QString type;
        bool invitation;
        bool subscribed;
        const char *picture;
        const char *text;
    } cases[] = {
        {kWBRKTypePhoneCall, false, false, "TypePhoneCall", "Phone call"},
        {kWBRKTypeFaxInvoice + QStringLiteral("Supplier"), false, false, "TypeFaxInvoice", "Supplier (Fax invoice)"},
        {kWBRKTypeNoneStar + QStringLiteral("Urgent"), false, false, "TypeNoneStar", "Urgent"},
        {QString(), false, false, "TypeNone", "No type"},
        {kWBRKTypeNone, true, false, "TypeNoneInvit", "No type"},
        {kWBRKTypeMeeting, true, false, "TypeMeeting", "Meeting"},
        {kWBRKTypeEmail, false, true, "TypeNoneSubscribed", nullptr},
        {kWBRKTypeEmail, true, true, "TypeNoneInvit", nullptr},
    };
    WBRKTodo *task = addTask(QStringLiteral("typed"));
    for (const auto &c : cases) {
        EXPECT_EQ(WABTaskArtwork::typeImageName(c.type, c.invitation, c.subscribed), QLatin1String(c.picture))
            << c.type.toStdString();
        EXPECT_FALSE(WABTaskArtwork::typeImage(QLatin1String(c.picture)).isNull()) << c.picture;
        if (!c.text)
            continue;
        task->setType(c.type);
        EXPECT_EQ(WABTaskCellText::text(task, TASK_TYPE, QDateTime::currentDateTime()), QLatin1String(c.text))
            << c.type.toStdString();
    }
    // The category's dot in the lower right corner, while the appearance
    // preferences put category dots on icons.
    const QColor red(220, 20, 20);
    const QImage plain = WABTaskArtwork::typeImage(QStringLiteral("TypePhoneCall"));
    auto &defaults = platform::UserDefaults::standardUserDefaults();
    for (const bool dots : {true, false}) {
        SCOPED_TRACE(dots ? "dots on icons" : "no dots on icons");
        defaults.setBool(dots, QStringLiteral("WABLabelControllerColorIcon"));
        const QImage labelled = WABTaskArtwork::typeImage(QStringLiteral("TypePhoneCall"), red);
        const QColor corner = labelled.pixelColor(11, 12);
        if (dots) {
            EXPECT_GT(corner.red(), corner.green() + 80) << "the dot is the category's";
            EXPECT_NE(plain.pixelColor(11, 12), corner);
        } else {
            EXPECT_EQ(labelled, plain);
        }
    }
    defaults.removeObjectForKey(QStringLiteral("WABLabelControllerColorIcon"));
}

// Typing into the list sorted by type finds a task by the type's name as
// the cell shows it, not by the token stored behind it.
TEST_F(TasksModuleTable, TypeSelectReadsTheTypeNamesTheCellsShow)
{
    // Sorted by the stored tokens: "Supplier (Fax invoice)", "Urgent", "Phone call".
    WBRKTodo *supplier = addTask(QStringLiteral("Chase the invoice"));
    supplier->setType(kWBRKTypeFaxInvoice + QStringLiteral("Supplier"));
    WBRKTodo *urgent = addTask(QStringLiteral("Ring the bank"));
    urgent->setType(kWBRKTypeNoneStar + QStringLiteral("Urgent"));
    addTask(QStringLiteral("Plan the week"))->setType(kWBRKTypePhoneCall);
    ASSERT_TRUE(store()->saveToArchive());
    startList();
    WTKTableView *table = qobject_cast<WTKTableView *>(list->tableView());
    ASSERT_NE(table, nullptr);
    list->arrayController()->setSortDescriptors({platform::SortDescriptor(QStringLiteral("type"))});
    settle();
    const QList<WBRKTodo *> rows = list->arrangedTasks();
    ASSERT_EQ(rows.size(), 3);
    ASSERT_EQ(rows.indexOf(supplier), 0);
    ASSERT_EQ(rows.indexOf(urgent), 1);
    // "Urgent" orders after "sup": upwards, to the supplier's row.
    list->setSelectedObjects({QVariant::fromValue<QObject *>(urgent)});
    EXPECT_EQ(list->tableViewNextTypeSelectMatch(table, QStringLiteral("sup")), 0);
    EXPECT_EQ(list->tableViewNextTypeSelectMatch(table, QStringLiteral("_<")), -1) << "the stored token does not show";
}

TEST(TasksModuleTableDrop, WhatADropOffers)
{
    const auto data = [](std::initializer_list<std::pair<const char *, QByteArray>> entries) {
        auto *made = new QMimeData;
        for (const auto &[type, bytes] : entries)
            put(made, type, bytes);
        return std::unique_ptr<QMimeData>(made);
    };
    const auto files = [](const QStringList &paths) {
        auto *made = new QMimeData;
        QList<QUrl> urls;
        for (const QString &path : paths)
            urls << QUrl::fromLocalFile(path);
        made->setUrls(urls);
        return std::unique_ptr<QMimeData>(made);
    };
    using Kind = WABTaskListDrop::Kind;
    // A message of a mail program's Maildir, as a file manager drags it.
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString message = writeDroppedFile(home.path(), QStringLiteral("Mail/cur/1700000000.M1.host:2,S"),
                                             "From: ann@example.org\r\nSubject: Hi\r\n\r\nHi\r\n");
    auto rfc822 = std::make_unique<QMimeData>();
    rfc822->setData(QStringLiteral("message/rfc822"), "From: ann@example.org\r\nSubject: Hi\r\n\r\nHi\r\n");
    const struct
    {
        const char *name;
        std::unique_ptr<QMimeData> data;
        bool fromThisTable;
        bool betweenRows;
        Qt::DropAction action;
        bool wholeTable;
        Kind kind;
    } rows[] = {
        {"communications anywhere", data({{"WABURICom", jsonList({"x"})}}), false, false, Qt::CopyAction, true,
         Kind::Communications},
        {"contacts", data({{"ABPeopleUIDsPboardType", jsonList({"p"})}}), false, true, Qt::CopyAction, true,
         Kind::Contacts},
        {"mail messages", data({{"NVMailBundlePasteboardType", "[]"}}), false, false, Qt::CopyAction, true,
         Kind::MailMessages},
        {"events: taken, nothing done", data({{"WABURIEvent", jsonList({"e"})}}), false, false, Qt::CopyAction, true,
         Kind::Events},
        {"tasks of a task list", data({{"WABUIDTask", "WABTaskLocalController"}, {"WABURITask", jsonList({"t"})}}),
         false, true, Qt::IgnoreAction, false, Kind::None},
        {"contacts along with tasks", data({{"ABPeopleUIDsPboardType", jsonList({"p"})}, {"WABURITask", jsonList({"t"})}}),
         false, false, Qt::IgnoreAction, false, Kind::None},
        {"rows of this table", data({{"ABPeopleUIDsPboardType", jsonList({"p"})}}), true, true, Qt::IgnoreAction,
         false, Kind::Contacts},
        {"calendar file between rows", files({"/tmp/a.ICS"}), false, true, Qt::CopyAction, false, Kind::CalendarFiles},
        {"calendar file onto a row", files({"/tmp/a.vcs"}), false, false, Qt::IgnoreAction, false,
         Kind::CalendarFiles},
        {"other files", files({"/tmp/a.txt"}), false, true, Qt::IgnoreAction, false, Kind::None},
        {"a Maildir message onto a row", files({message}), false, false, Qt::CopyAction, true, Kind::MailMessages},
        {"a Maildir message with a calendar file", files({"/tmp/a.ics", message}), false, true, Qt::CopyAction, true,
         Kind::MailMessages},
        {"message data", std::move(rfc822), false, false, Qt::CopyAction, true, Kind::MailMessages},
    };
    for (const auto &row : rows) {
        const WABTaskListDrop::Validation answer =
            WABTaskListDrop::validate(row.data.get(), row.fromThisTable, row.betweenRows);
        EXPECT_EQ(answer.action, row.action) << row.name;
        EXPECT_EQ(answer.onWholeTable, row.wholeTable) << row.name;
        EXPECT_EQ(WABTaskListDrop::kindOf(row.data.get()), row.kind) << row.name;
    }
}

// Contacts dropped on the table open a new task with the contacts the store
// knows as attendees; messages not found are reported once; calendar files
// go to the receiver, regular files only; tasks are refused.
TEST_F(TasksModuleTable, DropsOpenANewTaskOrReachTheReceiver)
{
    const WCKPersonPtr ann = addContact(QStringLiteral("Ann"));
    ASSERT_NE(ann, nullptr);
    startList();
    QList<std::pair<QVariantList, QVariantList>> opened;
    list->setDroppedTaskOpener([&opened](const QVariantList &records, const QVariantList &attendees) {
        opened.append({records, attendees});
    });

    QMimeData contacts;
    put(&contacts, "ABPeopleUIDsPboardType", jsonList({ann->uniqueId(), QStringLiteral("gone:ABPerson"), ann->uniqueId()}));
    ASSERT_TRUE(list->acceptDrop(&contacts));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened.first().first.isEmpty()) << "no links";
    const QVariantList attendees = opened.first().second;
    ASSERT_EQ(attendees.size(), 1) << "the unknown id is skipped, the repeated one taken once";
    EXPECT_EQ(attendees.first().toMap().value(kWBRKUIDProperty).toString(), ann->uniqueId());
    WCKAddressBook::sharedAddressBook()->removeRecord(ann);
    // Only ids the store does not know (or none): the task opens all the
    // same, without attendees.
    for (const QStringList &ids : {QStringList{QStringLiteral("gone:ABPerson")}, QStringList{}}) {
        QMimeData unknown;
        put(&unknown, "ABPeopleUIDsPboardType", jsonList(ids));
        ASSERT_TRUE(list->acceptDrop(&unknown)) << ids.join(',').toStdString();
        ASSERT_EQ(opened.size(), 2);
        EXPECT_TRUE(opened.last().second.isEmpty());
        opened.removeLast();
    }

    // Messages the communication store does not hold: one notice, a task
    // without links.
    QMimeData messages;
    put(&messages, "NVMailBundlePasteboardType",
        QJsonDocument(QJsonArray{QJsonObject{{"persistentID", "nowhere"}, {"sender", "ann@example.org"}}})
            .toJson(QJsonDocument::Compact));
    alerts.clear();
    ASSERT_TRUE(list->acceptDrop(&messages));
    settle();
    EXPECT_EQ(alertTitles(), QStringList{"Some messages can't be linked!"});
    ASSERT_EQ(opened.size(), 2);
    EXPECT_TRUE(opened.last().first.isEmpty());

    FakeCalendarController receiver;
    platform::ClassRegistry::registerClass(QStringLiteral("WABCalendarController"), [&receiver] { return &receiver; });
    const QString calendar = dir.filePath(QStringLiteral("invitation.ics"));
    QFile file(calendar);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("BEGIN:VCALENDAR\r\nEND:VCALENDAR\r\n");
    file.close();
    const QString link = dir.filePath(QStringLiteral("link.ics"));
    ASSERT_TRUE(QFile::link(calendar, link));
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(link), QUrl::fromLocalFile(calendar),
                   QUrl::fromLocalFile(dir.filePath(QStringLiteral("notes.txt")))});
    EXPECT_TRUE(list->acceptDrop(&files));
    EXPECT_EQ(receiver.received, QStringList{QFileInfo(calendar).absoluteFilePath()}) << "no link, no other file";
    platform::ClassRegistry::unregisterClass(QStringLiteral("WABCalendarController"));

    QMimeData tasks;
    put(&tasks, "WABUIDTask", "WABTaskLocalController");
    files.setData(platform::mimeTypeForPasteboardType(QStringLiteral("WABUIDTask")), "WABTaskLocalController");
    EXPECT_FALSE(list->acceptDrop(&tasks));
    EXPECT_FALSE(list->acceptDrop(&files)) << "calendar files dragged along with tasks";
}

// Contacts dropped on the table while the list shows completed tasks open,
// through the task windows, a new completed task with those contacts as
// attendees, changed and in edit mode; the other status segments preset
// nothing.
TEST_F(TasksModuleTable, DroppedContactsOpenANewTaskWithTheShownStatus)
{
    const WCKPersonPtr ann = addContact(QStringLiteral("Ann"));
    ASSERT_NE(ann, nullptr);
    startList();
    ASSERT_NE(list->statusSegmentControl(), nullptr);
    const struct
    {
        int segment;
        int status; // 0: left unset
    } rows[] = {{4, WABTaskStatusRules::completed}, {0, 0}};
    for (const auto &row : rows) {
        const QList<WCLKTaskKeyNoteController *> before = newTaskWindows();
        list->statusSegmentControl()->setSelectedSegment(row.segment);
        QMimeData contacts;
        put(&contacts, "ABPeopleUIDsPboardType", jsonList({ann->uniqueId()}));
        ASSERT_TRUE(list->acceptDrop(&contacts)) << row.segment;
        QList<WCLKTaskKeyNoteController *> cards = newTaskWindows();
        cards.removeIf([&before](WCLKTaskKeyNoteController *card) { return before.contains(card); });
        ASSERT_EQ(cards.size(), 1) << row.segment;
        EXPECT_TRUE(cards.first()->isEdited()) << row.segment;
        const QVariant task = QVariant::fromValue(cards.first()->editedTask());
        EXPECT_EQ(platform::valueForKey(task, kWBRKStatusProperty).toInt(), row.status) << row.segment;
        const QVariantList attendees = platform::valueForKey(task, kWBRKAttendeesProperty).toList();
        ASSERT_EQ(attendees.size(), 1) << row.segment;
        EXPECT_EQ(platform::valueForKey(attendees.first(), kWBRKUIDProperty).toString(), ann->uniqueId()) << row.segment;
    }
    WCKAddressBook::sharedAddressBook()->removeRecord(ann);
}

// Dragging the divider above the tasks' lower tabs: the list keeps 100
// points, and within 150 points of the bottom the tabs close with their
// button off.
TEST_F(TasksModuleTable, DraggingTheDividerKeepsTheListAndClosesTheTabsNearTheBottom)
{
    startList();
    QWidget *view = list->mainView();
    view->resize(1000, 700);
    view->show();
    settle();
    WABRecordTabsPane *tabs = list->tabsPane();
    ASSERT_NE(tabs, nullptr);
    auto *split = qobject_cast<QSplitter *>(tabs->parentWidget());
    ASSERT_NE(split, nullptr);
    const int total = split->sizes().value(0) + split->sizes().value(1);
    ASSERT_GT(total, 400);
    split->setSizes({50, total - 50});
    Q_EMIT split->splitterMoved(50, 1);
    EXPECT_GE(split->sizes().value(0), 100) << "the list keeps its floor (or its own minimum, when higher)";
    EXPECT_TRUE(tabs->areTabsShown());
    split->setSizes({total - 120, 120});
    Q_EMIT split->splitterMoved(total - 120, 1);
    EXPECT_FALSE(tabs->areTabsShown());
    EXPECT_FALSE(tabs->showTabsButton()->state());
    // Collapsed by the drag: its splitter hidden, the bar above without its background.
    auto *skinned = qobject_cast<WTKSplitView *>(split);
    ASSERT_NE(skinned, nullptr);
    EXPECT_TRUE(skinned->isSplitterHidden());
    EXPECT_FALSE(list->hbox()->drawBackground());
    tabs->showTabsButton()->click();
    EXPECT_EVENTUALLY(tabs->areTabsShown());
    EXPECT_FALSE(skinned->isSplitterHidden());
    EXPECT_TRUE(list->hbox()->drawBackground());
}

// While the main window is resized the tasks module holds the divider
// above the lower tabs still; after it the list keeps 200 points.
TEST_F(TasksModuleTable, AWindowResizeHoldsTheDividerAndLeavesTheList200Points)
{
    startList();
    QWidget *view = list->mainView();
    view->resize(1000, 700);
    view->show();
    settle();
    expectResizeHoldsTheDividerAndKeeps200Points(list.get(), qobject_cast<WTKSplitView *>(list->tabsPane()->parentWidget()));
}

// The show/hide tabs button closes the pane as the list's collapse handling
// says: the splitter hidden and locked (a window resize keeps the pane shut,
// a drag frees it), the button bar without its background; opening shows
// both again.
TEST_F(TasksModuleTable, TheTabsButtonCollapsesThePaneWithItsSplitterAndBar)
{
    startList();
    QWidget *view = list->mainView();
    view->resize(1000, 700);
    view->show();
    settle();
    WABRecordTabsPane *tabs = list->tabsPane();
    ASSERT_NE(tabs, nullptr);
    auto *split = qobject_cast<WTKSplitView *>(tabs->parentWidget());
    ASSERT_NE(split, nullptr);
    ASSERT_TRUE(tabs->areTabsShown());
    split->unlockSplitter();
    for (int press = 0; press < 2; ++press) {
        const bool wasShown = tabs->areTabsShown();
        SCOPED_TRACE(wasShown ? "closing" : "opening");
        tabs->showTabsButton()->click();
        EXPECT_EVENTUALLY_EQ(tabs->areTabsShown(), !wasShown);
        EXPECT_EQ(tabs->showTabsButton()->state(), !wasShown);
        EXPECT_EQ(split->isSplitterHidden(), wasShown);
        EXPECT_EQ(list->hbox()->drawBackground(), !wasShown);
        if (wasShown)
            EXPECT_TRUE(split->isLocked());
    }
    // Closed, a window resize keeps the pane shut.
    tabs->showTabsButton()->click();
    EXPECT_EVENTUALLY(!tabs->areTabsShown());
    ASSERT_FALSE(tabs->areTabsShown());
    view->resize(1000, 900);
    settle();
    EXPECT_FALSE(tabs->areTabsShown());
}

// The tabs button moves the pane a moment after the click, not during it,
// and slides it through the heights between rather than jumping; a double
// click on the divider collapses it the same way, with the button off.
TEST_F(TasksModuleTable, TheTabsPaneSlidesShutAMomentAfterTheButton)
{
    startList();
    QWidget *view = list->mainView();
    view->resize(1000, 700);
    view->show();
    settle();
    WABRecordTabsPane *tabs = list->tabsPane();
    ASSERT_NE(tabs, nullptr);
    auto *split = qobject_cast<WTKSplitView *>(tabs->parentWidget());
    ASSERT_NE(split, nullptr);
    ASSERT_TRUE(tabs->areTabsShown());
    split->unlockSplitter();
    const int open = split->sizes().value(1);
    ASSERT_GT(open, 50);

    // The heights the pane passes through on its way.
    QList<int> heights;
    const QMetaObject::Connection watch = QObject::connect(split, &WTKSplitView::splitViewWillMove, tabs, [&] { heights.clear(); });
    struct HeightWatch : QObject
    {
        QList<int> *heights;
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (event->type() == QEvent::Resize && !heights->contains(static_cast<QWidget *>(watched)->height()))
                heights->append(static_cast<QWidget *>(watched)->height());
            return false;
        }
    } filter;
    filter.heights = &heights;
    tabs->installEventFilter(&filter);

    tabs->showTabsButton()->click();
    EXPECT_TRUE(tabs->areTabsShown()) << "not yet: the pane moves after the click";
    EXPECT_EQ(split->sizes().value(1), open);
    EXPECT_EVENTUALLY(!tabs->areTabsShown());
    EXPECT_GE(heights.size(), 3) << "slid, not jumped";
    for (int height : heights) {
        EXPECT_LT(height, open);
        EXPECT_GE(height, 0);
    }

    tabs->showTabsButton()->click();
    EXPECT_EVENTUALLY(tabs->areTabsShown());
    EXPECT_EQ(split->sizes().value(1), open) << "back at the height it had";

    // A double click on the divider: the same collapse and its handling.
    split->unlockSplitter();
    QSplitterHandle *handle = split->handle(1);
    ASSERT_NE(handle, nullptr);
    split->handlePress(handle->geometry().center(), 2);
    EXPECT_EVENTUALLY(!tabs->areTabsShown());
    EXPECT_FALSE(tabs->showTabsButton()->state());
    EXPECT_TRUE(split->isSplitterHidden());
    EXPECT_FALSE(list->hbox()->drawBackground());
    tabs->removeEventFilter(&filter);
    QObject::disconnect(watch);
}

#include "TasksModuleTableTest.moc"
