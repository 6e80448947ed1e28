// The attachments tab of events (the core shared with tasks): which event
// it shows, the stored filter, the list kept under a fixed key, drops and
// removals saved at once, the actions' enabling, the project submenu and
// the rendered tab.

#include "ProjectsModuleFixture.h"

#include "WABEventAttachmentController.h"

#include "WABAttachmentModel.h"
#include "WABAttachmentTreeModel.h"
#include "WABFileAttachmentOutlineView.h"
#include "WABProjectResource.h"
#include "WABRecordAttachmentRules.h"
#include "WBRKEvent.h"
#include "WBRKEventManager.h"
#include "WBRKManagedObjectContext.h"
#include "WTKFilePreview.h"
#include "WTKFilterSegmentedControl.h"
#include "WTKPopUpButton.h"
#include "WTKSplitView.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/PropertyList.h"
#include "platform/testmain/EventuallyChecks.h"
#include "platform/testmain/GalleryHelper.h"
#include "platform/ui/Alert.h"

#include <QFile>
#include <QMenu>
#include <QMimeData>
#include <QScopeGuard>
#include <QSplitterHandle>
#include <QTest>

namespace {

namespace rules = WABRecordAttachmentRules;

class EventsModuleAttachments : public ProjectsModuleFixture
{
protected:
    void SetUp() override
    {
        ProjectsModuleFixture::SetUp();
        platform::UserDefaults::standardUserDefaults().removeObjectForKey(WABEventAttachmentController::filterKey);
        attachments = std::make_unique<WABAttachmentModel>(dir.filePath(QStringLiteral("AttachedPathes.plist")));
        platform::ClassRegistry::registerClass(QStringLiteral("WABAttachmentModel"),
                                               [this] { return attachments.get(); });
    }
    void TearDown() override
    {
        platform::ClassRegistry::registerClass(QStringLiteral("WABAttachmentModel"),
                                               [] { return WABAttachmentModel::sharedInstance(); });
        ProjectsModuleFixture::TearDown();
    }

    WBRKEvent *add(const QString &summary, const QString &uid)
    {
        auto *context = events.managedObjectContext();
        auto *event = context->insertNewObject<WBRKEvent>(QStringLiteral("Event"));
        context->assignObjectToPersistentStore(event, events.primaryStore());
        event->setSummary(summary);
        event->setUniqueId(uid);
        event->setDtstart(QDateTime(QDate(2026, 3, 2), QTime(10, 0)));
        event->setDtend(QDateTime(QDate(2026, 3, 2), QTime(11, 0)));
        return event;
    }
    QString file(const QString &name)
    {
        QFile out(dir.filePath(name));
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("content");
        return out.fileName();
    }
    QStringList shown(WABEventAttachmentController &tab) const
    {
        QStringList rows;
        const QModelIndex group = tab.treeModel()->groupIndex(0);
        for (int i = 0; i < tab.treeModel()->rowCount(group); ++i)
            rows << tab.treeModel()->index(i, 0, group).data(WABAttachmentTreeModel::AttachmentRole).toString();
        return rows;
    }
    void select(WABEventAttachmentController &tab, int row)
    {
        const QModelIndex group = tab.treeModel()->groupIndex(0);
        tab.filesOutlineView()->selectionModel()->select(tab.treeModel()->index(row, 0, group),
                                                         QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    QAction *item(QMenu *menu, rules::Action action) const
    {
        for (QAction *entry : menu->actions())
            if (entry->property("attachmentAction").toInt() == int(action))
                return entry;
        return nullptr;
    }

    WBRKEventManager events;
    std::unique_ptr<WABAttachmentModel> attachments;
};

TEST_F(EventsModuleAttachments, AnOccurrenceShowsItsSourcesAttachmentsAndSeveralEventsShowNone)
{
    WBRKEvent *source = add(QStringLiteral("Weekly review"), QStringLiteral("E-SRC"));
    source->setHasRecurrenceRule(true);
    source->setRecurrence(QStringLiteral("FREQ=DAILY;COUNT=3"));
    events.resetRecurrenceForEvent(source);
    ASSERT_FALSE(source->occurences().isEmpty());
    WBRKEvent *occurrence = source->occurences().last();
    WBRKEvent *other = add(QStringLiteral("Other"), QStringLiteral("E-OTHER"));
    attachments->addAttachedFileToEvent(QStringLiteral("https://example.org/agenda"), source);

    EXPECT_EQ(rules::ownerForSelection({occurrence}), source);
    EXPECT_EQ(rules::ownerForSelection({other}), other);
    EXPECT_EQ(rules::ownerForSelection({source, other}), nullptr);
    EXPECT_EQ(rules::ownerForSelection({}), nullptr);

    WABEventAttachmentController tab;
    tab.filesAttachmentView();
    tab.setOwner(rules::ownerForSelection({occurrence}));
    EXPECT_EQ(shown(tab), QStringList{QStringLiteral("https://example.org/agenda")});
    EXPECT_TRUE(tab.previewView()->isEnabled());

    tab.setOwner(rules::ownerForSelection({source, other}));
    EXPECT_TRUE(shown(tab).isEmpty());
    EXPECT_FALSE(tab.previewView()->isEnabled());
    EXPECT_EQ(tab.previewView()->disabledTitle(), QStringLiteral("No Event Selected"));

    QObject notAnEvent;
    tab.setOwner(&notAnEvent);
    EXPECT_EQ(tab.ownerRecord(), nullptr);
}

TEST_F(EventsModuleAttachments, ListsUnderTheLocalizedKeyOfOlderFilesAreReadAndWrittenBackUnderTheFixedKey)
{
    // An older file: the list under the French title of "All Attachments".
    const QVariantMap old{
        {QStringLiteral("EventsAttachments"),
         QVariantMap{{QStringLiteral("E-OLD"),
                      QVariantMap{{QStringLiteral("Toutes les pièces jointes"), QStringList{QStringLiteral("/tmp/plan.pdf")}}}}}}};
    ASSERT_TRUE(platform::PropertyList::writeFile(attachments->filePath(), old, platform::PlistFormat::Xml));
    attachments->reset();
    WBRKEvent *event = add(QStringLiteral("Old"), QStringLiteral("E-OLD"));

    WABEventAttachmentController tab;
    tab.filesAttachmentView();
    tab.setOwner(event);
    EXPECT_EQ(shown(tab), QStringList{QStringLiteral("/tmp/plan.pdf")});

    tab.addChosenFiles({file(QStringLiteral("notes.txt"))});
    const QVariantMap saved = platform::PropertyList::readFile(attachments->filePath()).toMap();
    const QVariantMap entry
        = saved.value(QStringLiteral("EventsAttachments")).toMap().value(QStringLiteral("E-OLD")).toMap();
    EXPECT_EQ(entry.keys(), QStringList{QStringLiteral("All Attachments")});
    EXPECT_EQ(entry.value(QStringLiteral("All Attachments")).toStringList(),
              QStringList({QStringLiteral("/tmp/plan.pdf"), dir.filePath(QStringLiteral("notes.txt"))}));
}

TEST_F(EventsModuleAttachments, TheStoredFilterSelectsItsSegmentAndAnythingElseSelectsAll)
{
    const struct
    {
        QVariant stored;
        int segment;
    } cases[] = {{QVariant(), 0}, {1, 1}, {2, 2}, {5, 0}, {-1, 0}};
    for (const auto &c : cases)
        EXPECT_EQ(rules::filterSegment(c.stored), c.segment) << c.stored.toString().toStdString();

    WBRKEvent *event = add(QStringLiteral("Filtered"), QStringLiteral("E-F"));
    attachments->addAttachedFileToEvent(QStringLiteral("/tmp/a.txt"), event);
    attachments->addAttachedFileToEvent(QStringLiteral("https://example.org"), event);
    platform::UserDefaults::standardUserDefaults().setInteger(2, WABEventAttachmentController::filterKey);
    WABEventAttachmentController tab;
    tab.filesAttachmentView();
    tab.setOwner(event);
    EXPECT_EQ(tab.filterSegmentedControl()->selectedSegment(), 2);
    EXPECT_EQ(shown(tab), QStringList{QStringLiteral("https://example.org")});
    tab.filterSegmentedControlActivated(1);
    EXPECT_EQ(shown(tab), QStringList{QStringLiteral("/tmp/a.txt")});
    EXPECT_EQ(platform::UserDefaults::standardUserDefaults().integerForKey(WABEventAttachmentController::filterKey), 1);
}

TEST_F(EventsModuleAttachments, DropsAndRemovalsAreSavedAtOnceAndTheLastRemovalClearsThePreview)
{
    WBRKEvent *event = add(QStringLiteral("Trip"), QStringLiteral("E-T"));
    ASSERT_TRUE(events.saveToArchive());
    const QString ticket = file(QStringLiteral("ticket.pdf"));
    WABEventAttachmentController tab;
    tab.filesAttachmentView();
    QMimeData drop;
    drop.setUrls({QUrl::fromLocalFile(ticket), QUrl(QStringLiteral("https://example.org/hotel"))});
    EXPECT_FALSE(tab.canDragFiles(tab.previewView())) << "no event, no drop";

    tab.setOwner(event);
    ASSERT_TRUE(tab.canDragFiles(tab.previewView()));
    tab.appendFilesFromDraggingInfo(tab.previewView(), &drop);
    EXPECT_EQ(shown(tab), QStringList({ticket, QStringLiteral("https://example.org/hotel")}));
    EXPECT_EQ(tab.selectedAttachment(), QStringLiteral("https://example.org/hotel")) << "the last row is selected";
    WABAttachmentModel reread(attachments->filePath());
    EXPECT_EQ(reread.attachedFilesForEvent(event).size(), 2) << "written to the file at once";
    EXPECT_FALSE(events.managedObjectContext()->hasChanges()) << "the event's attachment count is saved";

    tab.removeFileButtonActivated();
    EXPECT_EQ(shown(tab), QStringList{ticket});
    EXPECT_EQ(tab.selectedAttachment(), ticket);
    tab.removeFileButtonActivated();
    EXPECT_TRUE(shown(tab).isEmpty());
    EXPECT_TRUE(tab.previewView()->image().isNull());
    EXPECT_TRUE(WABAttachmentModel(attachments->filePath()).attachedFilesForEvent(event).isEmpty());
}

// A drop the attachment file cannot take (its folder is gone) is not kept
// silently: the user is told the attachments were not saved, and why.
TEST_F(EventsModuleAttachments, ADropThatCannotBeSavedIsTold)
{
    WBRKEvent *event = add(QStringLiteral("Trip"), QStringLiteral("E-U"));
    ASSERT_TRUE(events.saveToArchive());
    WABAttachmentModel lost(dir.filePath(QStringLiteral("gone/AttachedPathes.plist")));
    platform::ClassRegistry::registerClass(QStringLiteral("WABAttachmentModel"), [&lost] { return &lost; });
    QStringList told;
    platform::Alert::setResponder([&told](const platform::AlertRequest &request) {
        told << request.messageText + QLatin1Char('|') + request.informativeText;
        return platform::AlertAnswer{0, false};
    });
    const auto restore = qScopeGuard([] { platform::Alert::setResponder({}); });
    WABEventAttachmentController tab;
    tab.filesAttachmentView();
    tab.setOwner(event);
    QMimeData drop;
    drop.setUrls({QUrl::fromLocalFile(file(QStringLiteral("ticket.pdf")))});
    tab.appendFilesFromDraggingInfo(tab.previewView(), &drop);
    EXPECT_EVENTUALLY_EQ(told.size(), 1);
    ASSERT_EQ(told.size(), 1) << told.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(told.first().startsWith(QStringLiteral("The attachments could not be saved.|"))) << told.first().toStdString();
    EXPECT_GT(told.first().size(), int(qstrlen("The attachments could not be saved.|")));
}

TEST_F(EventsModuleAttachments, FileActionsNeedOneExistingFileAndFaxOnlyItsKinds)
{
    const QString pdf = file(QStringLiteral("scan.pdf"));
    const QString doc = file(QStringLiteral("letter.doc"));
    const QString missing = dir.filePath(QStringLiteral("gone.pdf"));
    const QString url = QStringLiteral("https://example.org/x.pdf");
    using A = rules::Action;
    const struct
    {
        A action;
        std::optional<QString> selected;
        bool owner;
        bool enabled;
    } cases[] = {
        {A::Fax, pdf, true, true},       {A::Fax, doc, true, false},       {A::Email, doc, true, true},
        {A::Reveal, doc, true, true},    {A::Reveal, missing, true, false}, {A::ProjectResource, url, true, false},
        {A::Email, url, true, false},    {A::Reveal, std::nullopt, true, false}, {A::Reveal, pdf, false, false},
        {A::Other, std::nullopt, true, true}, {A::Other, std::nullopt, false, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(rules::actionEnabled(c.action, c.selected, c.owner), c.enabled)
            << int(c.action) << " " << c.selected.value_or(QStringLiteral("-")).toStdString();

    // The menu of the tab follows the row shown under the "Urls" filter.
    WBRKEvent *event = add(QStringLiteral("Menu"), QStringLiteral("E-M"));
    attachments->addAttachedFileToEvent(pdf, event);
    attachments->addAttachedFileToEvent(url, event);
    WABEventAttachmentController tab;
    tab.filesAttachmentView();
    tab.setOwner(event);
    tab.filterSegmentedControlActivated(2);
    select(tab, 0);
    QMenu *menu = tab.actionsFileButton()->menu();
    tab.validateMenu(menu);
    EXPECT_FALSE(item(menu, A::Reveal)->isEnabled()) << "an address is not revealed";
    EXPECT_EQ(item(menu, A::Reveal)->data().toString(), url);
    tab.filterSegmentedControlActivated(0);
    select(tab, 0);
    tab.validateMenu(menu);
    EXPECT_TRUE(item(menu, A::Reveal)->isEnabled());
    EXPECT_FALSE(item(menu, A::Fax)->isEnabled()) << "no fax plug-in sends it";
    EXPECT_TRUE(item(menu, A::ProjectResource)->isEnabled());
    QObject fax;
    platform::ClassRegistry::registerClass(QStringLiteral("WABFaxController"), [&fax] { return &fax; });
    tab.validateMenu(menu);
    EXPECT_TRUE(item(menu, A::Fax)->isEnabled());
    platform::ClassRegistry::unregisterClass(QStringLiteral("WABFaxController"));
}

TEST_F(EventsModuleAttachments, TheProjectSubmenuOffersEveryProjectAndAddsTheFileToTheChosenStep)
{
    openModel();
    WABProject *zeta = newProject(QStringLiteral("Zeta"));
    WABProjectStep *design = addStep(zeta, QStringLiteral("Design"));
    addStep(zeta, QString());
    newProject(QStringLiteral("Alpha"));
    newProject(QStringLiteral("Archived"), 1);
    newProject(QStringLiteral("Trashed"), -1);
    ASSERT_TRUE(model->saveDataSource());

    const QString plan = file(QStringLiteral("plan.odt"));
    WBRKEvent *event = add(QStringLiteral("Kick-off"), QStringLiteral("E-P"));
    attachments->addAttachedFileToEvent(plan, event);
    WABEventAttachmentController tab;
    tab.setProjectSource([this] { return model->projectManager()->findAllProjects().value_or(QList<WABProject *>()); });
    tab.filesAttachmentView();
    tab.setOwner(event);
    select(tab, 0);

    QMenu menu;
    tab.fillProjectMenu(&menu);
    QStringList titles;
    for (QAction *entry : menu.actions())
        titles << entry->text();
    EXPECT_EQ(titles, QStringList({QStringLiteral("Alpha"), QStringLiteral("Archived"), QStringLiteral("Trashed"),
                                   QStringLiteral("Zeta")}))
        << "archived and trashed projects too";
    QMenu *steps = menu.actions().at(3)->menu();
    ASSERT_NE(steps, nullptr);
    QStringList stepTitles;
    for (QAction *entry : steps->actions())
        stepTitles << (entry->isSeparator() ? QStringLiteral("-") : entry->text());
    EXPECT_EQ(stepTitles, QStringList({QStringLiteral("Entire Process"), QStringLiteral("-"), QStringLiteral("Design"),
                                       QStringLiteral("Step 2")}));
    EXPECT_EQ(menu.actions().first()->menu(), nullptr) << "a project without steps has no submenu";

    steps->actions().at(2)->trigger();
    QStringList paths;
    for (platform::ManagedObject *resource : design->resourcesForKey(QStringLiteral("files")))
        paths << qobject_cast<WABProjectFile *>(resource)->path();
    EXPECT_EQ(paths, QStringList{plan});
    EXPECT_FALSE(context()->hasChanges()) << "the project store is saved";
}

TEST_F(EventsModuleAttachments, RenderedTabShowsTheFilterTheListAndThePreview)
{
    WBRKEvent *event = add(QStringLiteral("Board meeting"), QStringLiteral("E-R"));
    attachments->addAttachedFileToEvent(file(QStringLiteral("Agenda.txt")), event);
    attachments->addAttachedFileToEvent(QStringLiteral("https://example.org/minutes"), event);
    attachments->addAttachedFileToEvent(dir.filePath(QStringLiteral("Budget.xls")), event);
    WABEventAttachmentController tab;
    QWidget *view = tab.filesAttachmentView();
    tab.setOwner(event);
    view->resize(520, 200);
    view->show();
    select(tab, 0);
    const QImage image = galleryGrab(*view);
    saveGalleryImage(QStringLiteral("event-attachments-tab"), image);
    EXPECT_EQ(shown(tab).size(), 3);
    EXPECT_FALSE(image.isNull());

    tab.setOwner(nullptr);
    saveGalleryImage(QStringLiteral("event-attachments-tab-no-event"), galleryGrab(*view));
}

// The divider between the list and the preview: a double click leaves it
// where it is, a drag keeps 150 points for the list and 100 for the preview,
// and a new size shares the split view's width evenly.
TEST_F(EventsModuleAttachments, TheDividerKeepsItsPlaceOnADoubleClickAndItsLimitsOnADrag)
{
    const struct
    {
        int proposed, width, kept;
    } limits[] = {{100, 600, 150}, {580, 600, 500}, {300, 600, 300}};
    for (const auto &c : limits)
        EXPECT_EQ(rules::constrainSplitPosition(c.proposed, c.width), c.kept) << c.proposed;

    WABEventAttachmentController tab;
    QWidget *view = tab.filesAttachmentView();
    view->resize(600, 200);
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
    WTKSplitView *split = tab.docSplitView();
    tab.adjustDocSplitViewWithSize(QSize(1200, 200));
    const QList<int> before = split->sizes();
    EXPECT_LE(std::abs(before.value(0) - before.value(1)), 1) << before.value(0) << " " << before.value(1);
    QSplitterHandle *divider = split->findChild<QSplitterHandle *>(WABEventAttachmentController::dividerName);
    ASSERT_NE(divider, nullptr);
    const QPoint middle = divider->rect().center();
    QTest::mousePress(divider, Qt::LeftButton, {}, middle);
    QTest::mouseRelease(divider, Qt::LeftButton, {}, middle);
    QTest::mouseDClick(divider, Qt::LeftButton, {}, middle);
    QTest::mouseRelease(divider, Qt::LeftButton, {}, middle);
    EXPECT_EQ(split->sizes(), before) << "neither side folds away";
}

} // namespace
