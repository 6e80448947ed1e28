// The resources of a project step: drops, removal, hints, roles and the
// roles sheet, opening, and the resource outline's drawing.

#include "ProjectsModuleFixture.h"

#include "WABProjectRealStep.h"
#include "WABProjectResourceRowDelegate.h"
#include "WABProjectRoleArrayController.h"
#include "WABProjectRolePopUpButtonCell.h"
#include "WABProjectRolesSession.h"
#include "WABProjectRolesSheet.h"
#include "WABProjectSLOutlineView.h"
#include "WABProjectStepCountValueTransformer.h"
#include "WABProjectStepResourceOutlineView.h"
#include "WABProjectStepResources.h"

#include "WABProjectPersonRole.h"
#include "WABProjectResource.h"

#include "WBRKCalendarConstants.h"
#include "WBRKManagedObjectContext.h"
#include "WBRKTodo.h"
#include "WBRKTodoManager.h"
#include "WCKEditableCopyPerson.h"
#include "WCKPerson.h"
#include "WCLKCardImages.h"
#include "WABFilterRowArtwork.h"
#include "WABShellArtwork.h"

#include "platform/addressbook/ABGlobals.h"
#include "platform/foundation/Predicate.h"
#include "platform/objectstore/FetchRequest.h"
#include "platform/testmain/GalleryHelper.h"
#include "platform/ui/PasteboardTypes.h"

#include <QToolButton>
#include <QPointer>
#include <QSignalSpy>
#include <QLineEdit>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMenu>
#include <QMimeData>
#include <QTableView>
#include <QTest>
#include <QTreeView>

#include <memory>

namespace {

std::unique_ptr<QMimeData> listDrop(const char *type, const QStringList &items)
{
    auto data = std::make_unique<QMimeData>();
    // The model registers the types it reads.
    const QString mime = platform::mimeTypeForPasteboardType(QString::fromLatin1(type));
    data->setData(mime, QJsonDocument(QJsonArray::fromStringList(items)).toJson(QJsonDocument::Compact));
    return data;
}

std::unique_ptr<QMimeData> urlDrop(const QList<QUrl> &urls)
{
    auto data = std::make_unique<QMimeData>();
    data->setUrls(urls);
    return data;
}

int countResources(platform::ManagedObjectContext *context, const QString &entity)
{
    return context->countForFetchRequest(platform::FetchRequest(entity));
}

} // namespace

class ProjectsModuleStepResourcesTest : public ProjectsModuleFixture
{
protected:
    void SetUp() override
    {
        ProjectsModuleFixture::SetUp();
        openModel();
        tasks = std::make_unique<WBRKTodoManager>(QString(), WBRKOccurrenceWindows::none());
        ASSERT_TRUE(tasks->isOpen());
        project = newProject(QStringLiteral("Launch"));
        step = addStep(project, QStringLiteral("Plan"));
        ASSERT_TRUE(model->saveDataSource());
        ann = person(QStringLiteral("Ann"), QStringLiteral("Archer"));
        bob = person(QStringLiteral("Bob"), QStringLiteral("Brown"));
        resources = std::make_unique<WABProjectStepResources>(model.get());
        resources->setStores(stores());
        resources->setStep(project, step->uniqueId());
    }
    void TearDown() override
    {
        resources.reset();
        tasks.reset();
        ProjectsModuleFixture::TearDown();
    }

    WCKPersonPtr person(const QString &first, const QString &last)
    {
        // An editable copy takes the names (a bare card reads them from its book).
        WCKPersonPtr card = WCKEditableCopyPerson::copyOfPerson(*WCKPerson::create());
        card->setValueForProperty(first, platform::kABFirstNameProperty);
        card->setValueForProperty(last, platform::kABLastNameProperty);
        cards.insert(card->uniqueId(), card);
        return card;
    }
    WABProjectStepResources::Stores stores()
    {
        WABProjectStepResources::Stores s;
        s.contact = [this](const QString &id) { return cards.value(id); };
        s.meUniqueId = [] { return QString(); };
        s.recordContext = [this](WABProjectStepResources::Group group) -> platform::ManagedObjectContext * {
            return group == WABProjectStepResources::Tasks ? tasks->managedObjectContext() : nullptr;
        };
        return s;
    }
    // The outline on the step, shown at a fixed size.
    void showOutline(WABProjectStepResourceOutlineView &view)
    {
        view.resources()->setStores(stores());
        view.setStep(project, step->uniqueId());
        view.setFixedSize(400, 360);
        view.show();
    }
    void dropContacts(const QStringList &ids)
    {
        auto drop = listDrop("ABPeopleUIDsPboardType", ids);
        resources->acceptDrop(drop.get());
    }
    // A task of the task store, and a resource of the step as a drop of it
    // leaves it.
    void addTaskResource(const QString &uniqueId)
    {
        auto *todo = tasks->managedObjectContext()->insertNewObject<WBRKTodo>(QStringLiteral("Todo"));
        tasks->managedObjectContext()->assignObjectToPersistentStore(todo, tasks->primaryStore());
        todo->setUniqueId(uniqueId);
        todo->setSummary(uniqueId);
        ASSERT_TRUE(tasks->managedObjectContext()->save());
        auto *task = context()->insertNewObject<WABProjectTask>(QStringLiteral("Task"));
        context()->assignObjectToPersistentStore(task, model->projectManager()->primaryStore());
        task->setUniqueId(uniqueId);
        task->setObjectForKey(step, QStringLiteral("step"));
        ASSERT_TRUE(model->saveDataSource());
        resources->reload();
    }
    // The task of the task store with that unique id.
    WBRKTodo *storedTask(const QString &uniqueId)
    {
        platform::FetchRequest request(QStringLiteral("Todo"),
            platform::Predicate::predicateWithFormat(QStringLiteral("uniqueId == %@"), { uniqueId }));
        return qobject_cast<WBRKTodo *>(tasks->managedObjectContext()->executeFetchRequest(request).value(0));
    }
    QModelIndex leafRow(WABProjectStepResources::Group group, int row = 0)
    {
        const int groupRow = resources->listedGroups().indexOf(group);
        return resources->index(row, 0, resources->index(groupRow, 0));
    }
    QList<WABProjectPerson *> contactResources()
    {
        QList<WABProjectPerson *> list;
        for (platform::ManagedObject *object : step->resourcesForKey(QStringLiteral("contacts")))
            list.append(qobject_cast<WABProjectPerson *>(object));
        return list;
    }
    WABProjectPersonRole *storeRole(const QString &name)
    {
        platform::FetchRequest request(QStringLiteral("ContactRole"),
            platform::Predicate::predicateWithFormat(QStringLiteral("summary == %@"), {name}));
        return qobject_cast<WABProjectPersonRole *>(context()->executeFetchRequest(request).value(0));
    }

    WABProject *project = nullptr;
    WABProjectStep *step = nullptr;
    std::unique_ptr<WBRKTodoManager> tasks;
    QHash<QString, WCKPersonPtr> cards;
    WCKPersonPtr ann;
    WCKPersonPtr bob;
    std::unique_ptr<WABProjectStepResources> resources;
};

TEST_F(ProjectsModuleStepResourcesTest, AContactDroppedTwiceIsOneResourceAndOneRow)
{
    dropContacts({ann->uniqueId()});
    dropContacts({ann->uniqueId(), bob->uniqueId()});
    EXPECT_EQ(contactResources().size(), 2);
    ASSERT_EQ(resources->leaves(WABProjectStepResources::Contacts).size(), 2);
    // Named as the contact store shows the card.
    const QString name = resources->leaves(WABProjectStepResources::Contacts).at(0).summary;
    EXPECT_TRUE(name.contains(QStringLiteral("Ann")) && name.contains(QStringLiteral("Archer"))) << name.toStdString();
    EXPECT_EQ(resources->index(0, 0).data().toString(), QStringLiteral("Contacts (2)"));
    // Saved at once: the store's file has them.
    EXPECT_FALSE(context()->hasChanges());
    // An id the contact store does not know is skipped.
    dropContacts({QStringLiteral("nobody:ABPerson")});
    EXPECT_EQ(contactResources().size(), 2);
}

TEST_F(ProjectsModuleStepResourcesTest, DropsAreReadStrictly)
{
    // Not a list of strings, and a list past its cap: refused whole.
    auto numbers = std::make_unique<QMimeData>();
    numbers->setData(platform::mimeTypeForPasteboardType(QStringLiteral("ABPeopleUIDsPboardType")), "[1, 2]");
    EXPECT_FALSE(resources->canAcceptDrop(numbers.get()));
    QStringList many;
    for (int i = 0; i < 1001; ++i)
        many << ann->uniqueId();
    EXPECT_FALSE(resources->canAcceptDrop(listDrop("ABPeopleUIDsPboardType", many).get()));
    // A project reference is accepted but adds nothing.
    auto projectDrop = listDrop("WABURIProject", {QStringLiteral("x-coredata://whatever")});
    EXPECT_TRUE(resources->canAcceptDrop(projectDrop.get()));
    EXPECT_EQ(resources->acceptDrop(projectDrop.get()), 0);
    // An address of an unknown scheme is not taken from a URL list.
    EXPECT_FALSE(resources->canAcceptDrop(urlDrop({QUrl(QStringLiteral("javascript:alert(1)"))}).get()));
    // A disabled editor takes nothing.
    resources->setEnabled(false);
    EXPECT_FALSE(resources->canAcceptDrop(listDrop("ABPeopleUIDsPboardType", {ann->uniqueId()}).get()));
}

TEST_F(ProjectsModuleStepResourcesTest, GroupsAndHintNameWhatTheStepHasAndLacks)
{
    EXPECT_EQ(resources->emptyMessage(),
              QStringLiteral("Drag any Contact, Task, Event, Communication, File or URL\nabove to add them as project "
                             "resources for the selected step."));
    EXPECT_TRUE(resources->hintText().isEmpty());

    dropContacts({ann->uniqueId(), bob->uniqueId()});
    const QString file = dir.filePath(QStringLiteral("brief.txt"));
    QFile(file).open(QIODevice::WriteOnly);
    EXPECT_EQ(resources->acceptDrop(urlDrop({QUrl::fromLocalFile(file)}).get()), 1);
    EXPECT_EQ(resources->index(1, 0).data().toString(), QStringLiteral("Attachments (1)"));
    EXPECT_EQ(leafRow(WABProjectStepResources::Files).data().toString(), QStringLiteral("brief.txt"));
    EXPECT_TRUE(resources->emptyMessage().isEmpty());
    EXPECT_EQ(resources->hintText(),
              QStringLiteral("Drag any Tasks, Events, Communications above to add them as project resources."));

    // The last task removed: its group goes and "Tasks" is named again.
    addTaskResource(QStringLiteral("task-1"));
    EXPECT_EQ(resources->hintText(),
              QStringLiteral("Drag any Events, Communications above to add them as project resources."));
    ASSERT_TRUE(resources->removeLeaves({leafRow(WABProjectStepResources::Tasks)}));
    EXPECT_FALSE(resources->listedGroups().contains(WABProjectStepResources::Tasks));
    EXPECT_EQ(countResources(context(), QStringLiteral("Task")), 0);
    EXPECT_EQ(resources->hintText(),
              QStringLiteral("Drag any Tasks, Events, Communications above to add them as project resources."));

    // The archive and trash show their own message and no hint.
    resources->setEnabled(false);
    EXPECT_TRUE(resources->hintText().isEmpty());
    EXPECT_FALSE(resources->removeLeaves({leafRow(WABProjectStepResources::Files)}));
}

TEST_F(ProjectsModuleStepResourcesTest, AFileIsShownInRedOnceDeletedAndAnAddressInFull)
{
    const QString file = dir.filePath(QStringLiteral("notes.txt"));
    QFile(file).open(QIODevice::WriteOnly);
    resources->acceptDrop(urlDrop({QUrl::fromLocalFile(file)}).get());
    resources->acceptDrop(urlDrop({QUrl(QStringLiteral("https://example.org/a/b"))}).get());
    ASSERT_EQ(resources->leaves(WABProjectStepResources::Files).size(), 2);
    auto rowOf = [this](const QString &uniqueId) {
        const auto &files = resources->leaves(WABProjectStepResources::Files);
        for (int i = 0; i < files.size(); ++i)
            if (files.at(i).uniqueId == uniqueId)
                return leafRow(WABProjectStepResources::Files, i);
        return QModelIndex();
    };
    EXPECT_EQ(rowOf(QStringLiteral("https://example.org/a/b")).data().toString(), QStringLiteral("https://example.org/a/b"));
    EXPECT_EQ(rowOf(file).data().toString(), QStringLiteral("notes.txt"));
    EXPECT_FALSE(rowOf(file).data(WABProjectStepResources::MissingRole).toBool());
    // The file shows the desktop's icon for it; the address the link picture.
    EXPECT_FALSE(rowOf(file).data(Qt::DecorationRole).value<QImage>().isNull());
    const QImage link = rowOf(QStringLiteral("https://example.org/a/b")).data(Qt::DecorationRole).value<QImage>();
    EXPECT_EQ(link.size(), QSize(16, 16));
    EXPECT_EQ(link.convertToFormat(QImage::Format_ARGB32),
              WCLKCardImages::image(QStringLiteral("url")).scaled(16, 16).convertToFormat(QImage::Format_ARGB32));
    QFile::remove(file);
    resources->reload();
    EXPECT_TRUE(rowOf(file).data(WABProjectStepResources::MissingRole).toBool());
    EXPECT_FALSE(rowOf(file).data(Qt::DecorationRole).isValid()) << "a file gone shows the alert picture";
    EXPECT_FALSE(rowOf(QStringLiteral("https://example.org/a/b")).data(WABProjectStepResources::MissingRole).toBool());
}

TEST_F(ProjectsModuleStepResourcesTest, ARoleIsTheStoresOwnAndNoneClearsIt)
{
    dropContacts({ann->uniqueId()});
    WABProjectPersonRole *sales = storeRole(QStringLiteral("Sales"));
    ASSERT_TRUE(sales);
    ASSERT_TRUE(resources->setRoleOfLeaf(leafRow(WABProjectStepResources::Contacts), sales));
    ASSERT_EQ(contactResources().size(), 1);
    EXPECT_EQ(contactResources().first()->role(), sales) << "the store's role, not a copy";
    EXPECT_EQ(leafRow(WABProjectStepResources::Contacts).data(WABProjectStepResources::RoleNameRole).toString(),
              QStringLiteral("Sales"));
    EXPECT_EQ(countResources(context(), QStringLiteral("ContactRole")), 11);
    EXPECT_FALSE(context()->hasChanges());

    ASSERT_TRUE(resources->setRoleOfLeaf(leafRow(WABProjectStepResources::Contacts), nullptr));
    EXPECT_EQ(contactResources().first()->role(), nullptr);
    EXPECT_TRUE(leafRow(WABProjectStepResources::Contacts).data(WABProjectStepResources::RoleNameRole).toString().isEmpty());
}

TEST_F(ProjectsModuleStepResourcesTest, RoleMenuTicksTheLastRoleOfThatNameOrNone)
{
    WABProjectPersonRole *a = storeRole(QStringLiteral("Sales"));
    WABProjectPersonRole *b = storeRole(QStringLiteral("Vendor"));
    auto *twin = context()->insertNewObject<WABProjectPersonRole>(QStringLiteral("ContactRole"));
    twin->setSummary(QStringLiteral("Sales"));
    const QList<WABProjectPersonRole *> sorted{a, twin, b};
    struct Case { QString current; int ticked; };
    for (const Case &c : {Case{QString(), 0}, Case{QStringLiteral("Sales"), 2}, Case{QStringLiteral("Vendor"), 3},
                          Case{QStringLiteral("Gone"), 0}}) {
        const auto entries = WABProjectStepResourceOutlineView::roleMenuEntries(sorted, c.current);
        ASSERT_EQ(entries.size(), 5);
        EXPECT_EQ(entries.first().title, QStringLiteral("None"));
        EXPECT_TRUE(entries.last().editRoles);
        for (int i = 0; i < entries.size(); ++i)
            EXPECT_EQ(entries.at(i).checked, i == c.ticked) << c.current.toStdString() << " entry " << i;
    }
}

TEST_F(ProjectsModuleStepResourcesTest, AStepNotUniqueInItsProjectRefusesChangesWithAMessage)
{
    dropContacts({ann->uniqueId()});
    addTaskResource(QStringLiteral("task-1"));
    // A second step with the same unique id.
    WABProjectStep *twin = addStep(project, QStringLiteral("Twin"));
    twin->setUniqueId(step->uniqueId());
    ASSERT_TRUE(model->saveDataSource());
    EXPECT_FALSE(WABProjectRealStep::find(project, step->uniqueId()).isUnique());
    EXPECT_EQ(WABProjectRealStep::find(project, step->uniqueId()).matches, 2);
    EXPECT_TRUE(WABProjectRealStep::find(project, QString()).isUnique()) << "the whole process";

    // The shown rows stay those of the copy on screen.
    const QModelIndex contact = leafRow(WABProjectStepResources::Contacts);
    const QModelIndex task = leafRow(WABProjectStepResources::Tasks);
    alerts.clear();
    EXPECT_FALSE(resources->removeLeaves({task}));
    EXPECT_FALSE(resources->setRoleOfLeaf(contact, storeRole(QStringLiteral("Sales"))));
    EXPECT_EQ(resources->acceptDrop(listDrop("ABPeopleUIDsPboardType", {bob->uniqueId()}).get()), 0);
    ASSERT_EQ(alerts.size(), 3);
    EXPECT_EQ(alerts.first().messageText, QStringLiteral("This step can't be changed."));
    EXPECT_EQ(countResources(context(), QStringLiteral("Task")), 1);
    EXPECT_EQ(countResources(context(), QStringLiteral("Contact")), 1);
    EXPECT_EQ(contactResources().first()->role(), nullptr);
    EXPECT_FALSE(context()->hasChanges());
}

TEST_F(ProjectsModuleStepResourcesTest, OpeningAResourceRunsNothing)
{
    QStringList opened;
    resources->setUrlOpener([&](const QUrl &url) { opened << url.toString(); return true; });
    resources->setFileOpener([&](const QString &path) { opened << path; return true; });
    const QString document = dir.filePath(QStringLiteral("plan.txt"));
    const QString script = dir.filePath(QStringLiteral("run.sh"));
    const QString entry = dir.filePath(QStringLiteral("app.desktop"));
    for (const QString &path : {document, script, entry})
        QFile(path).open(QIODevice::WriteOnly);
    QFile(script).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    resources->acceptDrop(urlDrop({QUrl::fromLocalFile(document), QUrl::fromLocalFile(script),
                                   QUrl::fromLocalFile(entry)}).get());
    resources->acceptDrop(urlDrop({QUrl(QStringLiteral("https://example.org")), QUrl(QStringLiteral("ftp://example.org/f"))}).get());

    struct Case { QString uniqueId; bool opens; int asked; };
    const Case cases[] = {
        {QStringLiteral("https://example.org"), true, 0},
        {QStringLiteral("ftp://example.org/f"), false, 1}, // asked, and the user cancels
        {document, true, 0},
        {script, false, 0},
        {entry, false, 0},
    };
    nextAnswer = 1;
    for (const Case &c : cases) {
        const auto &files = resources->leaves(WABProjectStepResources::Files);
        const auto found = std::find_if(files.begin(), files.end(), [&](const auto &leaf) { return leaf.uniqueId == c.uniqueId; });
        ASSERT_NE(found, files.end()) << c.uniqueId.toStdString();
        opened.clear();
        alerts.clear();
        const QModelIndex row = leafRow(WABProjectStepResources::Files, int(found - files.begin()));
        EXPECT_EQ(resources->openLeaf(row), c.opens) << c.uniqueId.toStdString();
        EXPECT_EQ(opened.size(), c.opens ? 1 : 0) << c.uniqueId.toStdString();
        EXPECT_EQ(alerts.size(), c.asked) << c.uniqueId.toStdString();
    }
}

// The roles sheet.

TEST_F(ProjectsModuleStepResourcesTest, RolesSheetCancelKeepsTheStoresOtherUnsavedChanges)
{
    project->setSummary(QStringLiteral("Renamed, not saved"));
    {
        WABProjectRolesSession sheet(model.get());
        ASSERT_TRUE(sheet.isUsable());
        EXPECT_EQ(sheet.roles().size(), 11);
        sheet.addRole();
        sheet.discard();
    }
    EXPECT_EQ(project->summary(), QStringLiteral("Renamed, not saved"));
    EXPECT_TRUE(context()->hasChanges());
    EXPECT_EQ(storeRole(QStringLiteral("New Role")), nullptr);
    EXPECT_EQ(countResources(context(), QStringLiteral("ContactRole")), 11);
}

TEST_F(ProjectsModuleStepResourcesTest, RolesSheetOkStoresItsRolesInTheFile)
{
    {
        WABProjectRolesSession sheet(model.get());
        WABProjectPersonRole *role = sheet.addRole();
        ASSERT_TRUE(role);
        EXPECT_EQ(role->summary(), QStringLiteral("New Role"));
        EXPECT_FALSE(sheet.renameRole(role, QString())) << "an empty name is refused";
        EXPECT_TRUE(sheet.renameRole(role, QStringLiteral("Sponsor")));
        ASSERT_TRUE(sheet.commit());
    }
    ASSERT_NE(storeRole(QStringLiteral("Sponsor")), nullptr) << "the store's context sees the saved role";
    // In the file: a fresh model reads it.
    openModel();
    EXPECT_NE(storeRole(QStringLiteral("Sponsor")), nullptr);
}

TEST_F(ProjectsModuleStepResourcesTest, DefaultRolesAddOnlyMissingNames)
{
    WABProjectRolesSession sheet(model.get());
    EXPECT_EQ(sheet.addDefaultRoles(), 0) << "a new store has them all";
    sheet.roles().first()->setSummary(QStringLiteral("Renamed"));
    EXPECT_EQ(sheet.addDefaultRoles(), 1);
    EXPECT_EQ(sheet.addDefaultRoles(), 0);
    EXPECT_EQ(sheet.roles().size(), 12);
}

TEST_F(ProjectsModuleStepResourcesTest, RoleControllerKeepsToTheFileAndCountsSteps)
{
    // A role of the in-memory store never shows.
    auto *hidden = context()->insertNewObject<WABProjectPersonRole>(QStringLiteral("ContactRole"));
    context()->assignObjectToPersistentStore(hidden, model->projectManager()->inMemoryStore());
    hidden->setSummary(QStringLiteral("Hidden"));
    WABProjectRoleArrayController roles;
    roles.setManagedObjectContext(context());
    roles.setPrimaryStore(model->projectManager()->primaryStore());
    ASSERT_TRUE(roles.fetchWithRequest(roles.defaultFetchRequest(), false, nullptr));
    EXPECT_EQ(roles.arrangedObjects().size(), 11);

    WABProjectStepCountValueTransformer count;
    EXPECT_EQ(count.transformedValue(QVariantList{1, 2, 3, 4, 5}).toInt(), 5);
    EXPECT_EQ(count.transformedValue(QVariantList{}).toInt(), 0);
    EXPECT_FALSE(count.transformedValue(QVariant()).isValid());
    EXPECT_FALSE(count.allowsReverseTransformation());
}

// The outline.

TEST(ProjectsModuleResourceOutline, EmptyPictureLayout)
{
    struct Case { QSizeF size; qreal messageY; int images; };
    const Case cases[] = {
        {{400, 300}, 140, 5},
        {{400, 141}, 60, 5},
        {{400, 140}, 60, 0}, // exactly 140: centred, no pictures
        {{400, 120}, 35, 0}, // short: lifted by 15
    };
    for (const Case &c : cases) {
        const auto layout = WABProjectSLOutlineView::emptyLayout(QRectF(QPointF(), c.size));
        EXPECT_EQ(layout.message.y(), c.messageY) << c.size.height();
        EXPECT_EQ(layout.message, QRectF(5, c.messageY, c.size.width() - 10, 40));
        ASSERT_EQ(layout.images.size(), c.images) << c.size.height();
    }
    const auto layout = WABProjectSLOutlineView::emptyLayout(QRectF(0, 0, 400, 300));
    const qreal xs[] = {95, 137, 179, 221, 263};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(layout.images.at(i).x(), xs[i]);
        EXPECT_EQ(layout.images.at(i).bottom(), layout.message.y() - 20);
    }
}

// The empty message keeps its 14-point font: a line too wide for the
// outline is cut in its middle, never drawn smaller.
TEST(ProjectsModuleResourceOutline, EmptyMessageLinesAreCutInTheirMiddle)
{
    EXPECT_EQ(WABProjectSLOutlineView::emptyMessageFont().pixelSize(), 14);
    const QString message = QStringLiteral("Drag any Contact, Task, Event, Communication, File or URL\n"
                                           "above to add them as project resources for the selected step.");
    const QStringList whole = message.split(QLatin1Char('\n'));
    EXPECT_EQ(WABProjectSLOutlineView::emptyMessageLines(message, 2000), whole);
    const QFontMetricsF metrics(WABProjectSLOutlineView::emptyMessageFont());
    const QStringList cut = WABProjectSLOutlineView::emptyMessageLines(message, 200);
    ASSERT_EQ(cut.size(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_LE(metrics.horizontalAdvance(cut.at(i)), 200) << cut.at(i).toStdString();
        EXPECT_TRUE(cut.at(i).contains(QChar(0x2026))) << cut.at(i).toStdString();
        EXPECT_TRUE(cut.at(i).startsWith(whole.at(i).left(4))) << cut.at(i).toStdString();
        EXPECT_TRUE(cut.at(i).endsWith(whole.at(i).right(3))) << cut.at(i).toStdString();
    }
}

TEST_F(ProjectsModuleStepResourcesTest, OutlineDrawsEmptyHoveredAndFilled)
{
    WABProjectStepResourceOutlineView view(model.get());
    showOutline(view);
    QWidget *viewport = view.outlineView()->viewport();
    const QSize size = viewport->size();
    const auto layout = WABProjectSLOutlineView::emptyLayout(QRectF(QPointF(), QSizeF(size)));
    ASSERT_EQ(layout.images.size(), 5);

    const QImage empty = viewport->grab().toImage();
    saveGalleryImage(QStringLiteral("projects-resource-outline-empty"), empty);
    const qreal ratio = empty.devicePixelRatio();
    auto at = [ratio](const QImage &image, QPointF point) { return image.pixelColor((point * ratio).toPoint()); };
    // Light grey background, the pictures on their plates at their places.
    EXPECT_GT(at(empty, QPointF(3, 3)).lightness(), 240);
    EXPECT_LT(at(empty, layout.images.at(0).center() + QPointF(0, 15)).lightness(), 235);
    EXPECT_GT(at(empty, QPointF(layout.images.at(0).left() - 3, layout.images.at(0).center().y())).lightness(), 225);
    EXPECT_FALSE(view.isHintVisible());

    // A drag of contacts hovering: the darker look.
    auto drag = listDrop("ABPeopleUIDsPboardType", {ann->uniqueId()});
    QDragEnterEvent enter(QPoint(50, 50), Qt::LinkAction, drag.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &enter);
    EXPECT_TRUE(enter.isAccepted());
    EXPECT_TRUE(view.outlineView()->draggedInside());
    const QImage hovered = viewport->grab().toImage();
    saveGalleryImage(QStringLiteral("projects-resource-outline-hovered"), hovered);
    EXPECT_LT(at(hovered, QPointF(3, 3)).lightness(), 200);
    EXPECT_GT(at(hovered, QPointF(3, 3)).lightness(), 160);
    QDropEvent dropEvent(QPointF(50, 50), Qt::LinkAction, drag.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &dropEvent);
    EXPECT_FALSE(view.outlineView()->draggedInside());

    // Filled: a group row and the contact with its role pop-up, the hint bar below.
    ASSERT_EQ(view.resources()->addFilePaths({dir.filePath(QStringLiteral("gone.txt"))}), 1);
    ASSERT_TRUE(view.resources()->setRoleOfLeaf(view.resources()->index(0, 0, view.resources()->index(0, 0)),
                                                storeRole(QStringLiteral("Sales"))));
    EXPECT_TRUE(view.isHintVisible());
    EXPECT_EQ(view.hintText(), QStringLiteral("Drag any Tasks, Events, Communications above to add them as project resources."));
    const QImage filled = view.grab().toImage();
    saveGalleryImage(QStringLiteral("projects-resource-outline-filled"), filled);
    const QRect groupRow = view.outlineView()->visualRect(view.resources()->index(0, 0));
    const QColor groupColour = at(filled, QPointF(groupRow.right() - 20, groupRow.center().y()));
    EXPECT_GT(groupColour.blue(), groupColour.red()) << "the blue-grey group background";
    // The kind's picture at the start of the group row, before its title.
    int pictured = 0;
    for (int x = groupRow.left() + 2; x < groupRow.left() + 16; ++x)
        for (int y = groupRow.top() + 2; y < groupRow.bottom() - 1; ++y) {
            const QColor c = at(filled, QPointF(x, y));
            pictured += std::abs(c.red() - groupColour.red()) + std::abs(c.blue() - groupColour.blue()) > 60;
        }
    EXPECT_GT(pictured, 10) << "the group row shows its kind's picture";
    // and its white title starts past the picture (14 points and a gap).
    int titleInGap = 0;
    for (int x = groupRow.left() + 16; x < groupRow.left() + 20; ++x)
        for (int y = groupRow.top(); y <= groupRow.bottom(); ++y)
            titleInGap += at(filled, QPointF(x, y)).lightness() > 230;
    EXPECT_EQ(titleInGap, 0) << "the title leaves room for the picture";
    const QModelIndex fileRow = view.resources()->index(0, 0, view.resources()->index(1, 0));
    const QRect gone = view.outlineView()->visualRect(fileRow);
    bool red = false;
    for (int x = gone.left() + 20; x < gone.left() + 80 && !red; ++x)
        for (int y = gone.top(); y <= gone.bottom() && !red; ++y) {
            const QColor c = at(filled, QPointF(x, y));
            red = c.red() > 180 && c.green() < 80 && c.blue() < 80;
        }
    EXPECT_TRUE(red) << "a file no longer on disk is drawn in red";

    // The contact row's roles menu ticks the chosen role.
    std::unique_ptr<QMenu> menu = view.rolesMenuForRow(view.resources()->index(0, 0, view.resources()->index(0, 0)));
    ASSERT_TRUE(menu);
    QStringList ticked;
    for (QAction *action : menu->actions())
        if (action->isChecked())
            ticked << action->text();
    EXPECT_EQ(ticked, QStringList{QStringLiteral("Sales")});
}

TEST_F(ProjectsModuleStepResourcesTest, LeftAndRightArrowsAskForStepMovesWhileUpAndDownMoveTheSelection)
{
    WABProjectStepResourceOutlineView view(model.get());
    showOutline(view);
    ASSERT_EQ(view.resources()->addFilePaths({dir.filePath(QStringLiteral("a.txt")), dir.filePath(QStringLiteral("b.txt"))}),
              2);
    WABProjectSLOutlineView *outline = view.outlineView();
    outline->expandAll();
    const QModelIndex group = view.resources()->index(0, 0);
    ASSERT_EQ(view.resources()->rowCount(group), 2);
    const QModelIndex first = view.resources()->index(0, 0, group);
    outline->setCurrentIndex(first);
    QSignalSpy previous(&view, &WABProjectStepResourceOutlineView::previousStepRequested);
    QSignalSpy next(&view, &WABProjectStepResourceOutlineView::nextStepRequested);

    // Whatever the modifiers, left and right are step moves and leave the
    // selected row (and the open groups) as they are.
    struct Case
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int previous;
        int next;
    };
    for (const Case &c : {Case{Qt::Key_Left, Qt::NoModifier, 1, 0}, Case{Qt::Key_Right, Qt::NoModifier, 1, 1},
                          Case{Qt::Key_Left, Qt::ShiftModifier, 2, 1},
                          Case{Qt::Key_Right, Qt::ControlModifier | Qt::AltModifier, 2, 2}}) {
        SCOPED_TRACE(testing::Message() << "key " << c.key << " modifiers " << int(c.modifiers));
        QTest::keyClick(outline, c.key, c.modifiers);
        EXPECT_EQ(previous.count(), c.previous);
        EXPECT_EQ(next.count(), c.next);
        EXPECT_EQ(outline->currentIndex(), first);
        EXPECT_TRUE(outline->isExpanded(group));
    }

    // Up and down keep the outline's own row selection.
    QTest::keyClick(outline, Qt::Key_Down);
    EXPECT_EQ(outline->currentIndex(), view.resources()->index(1, 0, group));
    QTest::keyClick(outline, Qt::Key_Up);
    EXPECT_EQ(outline->currentIndex(), first);
    EXPECT_EQ(previous.count() + next.count(), 4) << "no step move on up or down";
}

TEST_F(ProjectsModuleStepResourcesTest, RolesSheetOpensOnlyForAnEditableStepAndItsCancelDropsItsRoles)
{
    WABProjectStepResourceOutlineView view(model.get());
    view.setShowsRolesSheet(false);
    int requested = 0;
    QObject::connect(&view, &WABProjectStepResourceOutlineView::rolesSheetRequested, [&] { ++requested; });
    view.setStep(project, step->uniqueId());
    view.editRoles();
    EXPECT_EQ(requested, 1);
    project->setBoxIndex(1); // archived: read-only
    view.setStep(project, step->uniqueId());
    view.editRoles();
    EXPECT_EQ(requested, 1);

    WABProjectRolesSheet sheet(model.get());
    EXPECT_EQ(sheet.rolesTableView()->model()->rowCount(), 11);
    sheet.addRoleButtonActivated();
    EXPECT_EQ(sheet.rolesTableView()->model()->rowCount(), 12);
    sheet.reject();
    EXPECT_EQ(storeRole(QStringLiteral("New Role")), nullptr);
    EXPECT_EQ(project->boxIndex(), 1) << "the store's own unsaved change stays";
}

// A role added in the sheet opens its name for typing, all of it selected;
// a name cleared there cannot be committed by any key that ends the
// edit, and the role keeps its name until one is typed.
TEST_F(ProjectsModuleStepResourcesTest, RolesSheetKeepsAClearedNameInItsFieldUntilOneIsTyped)
{
    WABProjectRolesSheet sheet(model.get());
    sheet.show();
    QTableView *table = sheet.rolesTableView();
    sheet.addRoleButtonActivated();
    const QPointer<QLineEdit> field = table->viewport()->findChild<QLineEdit *>();
    ASSERT_TRUE(field) << "the new role's name is open for typing";
    EXPECT_EQ(field->selectedText(), QStringLiteral("New Role"));
    const QModelIndex row = table->currentIndex();
    ASSERT_EQ(row.data().toString(), QStringLiteral("New Role"));

    field->clear();
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Tab}) {
        QTest::keyClick(field.data(), key);
        // The view commits and closes an editor through a queued call.
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(field && field->isVisible()) << "key " << key << " closed the empty field";
        EXPECT_EQ(row.data().toString(), QStringLiteral("New Role")) << key;
    }

    QTest::keyClicks(field.data(), QStringLiteral("Sponsor"));
    QTest::keyClick(field.data(), Qt::Key_Return);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(field) << "a named role ends the edit";
    EXPECT_EQ(row.data().toString(), QStringLiteral("Sponsor"));
    sheet.accept();
    EXPECT_NE(storeRole(QStringLiteral("Sponsor")), nullptr);
    EXPECT_EQ(storeRole(QStringLiteral("New Role")), nullptr);
}

// A contact's row shows what its card is (a person, a company or the
// user's own card), and a finished task looks as the tasks list shows it
// under the user's settings.
TEST_F(ProjectsModuleStepResourcesTest, ContactsShowTheirKindAndFinishedTasksLookAsInTheTasksList)
{
    WCKPersonPtr shop = person(QStringLiteral("Carl"), QStringLiteral("Shop"));
    shop->setValueForProperty(platform::kABShowAsCompany, platform::kABPersonFlags);
    WCKPersonPtr gone = person(QStringLiteral("Dora"), QStringLiteral("Gone"));
    WABProjectStepResources::Stores s = stores();
    s.meUniqueId = [me = bob->uniqueId()] { return me; };
    resources->setStores(s);
    dropContacts({ann->uniqueId(), bob->uniqueId(), shop->uniqueId(), gone->uniqueId()});
    cards.remove(gone->uniqueId());
    resources->reload();
    QHash<QString, QString> images;
    const QList<WABProjectStepResources::Leaf> &contacts = resources->leaves(WABProjectStepResources::Contacts);
    for (int row = 0; row < contacts.size(); ++row)
        images.insert(contacts.at(row).uniqueId,
                      leafRow(WABProjectStepResources::Contacts, row).data(WABProjectStepResources::ImageNameRole).toString());
    EXPECT_EQ(images.value(ann->uniqueId()), QStringLiteral("Person16"));
    EXPECT_EQ(images.value(bob->uniqueId()), QStringLiteral("Me16"));
    EXPECT_EQ(images.value(shop->uniqueId()), QStringLiteral("Company16"));
    EXPECT_FALSE(images.contains(gone->uniqueId())) << "a card gone before the reload is left out";

    platform::UserDefaults &defaults = platform::UserDefaults::standardUserDefaults();
    const struct {
        const char *key;
        bool on;
    } settings[] = { { "TaskStripped", true }, { "TaskLightened", false }, { "3.2_TaskCancelledStripped", false },
        { "3.2_TaskCancelledLightened", true } };
    for (const auto &setting : settings)
        defaults.setBool(setting.on, QString::fromLatin1(setting.key));
    const struct {
        const char *id;
        int status;
        bool struck;
        bool lightened;
    } cases[] = { { "done", WBRKStatusCompleted, true, false }, { "dropped", WBRKStatusCancelled, false, true },
        { "open", WBRKStatusNeedsAction, false, false } };
    for (const auto &c : cases) {
        ASSERT_NO_FATAL_FAILURE(addTaskResource(QString::fromLatin1(c.id)));
        WBRKTodo *todo = storedTask(QString::fromLatin1(c.id));
        ASSERT_TRUE(todo);
        todo->setStatus(c.status);
        ASSERT_TRUE(tasks->managedObjectContext()->save());
    }
    resources->reload();
    const QList<WABProjectStepResources::Leaf> &tasksShown = resources->leaves(WABProjectStepResources::Tasks);
    ASSERT_EQ(tasksShown.size(), 3);
    for (int row = 0; row < tasksShown.size(); ++row) {
        const QModelIndex index = leafRow(WABProjectStepResources::Tasks, row);
        for (const auto &c : cases) {
            if (tasksShown.at(row).uniqueId != QLatin1String(c.id))
                continue;
            EXPECT_EQ(index.data(WABProjectStepResources::StruckRole).toBool(), c.struck) << c.id;
            EXPECT_EQ(index.data(WABProjectStepResources::LightenedRole).toBool(), c.lightened) << c.id;
        }
    }
    for (const auto &setting : settings)
        defaults.removeObjectForKey(QString::fromLatin1(setting.key));
}

// Every leaf row ends with a button that opens the leaf, as a double click
// does; a click elsewhere on the row only selects it.
TEST_F(ProjectsModuleStepResourcesTest, TheButtonAtTheEndOfALeafOpensIt)
{
    WABProjectStepResourceOutlineView view(model.get());
    showOutline(view);
    QStringList opened;
    view.resources()->setUrlOpener([&](const QUrl &url) { opened << url.toString(); return true; });
    view.resources()->acceptDrop(urlDrop({ QUrl(QStringLiteral("https://example.org")) }).get());
    QTreeView *outline = view.outlineView();
    outline->expandAll();
    const QModelIndex group = view.resources()->index(0, 0);
    const QModelIndex leaf = view.resources()->index(0, 0, group);
    ASSERT_TRUE(leaf.isValid());
    const QRect row = outline->visualRect(leaf);
    QTest::mouseClick(outline->viewport(), Qt::LeftButton, {}, row.center() - QPoint(row.width() / 4, 0));
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(outline->currentIndex(), leaf);
    QTest::mouseClick(outline->viewport(), Qt::LeftButton, {},
                      WABProjectResourceRowDelegate::actionButtonRect(row).center());
    EXPECT_EQ(opened, QStringList{ QStringLiteral("https://example.org") });
    // On a group row there is no such button.
    opened.clear();
    QTest::mouseClick(outline->viewport(), Qt::LeftButton, {},
                      WABProjectResourceRowDelegate::actionButtonRect(outline->visualRect(group)).center());
    EXPECT_TRUE(opened.isEmpty());
    saveGalleryImage(QStringLiteral("projects-resource-outline-open-button"), outline->viewport()->grab().toImage());
}

// Opening a record that is gone beeps; opening a file that is gone does
// nothing at all.
TEST_F(ProjectsModuleStepResourcesTest, OpeningAGoneRecordBeepsAndAGoneFileStaysSilent)
{
    WABProjectStepResourceOutlineView view(model.get());
    showOutline(view);
    int beeps = 0;
    view.setBeeper([&] { ++beeps; });
    QStringList opened;
    view.resources()->setFileOpener([&](const QString &path) { opened << path; return true; });
    const QString file = dir.filePath(QStringLiteral("gone.txt"));
    QFile(file).open(QIODevice::WriteOnly);
    view.resources()->acceptDrop(urlDrop({QUrl::fromLocalFile(file)}).get());
    view.resources()->acceptDrop(listDrop("ABPeopleUIDsPboardType", {ann->uniqueId()}).get());
    QFile::remove(file);
    view.resources()->reload();
    // The card goes after the list was read: its row stays until the next reload.
    cards.remove(ann->uniqueId());
    QTreeView *outline = view.outlineView();
    outline->expandAll();
    auto rowOf = [&](WABProjectStepResources::Group group) {
        const int groupRow = view.resources()->listedGroups().indexOf(group);
        return view.resources()->index(0, 0, view.resources()->index(groupRow, 0));
    };
    ASSERT_TRUE(rowOf(WABProjectStepResources::Files).data(WABProjectStepResources::MissingRole).toBool());
    struct Case { WABProjectStepResources::Group group; int beeps; };
    for (const Case &c : {Case{WABProjectStepResources::Contacts, 1}, Case{WABProjectStepResources::Files, 0}}) {
        beeps = 0;
        const QModelIndex leaf = rowOf(c.group);
        ASSERT_TRUE(leaf.isValid());
        QTest::mouseClick(outline->viewport(), Qt::LeftButton, {},
                          WABProjectResourceRowDelegate::actionButtonRect(outline->visualRect(leaf)).center());
        EXPECT_EQ(beeps, c.beeps) << int(c.group);
    }
    EXPECT_TRUE(opened.isEmpty());
}

TEST(ProjectsModuleResourceOutline, GroupRowsShowThePictureOfTheirWholeKind)
{
    using R = WABProjectStepResources;
    auto same = [](const QImage &a, const QImage &b) {
        return !a.isNull() && a.convertToFormat(QImage::Format_ARGB32) == b.convertToFormat(QImage::Format_ARGB32);
    };
    // Contacts: the many-people picture of the contacts lists, not one group's.
    EXPECT_TRUE(same(WABProjectResourceRowDelegate::groupImage(R::Contacts), WABFilterRowArtwork::image(QStringLiteral("contacts"))));
    EXPECT_FALSE(same(WABProjectResourceRowDelegate::groupImage(R::Contacts), WABShellArtwork::image(QStringLiteral("smallAB"))));
    // Communications: every kind, so none of the single kinds' pictures.
    const QImage communications = WABProjectResourceRowDelegate::groupImage(R::Communications);
    ASSERT_FALSE(communications.isNull());
    for (const char *kind : {"ComCenterEmail", "ComCenterChat", "ComCenterFax", "ComCenterDoc", "ComCenterPhone", "ComCenterSms"})
        EXPECT_FALSE(same(communications, WABShellArtwork::image(QString::fromLatin1(kind)))) << kind;
}

TEST(ProjectsModuleRoleCell, DrawsThePopUpThenTheGroupLookItsFlagsAskFor)
{
    enum class Look { Nothing, BluePattern, FlatGray, PopUpOnly };
    const struct
    {
        const char *what;
        bool popUp, spotlight, gray;
        Look centre;
    } table[] = {
        {"no flag draws nothing", false, false, false, Look::Nothing},
        {"the blue group pattern", false, true, false, Look::BluePattern},
        {"the flat gray group background", false, false, true, Look::FlatGray},
        {"the pattern wins over the gray", false, true, true, Look::BluePattern},
        {"the pop-up alone", true, false, false, Look::PopUpOnly},
        {"the pattern is drawn over the pop-up", true, true, false, Look::BluePattern},
    };
    for (const auto &row : table) {
        WABProjectRolePopUpButtonCell cell;
        cell.setDrawPopUpButton(row.popUp);
        cell.setDrawSpotlightLike(row.spotlight);
        cell.setDrawSpotlightGrayLike(row.gray);
        cell.setTitle(QStringLiteral("Reviewer"));
        QImage image(120, 20, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        cell.drawWithFrame(painter, image.rect(), nullptr);
        painter.end();
        const QColor centre = image.pixelColor(60, 10);
        bool anyInk = false;
        for (int y = 0; y < image.height() && !anyInk; ++y)
            for (int x = 0; x < image.width() && !anyInk; ++x)
                anyInk = qAlpha(image.pixel(x, y)) != 0;
        switch (row.centre) {
        case Look::Nothing:
            EXPECT_FALSE(anyInk) << row.what;
            break;
        case Look::BluePattern:
            EXPECT_EQ(centre.alpha(), 255) << row.what;
            EXPECT_GT(centre.blue(), centre.red() + 20) << row.what;
            break;
        case Look::FlatGray:
            EXPECT_EQ(centre, QColor(232, 232, 232)) << row.what;
            break;
        case Look::PopUpOnly:
            EXPECT_TRUE(anyInk) << row.what;
            EXPECT_NE(centre, QColor(232, 232, 232)) << row.what;
            break;
        }
    }
}

// The remove button follows the selection only while the step takes
// changes: not in an archived project, nor while the project is edited
// elsewhere.
TEST_F(ProjectsModuleStepResourcesTest, TheRemoveButtonIsOffWhileTheStepTakesNoChange)
{
    dropContacts({ann->uniqueId()});
    WABProjectStepResourceOutlineView view(model.get());
    showOutline(view);
    QToolButton *remove = nullptr;
    for (QToolButton *button : view.findChildren<QToolButton *>())
        if (button->toolTip() == QLatin1String("Remove"))
            remove = button;
    ASSERT_NE(remove, nullptr);
    bool editable = true;
    view.setEditableCheck([&] { return editable; }, [] { return false; });
    const struct
    {
        const char *name;
        bool editable;
        int box;
        bool enabled;
    } cases[] = {{"editable", true, 0, true}, {"edited elsewhere", false, 0, false}, {"archived", true, 1, false}};
    for (const auto &c : cases) {
        editable = c.editable;
        project->setBoxIndex(c.box);
        view.setStep(project, step->uniqueId());
        view.outlineView()->selectionModel()->clear();
        EXPECT_FALSE(remove->isEnabled()) << c.name;
        const QModelIndex row = view.resources()->index(0, 0, view.resources()->index(0, 0));
        view.outlineView()->selectionModel()->select(row, QItemSelectionModel::Select | QItemSelectionModel::Rows);
        EXPECT_EQ(remove->isEnabled(), c.enabled) << c.name;
    }
}

// Each group keeps its own order whatever order the resources came in:
// tasks by due date (undated ones first), then by title regardless of
// case, then by unique id; contacts by name regardless of case.
TEST_F(ProjectsModuleStepResourcesTest, EachGroupKeepsItsOrder)
{
    const struct {
        const char *id;
        const char *summary;
        int dueDay; // of March 2030; 0 for none
    } tasksGiven[] = { { "t1", "beta", 2 }, { "t2", "Alpha", 2 }, { "t3", "zulu", 0 }, { "t4", "omega", 1 },
        { "t0", "alpha", 2 } };
    for (const auto &t : tasksGiven) {
        ASSERT_NO_FATAL_FAILURE(addTaskResource(QString::fromLatin1(t.id)));
        WBRKTodo *todo = storedTask(QString::fromLatin1(t.id));
        ASSERT_TRUE(todo);
        todo->setSummary(QString::fromLatin1(t.summary));
        if (t.dueDay)
            todo->setDue(QDateTime(QDate(2030, 3, t.dueDay), QTime(12, 0), QTimeZone::utc()));
        ASSERT_TRUE(tasks->managedObjectContext()->save());
    }
    // The same first name throughout: the order is the last name's,
    // whichever the names are shown by.
    const QString b = person(QStringLiteral("Kim"), QStringLiteral("B"))->uniqueId();
    const QString a = person(QStringLiteral("Kim"), QStringLiteral("a"))->uniqueId();
    const QString c = person(QStringLiteral("Kim"), QStringLiteral("c"))->uniqueId();
    dropContacts({ b, a, c });
    resources->reload();

    QStringList taskOrder;
    for (const WABProjectStepResources::Leaf &leaf : resources->leaves(WABProjectStepResources::Tasks))
        taskOrder << leaf.uniqueId;
    EXPECT_EQ(taskOrder, (QStringList{ "t3", "t4", "t0", "t2", "t1" }));
    QStringList contactOrder;
    for (const WABProjectStepResources::Leaf &leaf : resources->leaves(WABProjectStepResources::Contacts))
        contactOrder << leaf.uniqueId;
    EXPECT_EQ(contactOrder, (QStringList{ a, b, c }));
    EXPECT_EQ(resources->listedGroups(),
        (QList<WABProjectStepResources::Group>{ WABProjectStepResources::Contacts, WABProjectStepResources::Tasks }));
}
