#include "ContactsModuleFixture.h"
#include "RegisteredProjectStore.h"

#include "WABGroupOutlineView.h"
#include "WABGroupOvDelegate.h"
#include "WABAddressBookGroupController.h"
#include "WFKColorAdditions.h"
#include "WTKImageTextCellDelegate.h"
#include <QPainter>
#include <QTreeView>
#include <QLineEdit>
#include "WTKRowView.h"
#include "WABKDetailsView.h"
#include "WABAddressBookDetailsViewController.h"
#include "WABGroupProjectSource.h"
#include "WABGroupTree.h"
#include "WABAppearanceView.h"
#include "WABNodeListModel.h"
#include "WABSmartGroup.h"

#include "WCKGroup.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QScopeGuard>
#include <QRegularExpression>
#include <QFile>
#include <QCoreApplication>

class ContactsModuleGroupOutlineTest : public ContactsModuleTest
{
protected:
    void SetUp() override
    {
        ContactsModuleTest::SetUp();
        if (HasFatalFailure())
            return;
        WABCategoryController *categories = WABCategoryController::sharedInstance();
        ASSERT_TRUE(categories);
        // "4" is not a contact category: a person carrying only it has none.
        categories->categoryForUniqueId(QStringLiteral("4"))->setTypes(2);
        ASSERT_TRUE(categories->save());
        person(alice)->addCategoriesIds({QStringLiteral("1")});
        person(bob)->addCategoriesIds({QStringLiteral("1"), QStringLiteral("5")});
        person(dave)->addCategoriesIds({QStringLiteral("4")});
        ASSERT_TRUE(store->save());
    }

    void setView(qint64 filters, qint64 mode)
    {
        auto &settings = platform::UserDefaults::standardUserDefaults();
        settings.setInteger(filters, QStringLiteral("WABGroupViewFilter"));
        settings.setInteger(mode, QStringLiteral("WABGroupViewDisplayMode"));
    }

    // The top level as "Name" texts, children in brackets.
    static QStringList rows(const WFKNodeList &nodes)
    {
        QStringList out;
        for (const WFKNodePtr &node : nodes) {
            QString row = WABGroupTree::dataOf(*node).value(QStringLiteral("Name")).toString();
            QStringList children;
            for (const WFKNodePtr &child : node->children())
                children << rows({child});
            if (!children.isEmpty())
                row += QStringLiteral(" [") + children.join(QStringLiteral(", ")) + QLatin1Char(']');
            out << row;
        }
        return out;
    }

    WFKNodePtr node(const QString &uid) { return list->groups()->findNodeForUid(uid); }

    // A subgroup "Team" inside "Work", saved; null when the store refuses it.
    WCKGroupPtr addTeamUnderWork()
    {
        const auto team = std::make_shared<WCKGroup>();
        team->setValueForProperty(QStringLiteral("Team"), platform::kABGroupNameProperty);
        if (!store->addRecord(team) || !group(work)->addSubgroup(*team) || !store->save())
            return {};
        return team;
    }
};

TEST_F(ContactsModuleGroupOutlineTest, RowsByFilterAndDisplayMode)
{
    const WCKGroupPtr team = addTeamUnderWork();
    ASSERT_TRUE(team);

    struct Case { qint64 filters; qint64 mode; bool workIsEnterprise; QStringList rows; };
    const Case cases[] = {
        {0, 0, false, {"CONTACTS", "All contacts", "GROUPS", "Everyone [Friends]", "Work [Team]"}},
        {4, 0, false, {"CONTACTS", "All contacts", "SMART GROUPS", "Mar*", "GROUPS", "Everyone [Friends]", "Work [Team]"}},
        {1, 0, false, {"CONTACTS", "All contacts", "CATEGORIES", "No Category", "Family", "Work", "GROUPS",
                       "Everyone [Friends]", "Work [Team]"}},
        // Without its filter the enterprise group is gone, and in the hierarchy its subgroup with it.
        {0, 0, true, {"CONTACTS", "All contacts", "GROUPS", "Everyone [Friends]"}},
        {2, 0, true, {"CONTACTS", "All contacts", "GROUPS", "Everyone [Friends]", "Work [Team]"}},
        {0, 1, false, {"CONTACTS", "All contacts", "GROUPS", "Everyone", "Friends", "Team", "Work"}},
        {2, 1, true, {"CONTACTS", "All contacts", "ENTERPRISE GROUPS", "Work", "GROUPS", "Everyone", "Friends", "Team"}},
        {0, 1, true, {"CONTACTS", "All contacts", "GROUPS", "Everyone", "Friends", "Team"}},
        {4, 2, false, {"CONTACTS", "All contacts", "GROUPS"}},
    };
    startList();
    const QString workUid = work->uniqueId();
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "filters " << c.filters << " mode " << c.mode << " enterprise "
                                        << c.workIsEnterprise);
        list->groups()->removeFilter(15);
        list->groups()->addFilter(c.filters);
        list->groups()->setDisplayMode(c.mode);
        const bool enterprise = c.workIsEnterprise;
        list->groups()->setEnterpriseTest([enterprise, workUid](const QString &uid) { return enterprise && uid == workUid; });
        list->groups()->buildNodes();
        EXPECT_EQ(rows(list->groups()->ABArray()), c.rows);
    }
    EXPECT_EQ(platform::UserDefaults::standardUserDefaults().integerForKey(QStringLiteral("WABGroupViewFilter")), 4);

    // A group with two parents is shown under one of them only.
    list->groups()->removeFilter(15);
    list->groups()->setDisplayMode(0);
    list->groups()->setEnterpriseTest({});
    ASSERT_TRUE(group(work)->addSubgroup(*group(friends)));
    list->groups()->buildNodes();
    EXPECT_EQ(rows(list->groups()->ABArray()).join(QLatin1Char(',')).count(QStringLiteral("Friends")), 1);
}

TEST_F(ContactsModuleGroupOutlineTest, CategoryCountsAndHeaders)
{
    setView(1, 0);
    startList();
    const WFKNodePtr none = node(QStringLiteral("0"));
    ASSERT_TRUE(none);
    EXPECT_EQ(WABNodeCount(*none), 3); // Carol, Dave (a non-contact category only), Ève
    EXPECT_EQ(WABNodeCount(*node(QStringLiteral("1"))), 2);
    EXPECT_EQ(WABNodeCount(*node(QStringLiteral("5"))), 1);
    WABGroupOvDelegate *model = list->groups()->outlineModel();
    const QModelIndex header = model->index(0, 0);
    EXPECT_TRUE(model->data(header, WABNodeListModel::HeaderRole).toBool());
    EXPECT_FALSE(model->flags(header) & Qt::ItemIsSelectable);
    EXPECT_TRUE(model->flags(model->index(1, 0)) & Qt::ItemIsSelectable);
    // The dot of a category row: the category colour at alpha 0.7.
    QColor dot = WABCategoryController::sharedInstance()->categoryForUniqueId(QStringLiteral("1"))->color();
    dot.setAlphaF(0.7f);
    EXPECT_EQ(model->data(model->indexForNode(node(QStringLiteral("1"))), WABNodeListModel::CategoryColorRole)
                  .value<QColor>(),
              dot);
}

// "No Category" lists a person who carries its id beside a contact
// category; counts go up and down; the separator row is one shared node.
TEST_F(ContactsModuleGroupOutlineTest, NoCategoryListsItsOwnIdAndCountsMoveBothWays)
{
    person(carol)->addCategoriesIds({QStringLiteral("0"), QStringLiteral("1")});
    ASSERT_TRUE(store->save());
    const auto none = WABSmartGroup::nodeWithData({{QStringLiteral("UID"), QStringLiteral("0")}});
    const QStringList listed = names(none->queryWithObject(store->people()));
    EXPECT_TRUE(listed.contains(QStringLiteral("Carol Durand")));
    EXPECT_TRUE(listed.contains(QStringLiteral("Dave Petit"))) << "only a category that is not for contacts";
    EXPECT_FALSE(listed.contains(QStringLiteral("Alice Martin")));

    none->incrementCountBy(3);
    none->decrementCount();
    none->incrementCount();
    EXPECT_EQ(WABNodeCount(*none), 3);
    EXPECT_EQ(WABSmartGroup::separator(), WABSmartGroup::separator());
    EXPECT_EQ(WABGroupTree::dataOf(*WABSmartGroup::separator()),
              (QVariantMap{{QStringLiteral("UID"), QStringLiteral("<?$Separator$?>")}}));
}

// A right click on a section header selects it alone: on the first row the
// group buttons are those of the book's header (no removing), on another
// header all are on; the list shows the whole book.
TEST_F(ContactsModuleGroupOutlineTest, ARightClickOnAHeaderSelectsItAndTheButtonsFollow)
{
    platform::UserDefaults::standardUserDefaults().setBool(true, QStringLiteral("3.8_RemoveButtonEnabled"));
    const auto restore = qScopeGuard(
        [] { platform::UserDefaults::standardUserDefaults().removeObjectForKey(QStringLiteral("3.8_RemoveButtonEnabled")); });
    setView(1, 0);
    startList();
    WABAddressBookGroupController *groups = list->groups();
    QTreeView *outline = groups->groupOutlineView();
    WABGroupOvDelegate *model = groups->outlineModel();
    outline->resize(250, 800);
    ASSERT_TRUE(groups->addGroupButton() && groups->removeGroupButton());
    // The first header below row 0.
    QModelIndex header;
    for (int row = 1; row < model->rowCount() && !header.isValid(); ++row)
        if (model->data(model->index(row, 0), WABNodeListModel::HeaderRole).toBool())
            header = model->index(row, 0);
    ASSERT_TRUE(header.isValid());
    const struct
    {
        QModelIndex row;
        bool removable;
    } cases[] = {{model->index(0, 0), false}, {header, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.row.row());
        groups->selectNode(groups->ABNode(), true);
        ASSERT_NE(groups->selectedGroupNode(), model->nodeForIndex(c.row));
        Q_EMIT outline->customContextMenuRequested(outline->visualRect(c.row).center());
        for (QMenu *menu : outline->findChildren<QMenu *>())
            menu->close();
        EXPECT_EQ(groups->selectedGroupNode(), model->nodeForIndex(c.row));
        EXPECT_TRUE(groups->addGroupButton()->isEnabled());
        EXPECT_EQ(groups->removeGroupButton()->isEnabled(), c.removable);
        EXPECT_EQ(list->displayedContacts().size(), store->people().size());
    }
}

// The outline's Open in Separate Window is the group controller's to
// enable: off for a plain group, which has no window of its own.
TEST_F(ContactsModuleGroupOutlineTest, TheOutlinesOpenInSeparateWindowFollowsTheGroupController)
{
    setView(1, 0);
    startList();
    WABAddressBookGroupController *groups = list->groups();
    WABGroupOutlineView *outline = groups->groupOutlineView();
    QAction open(QStringLiteral("Open in Separate Window"));
    open.setProperty("platform.selector", QByteArray("openInSeparateWindow:"));
    groups->selectNode(node(friends->uniqueId()), true);
    ASSERT_FALSE(groups->validateAction(QStringLiteral("openInSeparateWindow:")));
    EXPECT_FALSE(outline->validateMenuItem(&open));
    QAction print(QStringLiteral("Print..."));
    print.setProperty("platform.selector", QByteArray("print:"));
    EXPECT_TRUE(outline->validateMenuItem(&print)) << "the list prints for the outline";
}

// A category renamed and saved in the category store is renamed in the
// outline at once; the category node shown stays shown and the list keeps
// its contacts. Label changes told by other windows leave the outline alone.
TEST_F(ContactsModuleGroupOutlineTest, ACategorySavedInTheStoreIsShownAnewAndStaysSelected)
{
    setView(1, 0);
    startList();
    const auto nameOf = [this](const QString &uid) {
        const WFKNodePtr found = node(uid);
        return found ? WABGroupTree::dataOf(*found).value(QStringLiteral("Name")).toString() : QString();
    };
    list->groups()->selectNode(node(QStringLiteral("1")), true);
    ASSERT_EQ(shown(), (QStringList{"Alice Martin", "Bob marchand"}));
    WABCategoryController *categories = WABCategoryController::sharedInstance();
    const QString before = nameOf(QStringLiteral("1"));

    categories->categoryForUniqueId(QStringLiteral("1"))->setName(QStringLiteral("Clients"));
    platform::NotificationCenter::defaultCenter().postNotification(WABCategoryController::didChangeNotification, this);
    EXPECT_EQ(nameOf(QStringLiteral("1")), before) << "told by another object";

    ASSERT_TRUE(categories->save());
    EXPECT_EQ(nameOf(QStringLiteral("1")), QStringLiteral("Clients"));
    EXPECT_EQ(list->groups()->selectedGroupUID(), QStringLiteral("1"));
    EXPECT_EQ(list->groups()->selectedGroupNode(), node(QStringLiteral("1")));
    EXPECT_EQ(shown(), (QStringList{"Alice Martin", "Bob marchand"}));
}

TEST_F(ContactsModuleGroupOutlineTest, EachNodeListsItsContactsInListOrder)
{
    setView(1 | 4, 0);
    startList();
    list->setImportArray({person(eve), person(alice)});
    list->groups()->setImportNode(WABGroupTree::makeImportNode(2));
    list->groups()->buildNodes();

    struct Case { QString uid; QStringList expected; };
    const Case cases[] = {
        {QString(), {"Alice Martin", "Bob marchand", "Carol Durand", "Dave Petit", "Ève Lefèvre"}},
        {everyone->uniqueId(), {"Dave Petit"}},
        {friends->uniqueId(), {"Alice Martin", "Bob marchand"}},
        {smart->uniqueId(), {"Alice Martin", "Bob marchand"}},
        {QStringLiteral("1"), {"Alice Martin", "Bob marchand"}},
        {QStringLiteral("0"), {"Carol Durand", "Dave Petit", "Ève Lefèvre"}},
        {WABGroupTree::importGroupUid, {"Alice Martin", "Ève Lefèvre"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.uid.toStdString());
        const WFKNodePtr found = node(c.uid);
        ASSERT_TRUE(found);
        list->updateDisplayViewWithItem(found, false);
        EXPECT_EQ(shown(), c.expected);
    }
    // Descending order: every node follows the full list's order.
    list->didClickTableColumn(QStringLiteral("displayName"));
    list->updateDisplayViewWithItem(node(friends->uniqueId()), false);
    EXPECT_EQ(shown(), (QStringList{"Bob marchand", "Alice Martin"}));
    // An unknown group lists nothing.
    EXPECT_TRUE(list->sortedMembersForGroupUID(QStringLiteral("nothing:ABGroup")).isEmpty());
}

TEST_F(ContactsModuleGroupOutlineTest, ProjectsAndSteps)
{
    setView(8, 0);
    const QString ghost = QStringLiteral("00000000-0000-0000-0000-000000000000:ABPerson");
    startList();
    list->groups()->setProjectSource([&] {
        return QList<WABGroupTree::Project>{
            {QStringLiteral("p1"), QStringLiteral("Launch"), QStringLiteral("Go live"), 0,
             {{QStringLiteral("s0"), QString(), true, {alice->uniqueId(), ghost}},
              {QStringLiteral("s1"), QStringLiteral("Design"), false, {bob->uniqueId()}},
              {QStringLiteral("s2"), QStringLiteral("Gone"), false, {ghost}}}},
            {QStringLiteral("p2"), QStringLiteral("Done"), QString(), 4, {{QStringLiteral("s3"), QString(), true, {carol->uniqueId()}}}},
            {QStringLiteral("p3"), QStringLiteral("Empty"), QString(), 0, {{QStringLiteral("s4"), QString(), true, {ghost}}}},
        };
    });
    list->groups()->buildNodes();
    EXPECT_EQ(rows(list->groups()->ABArray()).mid(0, 4),
              (QStringList{"CONTACTS", "All contacts", "PROJECTS & STEPS", "Launch [Launch, Design, Gone]"}));
    EXPECT_EQ(WABNodeCount(*node(QStringLiteral("p1"))), 2);
    EXPECT_EQ(WABNodeCount(*node(QStringLiteral("s2"))), 0);
    list->updateDisplayViewWithItem(node(QStringLiteral("p1")), false);
    EXPECT_EQ(shown(), (QStringList{"Alice Martin", "Bob marchand"}));
}

TEST_F(ContactsModuleGroupOutlineTest, ProjectsAndStepsComeFromTheProjectStore)
{
    QTemporaryDir projectDir;
    ProjectStore projects(projectDir);
    ASSERT_TRUE(projects.isOpen());
    const auto contact = [&](WABProjectStep *step, const auto &person) {
        projects.contact(step, person->uniqueId());
    };
    WABProject *launch = projects.project(QStringLiteral("Launch"));
    WABProjectStep *design = projects.step(launch, QStringLiteral("Design"));
    projects.step(launch, QStringLiteral("Build"));
    contact(launch->entireProcessStep(), alice);
    contact(design, bob);
    WABProject *thrown = projects.project(QStringLiteral("Thrown"), -1);
    contact(thrown->entireProcessStep(), carol);
    ASSERT_TRUE(projects.save());

    // Read from the store: active projects only, the whole process first.
    const QList<WABGroupTree::Project> read = WABGroupProjectSource::projectsOfStore(projects.manager());
    ASSERT_EQ(read.size(), 1);
    ASSERT_EQ(read.first().steps.size(), 3);
    EXPECT_TRUE(read.first().steps.first().entireProcess);
    EXPECT_EQ(read.first().steps.at(1).summary, QStringLiteral("Design"));
    EXPECT_EQ(read.first().steps.at(1).contactIds, QStringList{bob->uniqueId()});
    EXPECT_TRUE(WABGroupProjectSource::projectsOfStore(nullptr).isEmpty());

    // The outline, as the program builds it.
    setView(8, 0);
    startList();
    EXPECT_EQ(rows(list->groups()->ABArray()).mid(2, 2),
              (QStringList{"PROJECTS & STEPS", "Launch [Launch, Design]"}));
    list->updateDisplayViewWithItem(node(launch->uniqueId()), false);
    EXPECT_EQ(shown(), (QStringList{"Alice Martin", "Bob marchand"}));

    // A contact added to a step shows after the project store's save.
    contact(design, carol);
    ASSERT_TRUE(projects.save());
    ASSERT_TRUE(QTest::qWaitFor([&] { return node(design->uniqueId()) && WABNodeCount(*node(design->uniqueId())) == 2; }));
    EXPECT_EQ(WABNodeCount(*node(design->uniqueId())), 2);
}

TEST_F(ContactsModuleGroupOutlineTest, AVanishedSelectionFallsBackToAllContacts)
{
    startList();
    list->groups()->groupView();
    list->groups()->selectNode(node(work->uniqueId()), true);
    EXPECT_EQ(shown(), (QStringList{"Alice Martin", "Carol Durand"}));
    ASSERT_TRUE(store->removeRecord(group(work)));
    ASSERT_TRUE(store->save());
    QCoreApplication::processEvents(); // what the save posted
    list->contactStoreChanged({}, false);
    EXPECT_EQ(list->groups()->selectedGroupNode(), list->groups()->ABNode());
    EXPECT_EQ(shown().size(), 5);
    // A kept selection survives a rebuild.
    list->groups()->selectNode(node(friends->uniqueId()), true);
    list->groups()->rebuildAndReselect(true, true);
    EXPECT_EQ(list->groups()->selectedGroupUID(), friends->uniqueId());
    EXPECT_EQ(shown(), (QStringList{"Alice Martin", "Bob marchand"}));
}

TEST_F(ContactsModuleGroupOutlineTest, PromisedVCardFilesNeverOverwrite)
{
    QTemporaryDir folder;
    QFile first(folder.filePath(QStringLiteral("vcards.vcf")));
    ASSERT_TRUE(first.open(QIODevice::WriteOnly));
    first.write("keep");
    first.close();
    QFile second(folder.filePath(QStringLiteral("vcards_1.vcf")));
    ASSERT_TRUE(second.open(QIODevice::WriteOnly));
    second.close();
    const QString written = WABGroupOvDelegate::writePromisedVCards(folder.path(), friends->uniqueId(), false);
    EXPECT_EQ(written, QStringLiteral("vcards_2.vcf"));
    QFile made(folder.filePath(written));
    ASSERT_TRUE(made.open(QIODevice::ReadOnly));
    const QByteArray text = made.readAll();
    EXPECT_EQ(text.count("BEGIN:VCARD"), 2);
    EXPECT_TRUE(text.contains("Martin"));
    EXPECT_EQ(QFile(folder.filePath(QStringLiteral("vcards.vcf"))).size(), 4);
    // A folder that cannot be written answers no file name.
    EXPECT_EQ(WABGroupOvDelegate::writePromisedVCards(folder.filePath(QStringLiteral("missing")), friends->uniqueId(), false),
              QString());
}

TEST_F(ContactsModuleGroupOutlineTest, RowIconsAndBackgroundsFollowTheCategories)
{
    WABCategoryController *categories = WABCategoryController::sharedInstance();
    // "4" is for groups only, "1" is not for groups.
    categories->categoryForUniqueId(QStringLiteral("1"))->setTypes(1);
    ASSERT_TRUE(categories->save());
    group(work)->setPrimaryCategoryId(QStringLiteral("4"));
    group(friends)->setPrimaryCategoryId(QStringLiteral("1"));
    group(everyone)->setPrimaryCategoryId(QStringLiteral("4"));
    ASSERT_TRUE(store->save());
    auto &settings = platform::UserDefaults::standardUserDefaults();
    settings.setBool(true, QStringLiteral("WABLabelControllerColorBackground"));
    settings.setDouble(0.5, QStringLiteral("WABLabelControllerColorBrightness"));
    setView(WABGroupTree::Categories | WABGroupTree::EnterpriseGroups | WABGroupTree::SmartGroups, 0);
    startList();
    const QString workUid = work->uniqueId();
    list->groups()->setEnterpriseTest([workUid](const QString &uid) { return uid == workUid; });
    list->groups()->buildNodes();

    const QColor groupColor = categories->categoryForUniqueId(QStringLiteral("4"))->color();
    const QColor personColor = categories->categoryForUniqueId(QStringLiteral("5"))->color();
    const auto withAlpha = [](QColor color, float alpha) {
        color.setAlphaF(alpha);
        return color;
    };
    WABGroupOvDelegate *model = list->groups()->outlineModel();
    struct Case { const char *name; QString uid; QString image; QColor dot; QColor background; };
    const Case cases[] = {
        {"a group of a group category", everyone->uniqueId(), "Group16", withAlpha(groupColor, 0.7f),
         WABAppearanceView::highlighted(groupColor, 0.5)},
        {"an enterprise group keeps the colour's alpha", workUid, "EnterGroup16", groupColor,
         WABAppearanceView::highlighted(groupColor, 0.5)},
        {"a group whose category is not for groups", friends->uniqueId(), "Group16", {}, {}},
        {"a smart group", smart->uniqueId(), "SmartGroup16", {}, {}},
        {"a category row", "5", "contacts", withAlpha(personColor, 0.7f), {}},
        {"No Category", "0", "contactsNoCategory", {}, {}},
        {"All contacts", {}, "contacts", {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const WFKNodePtr row = node(c.uid);
        ASSERT_TRUE(row);
        const QModelIndex index = model->indexForNode(row);
        EXPECT_EQ(model->data(index, WABNodeListModel::ImageRole).toString(), c.image);
        EXPECT_EQ(model->data(index, WABNodeListModel::CategoryColorRole).value<QColor>(), c.dot);
        EXPECT_EQ(model->data(index, Qt::BackgroundRole).value<QColor>(), c.background);
    }
    // Without coloured rows no row has a background.
    settings.setBool(false, QStringLiteral("WABLabelControllerColorBackground"));
    EXPECT_FALSE(model->data(model->indexForNode(node(everyone->uniqueId())), Qt::BackgroundRole).isValid());
}

// The outline's rows are drawn with the toolkit's image-text cell: a header
// in the group look set lower (5 points on the first row, 10 below), 24
// points high below the first row; other rows 20 high, with their icon, the
// count as second part, the Find button while they keep a search, and the
// groups of the selected contacts on a rounded yellow background.
TEST_F(ContactsModuleGroupOutlineTest, RowsAreDrawnWithTheToolkitsImageTextCell)
{
    platform::UserDefaults::standardUserDefaults().setBool(true, QStringLiteral("ShowItems"));
    setView(WABGroupTree::Categories, 0);
    startList();
    QTreeView *outline = list->groups()->groupOutlineView();
    ASSERT_TRUE(outline);
    auto *cells = qobject_cast<WTKImageTextCellDelegate *>(outline->itemDelegate());
    ASSERT_NE(cells, nullptr);
    WABGroupOvDelegate *model = list->groups()->outlineModel();
    model->setHighlighted({everyone->uniqueId()});
    list->groups()->selectNode(list->groups()->ABNode(), true);
    list->search(QStringLiteral("mar"));
    // The cell as it drew the row.
    const auto drawn = [&](const QModelIndex &index) -> const WTKImageTextCell & {
        QImage canvas(200, 30, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&canvas);
        QStyleOptionViewItem option;
        option.rect = QRect(0, 0, 200, cells->sizeHint(option, index).height());
        cells->paint(&painter, option, index);
        return cells->cell();
    };
    const auto at = [&](const QString &uid) { return model->indexForNode(node(uid)); };
    const QModelIndex contactsHeader = model->index(0, 0);
    ASSERT_EQ(contactsHeader.data().toString(), QStringLiteral("CONTACTS"));
    QModelIndex categoriesHeader;
    for (int row = 1; row < model->rowCount(); ++row)
        if (model->index(row, 0).data().toString() == QLatin1String("CATEGORIES"))
            categoriesHeader = model->index(row, 0);
    ASSERT_TRUE(categoriesHeader.isValid());

    struct Case
    {
        const char *row;
        QModelIndex index;
        bool header;
        int height;
        double topOffset;
    };
    const Case headers[] = {{"the first header", contactsHeader, true, 20, 5},
                            {"a header below it", categoriesHeader, true, 24, 10}};
    for (const Case &c : headers) {
        SCOPED_TRACE(c.row);
        EXPECT_EQ(cells->sizeHint(QStyleOptionViewItem(), c.index).height(), c.height);
        const WTKImageTextCell &cell = drawn(c.index);
        EXPECT_TRUE(cell.groupPattern());
        EXPECT_TRUE(cell.isTopAligned());
        EXPECT_EQ(cell.deltaTopAlignment(), c.topOffset);
        EXPECT_EQ(cell.textColor(), WFKColorAdditions::groupTextColor());
        EXPECT_TRUE(cell.image().isNull());
        EXPECT_TRUE(cell.secondPartTitle().isEmpty());
    }

    // "All contacts" keeps the search, and counts every contact.
    const QModelIndex all = at(QString());
    EXPECT_EQ(cells->sizeHint(QStyleOptionViewItem(), all).height(), 20);
    {
        const WTKImageTextCell &cell = drawn(all);
        EXPECT_FALSE(cell.groupPattern());
        EXPECT_FALSE(cell.image().isNull());
        EXPECT_TRUE(cell.showActionCell());
        EXPECT_EQ(cell.secondPartTitle(), QString::number(all.data(WABNodeListModel::NumberRole).toInt()));
        EXPECT_FALSE(cell.drawBezierBackground());
    }
    // A group of the selected contacts lies on the yellow.
    {
        const WTKImageTextCell &cell = drawn(at(everyone->uniqueId()));
        EXPECT_TRUE(cell.drawBezierBackground());
        EXPECT_EQ(cell.selectedBgColor(), QColor(Qt::yellow));
        EXPECT_FALSE(cell.showActionCell());
        EXPECT_EQ(cell.textColor(), QColor(Qt::black));
    }
    // Another group does not.
    EXPECT_FALSE(drawn(at(friends->uniqueId())).drawBezierBackground());
}

// A row's category dot fills the 9-point square at the lower right of its
// 16-point icon, as the outline draws it: a category row's at the colour's
// 0.7, an enterprise group's at the colour's own alpha, each glossed.
TEST_F(ContactsModuleGroupOutlineTest, CategoryDotsFillTheIconsLowerRightNinePoints)
{
    WABCategoryController *categories = WABCategoryController::sharedInstance();
    categories->categoryForUniqueId(QStringLiteral("5"))->setColor(QColor(255, 0, 0));
    categories->categoryForUniqueId(QStringLiteral("4"))->setColor(QColor(255, 0, 0));
    ASSERT_TRUE(categories->save());
    group(work)->setPrimaryCategoryId(QStringLiteral("4"));
    ASSERT_TRUE(store->save());
    setView(WABGroupTree::Categories | WABGroupTree::EnterpriseGroups, 0);
    startList();
    const QString workUid = work->uniqueId();
    list->groups()->setEnterpriseTest([workUid](const QString &uid) { return uid == workUid; });
    list->groups()->buildNodes();
    QTreeView *outline = list->groups()->groupOutlineView();
    ASSERT_TRUE(outline);
    auto *cells = qobject_cast<WTKImageTextCellDelegate *>(outline->itemDelegate());
    ASSERT_NE(cells, nullptr);
    WABGroupOvDelegate *model = list->groups()->outlineModel();
    // The icon the cell was given for the row.
    const auto icon = [&](const QString &uid) {
        QImage canvas(200, 24, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&canvas);
        QStyleOptionViewItem option;
        option.rect = QRect(0, 0, 200, 20);
        cells->paint(&painter, option, model->indexForNode(node(uid)));
        return cells->cell().image().convertToFormat(QImage::Format_ARGB32);
    };
    struct Case { const char *row; QString uid; int alpha; };
    const Case cases[] = {{"a category row", QStringLiteral("5"), 178}, {"an enterprise group", workUid, 255}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.row);
        const QImage image = icon(c.uid);
        ASSERT_EQ(image.size(), QSize(16, 16));
        const QRect dot = redPixelBounds(image);
        EXPECT_GE(dot.left(), 7);
        EXPECT_LE(dot.left(), 8);
        EXPECT_GE(dot.top(), 7);
        EXPECT_LE(dot.top(), 8);
        EXPECT_EQ(dot.right(), 15);
        EXPECT_EQ(dot.bottom(), 15);
        // Inside the dot, clear of the gloss, where the person icon leaves
        // the picture transparent and the group icon does not: the colour
        // at its alpha, covering what is below when that alpha is full.
        const QColor inside = image.pixelColor(14, 12);
        EXPECT_NEAR(inside.alpha(), c.alpha, 25);
        EXPECT_GE(inside.red(), 230);
        EXPECT_LE(inside.green(), 25);
        EXPECT_LE(inside.blue(), 25);
    }
    // "No Category" has its own icon and no dot.
    EXPECT_TRUE(redPixelBounds(icon(QStringLiteral("0"))).isNull());
}

TEST_F(ContactsModuleGroupOutlineTest, TheDetailsPaneShowsTheContactsStepsAndOffersThemWhileQuickEditing)
{
    QTemporaryDir projectDir;
    ProjectStore projects(projectDir);
    ASSERT_TRUE(projects.isOpen());
    WABProject *launch = projects.project(QStringLiteral("Launch"));
    WABProjectStep *design = projects.step(launch, QStringLiteral("Design"));
    projects.contact(design, bob->uniqueId());
    ASSERT_TRUE(projects.save());
    startList();
    list->selectContacts({person(bob)});
    list->delayedTableViewSelectionDidChange();
    WABAddressBookDetailsViewController *details = list->detailsViewController();
    ASSERT_EQ(details->owner(), person(bob));
    WABKDetailsView *view = details->contactDetailsView();
    auto *shownSteps = qobject_cast<QLineEdit *>(view->view(QStringLiteral("Projects")));
    ASSERT_TRUE(shownSteps);
    EXPECT_TRUE(shownSteps->text().contains(QStringLiteral("Design"))) << shownSteps->text().toStdString();

    auto *stepsRow = qobject_cast<WTKRowView *>(view->rowForKey(QStringLiteral("ProjectEdited")));
    ASSERT_TRUE(stepsRow);
    EXPECT_TRUE(stepsRow->mustBeHidden());
    details->quickEdit();
    ASSERT_TRUE(details->isQuickEditing());
    EXPECT_FALSE(stepsRow->mustBeHidden()) << "the steps pop-up shows while editing";
    EXPECT_TRUE(details->projectSelector());
    details->quickEdit();
    EXPECT_TRUE(stepsRow->mustBeHidden());
    EXPECT_FALSE(details->projectSelector());
    EXPECT_TRUE(shownSteps->text().contains(QStringLiteral("Design"))) << "the untouched steps stay";
}

TEST_F(ContactsModuleGroupOutlineTest, ARebuildFoldsTheGroupsButForTheWayToTheSelection)
{
    const WCKGroupPtr team = addTeamUnderWork();
    ASSERT_TRUE(team);
    setView(0, 0);
    startList();
    WABGroupOutlineView *outline = list->groups()->groupOutlineView();
    auto *model = dynamic_cast<WABGroupOvDelegate *>(outline->model());
    ASSERT_TRUE(model);
    const auto expanded = [&](const QString &uid) { return outline->isExpanded(model->indexForNode(node(uid))); };

    // At first All contacts is selected: every group is folded.
    EXPECT_FALSE(expanded(everyone->uniqueId()));
    EXPECT_FALSE(expanded(work->uniqueId()));

    // The user opens both groups, then picks the subgroup; a rebuild opens
    // only the selected node's root again.
    outline->expand(model->indexForNode(node(everyone->uniqueId())));
    outline->expand(model->indexForNode(node(work->uniqueId())));
    list->groups()->selectNode(node(team->uniqueId()), true);
    list->groups()->modifyGroupViewFilter(1);
    EXPECT_EQ(list->groups()->selectedGroupUID(), team->uniqueId());
    EXPECT_TRUE(expanded(work->uniqueId()));
    EXPECT_FALSE(expanded(everyone->uniqueId()));
    EXPECT_EQ(outline->currentIndex(), model->indexForNode(node(team->uniqueId())));
}
