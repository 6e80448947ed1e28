// The links tab of events (the core shared with the tasks' and the
// communications' tabs): rows by filter for one event only, drops (never
// the event itself, anywhere on the list), unlinking, label dots and the
// rendered tab.

#include "WABEventLinksController.h"

#include "WABLinkManager.h"
#include "WBRKEvent.h"
#include "RecordUriDrag.h"
#include "WBRKEventManager.h"
#include "WBRKManagedObjectContext.h"
#include "WBRKTodo.h"
#include "WBRKTodoManager.h"
#include "WCMKLinkDrop.h"
#include "WTKDropIndicatorView.h"
#include "WTKPopUpButton.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/objectstore/ManagedObjectID.h"
#include "platform/testmain/GalleryHelper.h"
#include "platform/ui/PasteboardTypes.h"

#include <QApplication>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMimeData>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class EventsModuleLinks : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        defaults().removeObjectForKey(WABEventLinksController::filterKey);
        defaults().removeObjectForKey(QStringLiteral("WABLabelControllerColorIcon"));
        meeting = event(QStringLiteral("Board meeting"), QStringLiteral("E1"));
        dinner = event(QStringLiteral("Dinner"), QStringLiteral("E2"));
        call = task(QStringLiteral("Call the notary"), QStringLiteral("T1"));
        minutes = task(QStringLiteral("Write the minutes"), QStringLiteral("T2"));
        ASSERT_TRUE(events.saveToArchive());
        ASSERT_TRUE(tasks.saveToArchive());
        WABLinkManager::RecordContexts contexts;
        contexts.events = events.managedObjectContext();
        contexts.tasks = tasks.managedObjectContext();
        store = std::make_unique<WABLinkManager>(dir.filePath(QStringLiteral("Links.coredata")), contexts);
        platform::ClassRegistry::registerClass(QStringLiteral("WABLinkManager"), [this] { return store.get(); });
        tab.setCategoryColor([](const QString &id) { return id == QLatin1String("C-RED") ? QColor(Qt::red) : QColor(); });
    }
    void TearDown() override
    {
        platform::ClassRegistry::registerClass(QStringLiteral("WABLinkManager"), [] { return WABLinkManager::sharedInstance(); });
        defaults().removeObjectForKey(WABEventLinksController::filterKey);
    }
    static platform::UserDefaults &defaults() { return platform::UserDefaults::standardUserDefaults(); }

    WBRKEvent *event(const QString &summary, const QString &uid)
    {
        auto *context = events.managedObjectContext();
        auto *record = context->insertNewObject<WBRKEvent>(QStringLiteral("Event"));
        context->assignObjectToPersistentStore(record, events.primaryStore());
        record->setSummary(summary);
        record->setUniqueId(uid);
        record->setDtstart(QDateTime(QDate(2026, 3, 2), QTime(10, 0)));
        record->setDtend(QDateTime(QDate(2026, 3, 2), QTime(11, 0)));
        return record;
    }
    WBRKTodo *task(const QString &summary, const QString &uid)
    {
        auto *context = tasks.managedObjectContext();
        auto *record = context->insertNewObject<WBRKTodo>(QStringLiteral("Todo"));
        context->assignObjectToPersistentStore(record, tasks.primaryStore());
        record->setSummary(summary);
        record->setUniqueId(uid);
        return record;
    }
    QStringList titles() const
    {
        QStringList rows;
        for (platform::ManagedObject *record : tab.linksArray().value_or(QList<platform::ManagedObject *>()))
            rows << record->valueForKey(QStringLiteral("summary")).toString();
        return rows;
    }

    QTemporaryDir dir;
    WBRKEventManager events;
    WBRKTodoManager tasks{QString(), WBRKOccurrenceWindows::none()};
    std::unique_ptr<WABLinkManager> store;
    WABEventLinksController tab;
    WBRKEvent *meeting = nullptr, *dinner = nullptr;
    WBRKTodo *call = nullptr, *minutes = nullptr;
};

TEST_F(EventsModuleLinks, RowsByKindForOneEventOnly)
{
    ASSERT_TRUE(store->link(meeting, QList<platform::ManagedObject *>{call, dinner}));
    tab.linksEventView();
    tab.setSourcesArray({meeting});
    EXPECT_EQ(titles(), QStringList({QStringLiteral("Dinner"), QStringLiteral("Call the notary")}))
        << "events before tasks (by entity name)";
    const struct
    {
        int filter;
        QStringList rows;
    } cases[] = {{1, {QStringLiteral("Call the notary")}}, {2, {QStringLiteral("Dinner")}}, {3, {}}, {7, {}}};
    for (const auto &c : cases) {
        tab.setFilter(c.filter);
        EXPECT_EQ(titles(), c.rows) << c.filter;
        EXPECT_EQ(defaults().integerForKey(WABEventLinksController::filterKey), c.filter);
    }
    EXPECT_EQ(tab.message(), QStringLiteral("Drag Events, Task, Communications to link to the selected Event"));

    tab.setSourcesArray({meeting, dinner});
    EXPECT_FALSE(tab.linksArray().has_value());
    EXPECT_EQ(tab.message(), QStringLiteral("No Linkable Event Selected"));
    tab.setSourcesArray({});
    EXPECT_FALSE(tab.linksArray().has_value());
}

TEST_F(EventsModuleLinks, DropsLinkOtherRecordsNeverTheEventItselfAndShowAllKinds)
{
    tab.linksEventView();
    tab.setFilter(2); // events only
    tab.setSourcesArray({meeting});
    EXPECT_FALSE(tab.validateDrop(recordUriDrag(QStringLiteral("WABURIEvent"), {meeting}).get())) << "not linked to itself";
    EXPECT_FALSE(tab.validateDrop(recordUriDrag(QStringLiteral("WABURIEvent"), {dinner, meeting}).get()));
    EXPECT_EQ(tab.filter(), 2);
    // Tasks dragged together with the event itself: the whole drop is
    // refused rather than linking the event to itself.
    auto mixed = recordUriDrag(QStringLiteral("WABURITask"), {call});
    const auto own = recordUriDrag(QStringLiteral("WABURIEvent"), {meeting});
    for (const QString &format : own->formats())
        mixed->setData(format, own->data(format));
    EXPECT_FALSE(tab.acceptDrop(mixed.get()));
    EXPECT_FALSE(store->objectsLinkedToObject(meeting).contains(meeting));
    EXPECT_FALSE(store->objectsLinkedToObject(call).contains(meeting));

    ASSERT_TRUE(tab.acceptDrop(recordUriDrag(QStringLiteral("WABURITask"), {call, minutes}).get()));
    EXPECT_EQ(tab.filter(), 0) << "a drop of tasks shows every kind";
    EXPECT_EQ(titles(), QStringList({QStringLiteral("Call the notary"), QStringLiteral("Write the minutes")}));
    EXPECT_TRUE(store->objectsLinkedToObject(call).contains(meeting));

    // A drop onto a row links like any other.
    QListWidget *list = tab.linksTableView();
    list->resize(300, 200);
    list->show();
    auto data = recordUriDrag(QStringLiteral("WABURIEvent"), {dinner});
    const QPoint onRow = list->visualItemRect(list->item(0)).center();
    QDragEnterEvent enter(onRow, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &enter);
    QDropEvent drop(onRow, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(titles().size(), 3);

    tab.setSourcesArray({meeting, dinner});
    EXPECT_FALSE(tab.acceptDrop(recordUriDrag(QStringLiteral("WABURITask"), {call}).get())) << "two events: no drop";
}

TEST_F(EventsModuleLinks, TheDeleteKeyUnlinksTheSelectedRows)
{
    ASSERT_TRUE(store->link(meeting, QList<platform::ManagedObject *>{call, minutes}));
    tab.linksEventView();
    tab.setSourcesArray({meeting});
    QListWidget *list = tab.linksTableView();
    list->item(0)->setSelected(true);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(list, &press);
    EXPECT_EQ(titles(), QStringList{QStringLiteral("Write the minutes")});
    EXPECT_TRUE(store->objectsLinkedToObject(call).isEmpty());
}

TEST_F(EventsModuleLinks, LabelDotsSitWhereTheirKindPutsThem)
{
    QImage icon(16, 16, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::white);
    const QImage task = WABLinkRowImages::labelOnImage(icon, Qt::red, true);
    const QImage com = WABLinkRowImages::labelComOnImage(icon, Qt::red);
    const auto reddish = [](const QColor &c) { return c.red() > 200 && c.green() < 140 && c.blue() < 140; };
    EXPECT_TRUE(reddish(task.pixelColor(11, 14))) << "task and event dots: lower right";
    EXPECT_EQ(task.pixelColor(3, 3), QColor(Qt::white));
    EXPECT_TRUE(reddish(com.pixelColor(3, 7))) << "communication dots: upper left";
    EXPECT_EQ(com.pixelColor(12, 12), QColor(Qt::white));
    EXPECT_EQ(WABLinkRowImages::labelOnImage(icon, Qt::red, false), icon) << "dots on icons turned off";
    EXPECT_EQ(WABLinkRowImages::labelOnImage(icon, QColor(), true), icon);
    EXPECT_EQ(WABLinkRowImages::labelComOnImage(icon, QColor()), icon);

    call->setValueForKey(QStringLiteral("C-RED"), QStringLiteral("primaryCategoryId"));
    defaults().setBool(true, QStringLiteral("WABLabelControllerColorIcon"));
    EXPECT_TRUE(reddish(tab.rowLook(call).icon.pixelColor(11, 14)));
    minutes->setValueForKey(QStringLiteral("0"), QStringLiteral("primaryCategoryId"));
    EXPECT_EQ(tab.rowLook(minutes).icon, WABLinkRowImages::taskImage()) << "\"No Category\" draws no dot";
}

// The actions pull-down's items act on the selected rows: without one
// they are disabled; "Remove Link" unlinks the selected record.
TEST_F(EventsModuleLinks, TheActionsMenuNeedsASelectedRowAndRemovesItsLink)
{
    ASSERT_TRUE(store->link(meeting, QList<platform::ManagedObject *>{call, minutes}));
    tab.linksEventView();
    tab.setSourcesArray({meeting});
    QMenu *menu = tab.actionsButton()->menu();
    const auto item = [menu](const QString &title) -> QAction * {
        for (QAction *action : menu->actions())
            if (action->text() == title)
                return action;
        return nullptr;
    };
    QAction *show = item(QStringLiteral("Show Linked Item"));
    QAction *remove = item(QStringLiteral("Remove Link"));
    ASSERT_TRUE(show && remove);
    tab.validateMenu(menu);
    EXPECT_FALSE(show->isEnabled());
    EXPECT_FALSE(remove->isEnabled());
    QListWidget *list = tab.linksTableView();
    ASSERT_EQ(list->count(), 2);
    list->item(0)->setSelected(true);
    tab.validateMenu(menu);
    EXPECT_TRUE(show->isEnabled());
    ASSERT_TRUE(remove->isEnabled());
    remove->trigger();
    EXPECT_EQ(titles(), QStringList{QStringLiteral("Write the minutes")});
}

// The list draws why it lists nothing over its rows: the invitation to drop
// while the one event shown has no links, the no-selection message
// otherwise. A drag that may be linked runs the drop indicator over an empty
// list until it leaves or drops; over a list with rows, or refused, it runs
// nothing.
TEST_F(EventsModuleLinks, TheListDrawsItsMessageAndADragOverItsEmptyListRunsTheIndicator)
{
    QWidget *view = tab.linksEventView();
    view->resize(360, 260);
    view->show();
    WABLinksListView *list = tab.linksTableView();
    const WABLinkOverlay &overlay = list->overlay();
    EXPECT_EQ(overlay.linkableString(), QStringLiteral("Drag Events, Task, Communications to link to the selected Event"));
    EXPECT_EQ(overlay.noLinkableString(), QStringLiteral("No Linkable Event Selected"));
    const auto topGrey = [list] { return qGray(list->viewport()->grab().toImage().pixel(2, 0)); };

    const struct
    {
        const char *name;
        QList<platform::ManagedObject *> sources;
        bool empty, noSelection;
    } states[] = {{"one event without links", {meeting}, true, false},
                  {"no event", {}, false, true},
                  {"two events", {meeting, dinner}, false, true}};
    for (const auto &c : states) {
        SCOPED_TRACE(c.name);
        tab.setSourcesArray(c.sources);
        EXPECT_EQ(overlay.drawEmptyMessage(), c.empty);
        EXPECT_EQ(overlay.drawNoSelectionMessage(), c.noSelection);
        EXPECT_FALSE(overlay.drawMultipleSelectionMessage());
        EXPECT_EQ(list->accessibleDescription(), tab.message());
        EXPECT_EQ(topGrey(), 249) << "the message's light grey band";
    }

    tab.setSourcesArray({meeting});
    const QImage idle = galleryGrab(*view);
    const QPoint middle = list->viewport()->rect().center();
    const auto enter = [&](const QMimeData *data) {
        QDragEnterEvent event(middle, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &event);
        return event.isAccepted();
    };
    const auto leave = [&] {
        QDragLeaveEvent event;
        QApplication::sendEvent(list->viewport(), &event);
    };
    auto itself = recordUriDrag(QStringLiteral("WABURIEvent"), {meeting});
    EXPECT_FALSE(enter(itself.get()));
    EXPECT_FALSE(overlay.isAnimating()) << "a refused drag";

    auto tasks = recordUriDrag(QStringLiteral("WABURITask"), {call});
    EXPECT_TRUE(enter(tasks.get()));
    EXPECT_TRUE(overlay.isAnimating());
    ASSERT_NE(overlay.indicatorView(), nullptr);
    EXPECT_TRUE(overlay.indicatorView()->isAnimating());
    EXPECT_FALSE(overlay.indicatorView()->isHidden());
    EXPECT_EQ(topGrey(), 189) << "the band darkens while the indicator runs";
    saveGalleryImage(QStringLiteral("event-links-tab-empty"), galleryRow({idle, galleryGrab(*view)}));
    leave();
    EXPECT_FALSE(overlay.isAnimating());
    EXPECT_TRUE(overlay.indicatorView()->isHidden());

    EXPECT_TRUE(enter(tasks.get()));
    QDropEvent drop(middle, Qt::CopyAction, tasks.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_FALSE(overlay.isAnimating()) << "the drop ends it";
    ASSERT_EQ(list->count(), 1);
    EXPECT_FALSE(overlay.drawEmptyMessage());
    EXPECT_FALSE(overlay.drawNoSelectionMessage());
    EXPECT_NE(topGrey(), 249) << "rows, no message";

    auto more = recordUriDrag(QStringLiteral("WABURITask"), {minutes});
    EXPECT_TRUE(enter(more.get()));
    EXPECT_FALSE(overlay.isAnimating()) << "a list with rows";
    leave();
}

TEST_F(EventsModuleLinks, RenderedTab)
{
    call->setValueForKey(QStringLiteral("C-RED"), QStringLiteral("primaryCategoryId"));
    defaults().setBool(true, QStringLiteral("WABLabelControllerColorIcon"));
    ASSERT_TRUE(store->link(meeting, QList<platform::ManagedObject *>{call, minutes, dinner}));
    QWidget *view = tab.linksEventView();
    view->resize(360, 180);
    view->show();
    tab.setSourcesArray({meeting});
    const QImage image = galleryGrab(*view);
    EXPECT_TRUE(saveGalleryImage(QStringLiteral("event-links-tab"), image));
    tab.setSourcesArray({});
    EXPECT_TRUE(saveGalleryImage(QStringLiteral("event-links-tab-no-event"), galleryGrab(*view)));
}

} // namespace
