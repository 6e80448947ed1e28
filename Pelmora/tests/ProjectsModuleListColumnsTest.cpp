// The project list's columns and sort: the custom-field columns, the column
// menu's answers, the cells of the note, contacts and files columns, sorting
// from the header (the category column in the categories' own order) and the
// sort kept between launches, the columns' width limits and header pictures.

#include "WABHeaderArtwork.h"
#include "ProjectsModuleTabFixture.h"

#include "WABProjectListModel.h"
#include "WABProjectListRules.h"
#include "WABProjectLocalController.h"

#include "WABProjectCustomField.h"
#include "WABProjectResource.h"
#include "WABProjectTableView.h"
#include "WABCategorySortDescriptor.h"
#include "WTKTableHeaderCell.h"
#include "WTKTableHeaderView.h"

#include "platform/foundation/NotificationCenter.h"

#include <QHeaderView>

using platform::SortDescriptor;

namespace {

const char *const kSortKey = "3.8.7_ProjectTableViewDescriptors";

class ProjectsModuleListColumns : public ProjectsModuleTabFixture
{
protected:
    void SetUp() override
    {
        ProjectsModuleTabFixture::SetUp();
        for (const char *key : {"3.0_ProjectTableViewColumns", "3.0_ProjectTableViewColumnsSize", kSortKey})
            platform::UserDefaults::standardUserDefaults().removeObjectForKey(QString::fromLatin1(key));
    }
    void TearDown() override
    {
        for (const char *key : {"3.0_ProjectTableViewColumns", "3.0_ProjectTableViewColumnsSize", kSortKey})
            platform::UserDefaults::standardUserDefaults().removeObjectForKey(QString::fromLatin1(key));
        WABCategorySortDescriptor::setCategoryOrder(nullptr);
        ProjectsModuleTabFixture::TearDown();
    }
    void restart()
    {
        list->applicationIsTerminating();
        module.reset();
        list.reset();
        start();
    }
    void click(const QString &identifier) { emit header()->sectionClicked(columnOf(identifier)); }
    WABProjectCustomField *customField(WABProject *project, const QString &label, const QString &value)
    {
        auto *field = context()->insertNewObject<WABProjectCustomField>(QStringLiteral("CustomField"));
        context()->assignObjectToPersistentStore(field, model->projectManager()->primaryStore());
        field->setLabel(label);
        field->setValue(value);
        if (project)
            project->addCustomField(field);
        return field;
    }
    int columnOf(const QString &identifier) const { return int(list->columnIdentifiers().indexOf(identifier)); }
    QModelIndex cell(int row, const QString &identifier) const
    {
        return list->listModel()->index(row, columnOf(identifier));
    }
    QHeaderView *header() const { return list->projectTableView()->horizontalHeader(); }
    bool hidden(const QString &identifier) const { return header()->isSectionHidden(columnOf(identifier)); }
    QList<int> allColumns() const
    {
        QList<int> all;
        for (int column = 0; column < list->columnIdentifiers().size(); ++column)
            all.append(column);
        return all;
    }
};

QStringList keysOf(const QList<SortDescriptor> &descriptors)
{
    QStringList keys;
    for (const SortDescriptor &descriptor : descriptors)
        keys << (descriptor.key + (descriptor.ascending ? QStringLiteral("+") : QStringLiteral("-")));
    return keys;
}

} // namespace

TEST(ProjectsListRules, HeaderClicksAndTheKeptSort)
{
    using namespace WABProjectListRules;
    const QList<SortDescriptor> byTitle = defaultSortDescriptors();
    struct Click { const char *what; QList<SortDescriptor> current; QString key; QStringList sorted; };
    for (const Click &c : {
             Click{"a new key goes first", byTitle, "dtend", {"dtend+", "summary+", "uniqueId+"}},
             Click{"the first key turns round", byTitle, "summary", {"summary-", "uniqueId+"}},
             Click{"a later key moves up once", byTitle, "uniqueId", {"uniqueId+", "summary+"}},
             Click{"a picture column does not sort", byTitle, QString(), {"summary+", "uniqueId+"}},
         })
        EXPECT_EQ(keysOf(sortAfterClick(c.current, c.key)), c.sorted) << c.what;
    EXPECT_EQ(sortAfterClick(byTitle, QStringLiteral("location")).first().comparison, SortDescriptor::CaseInsensitive);

    const QStringList known{"summary", "dtend", "beforedue", "priority"};
    const QVariant kept = storedSortDescriptors(
        {SortDescriptor(QStringLiteral("beforedue")), SortDescriptor(QStringLiteral("dtend"), false),
         SortDescriptor(QStringLiteral("customFieldValueForLabel:Budget")), SortDescriptor(QStringLiteral("uniqueId"))});
    EXPECT_EQ(keysOf(restoredSortDescriptors(kept, known)),
              (QStringList{"dtend-", "customFieldValueForLabel:Budget+", "uniqueId+"}))
        << "the before-due days are worked out in memory and not kept";
    const QVariantList foreign{QVariantMap{{"key", "objective.length"}, {"ascending", true}},
                               QVariantMap{{"key", "priority"}, {"ascending", false}, {"comparison", 99}}};
    struct Read { const char *what; QVariant stored; };
    for (const Read &r : {Read{"nothing kept", QVariant()}, Read{"not a list", QByteArray("garbage")},
                          Read{"unknown key and comparison", foreign}})
        EXPECT_EQ(keysOf(restoredSortDescriptors(r.stored, known)), keysOf(byTitle)) << r.what;

    const QStringList all{"status", "hasNote", "summary", "customFieldValueForLabel:Budget", "url"};
    EXPECT_EQ(defaultShownColumns(all), (QStringList{"status", "summary", "url"}));
    EXPECT_FALSE(columnMayHide(QStringLiteral("summary")));
    EXPECT_TRUE(columnMayHide(QStringLiteral("status")));
}

TEST_F(ProjectsModuleListColumns, CustomFieldLabelsHaveColumnsAndTheMenuAddsNewOnes)
{
    openModel();
    WABProject *house = newProject(QStringLiteral("House"));
    customField(house, QStringLiteral("Client"), QStringLiteral("Durand"));
    house->setNote(QStringLiteral("Ask about the roof"));
    auto *ann = context()->insertNewObject<WABProjectPerson>(QStringLiteral("Contact"));
    context()->assignObjectToPersistentStore(ann, model->projectManager()->primaryStore());
    ann->setUniqueId(QStringLiteral("ann"));
    ann->setObjectForKey(house->entireProcessStep(), QStringLiteral("step"));
    newProject(QStringLiteral("Shed"));
    ASSERT_TRUE(model->saveDataSource());
    start();

    // The new store's template label and the project's own label, sorted.
    const QString client = WABProjectListModel::customFieldColumn(QStringLiteral("Client"));
    const QString budget = WABProjectListModel::customFieldColumn(QStringLiteral("Estimated Budget"));
    const QStringList columns = list->columnIdentifiers();
    ASSERT_EQ(columns.mid(columns.size() - 2), (QStringList{client, budget}));
    EXPECT_EQ(list->listModel()->headerData(columnOf(client), Qt::Horizontal).toString(), QStringLiteral("Client"));
    ASSERT_EQ(listedSummaries(), (QStringList{"House", "Shed"}));
    EXPECT_EQ(cell(0, client).data().toString(), QStringLiteral("Durand"));
    EXPECT_TRUE(cell(1, client).data().toString().isEmpty());
    EXPECT_EQ(cell(0, QStringLiteral("hasNote")).data(WABProjectListModel::FlagImageRole).toString(), QStringLiteral("HasNote"));
    EXPECT_TRUE(cell(1, QStringLiteral("hasNote")).data(WABProjectListModel::FlagImageRole).toString().isEmpty());
    EXPECT_FALSE(cell(0, QStringLiteral("contacts")).data(WABProjectListModel::FlagImageRole).toString().isEmpty());
    EXPECT_TRUE(cell(1, QStringLiteral("contacts")).data(WABProjectListModel::FlagImageRole).toString().isEmpty());
    EXPECT_TRUE(cell(0, QStringLiteral("files")).data().toString().isEmpty()) << "no files: an empty cell";

    // The menu's answers: the title stays; the reset drops the note and custom fields.
    WABProjectTableView *table = list->projectTableView();
    EXPECT_EQ(list->tableViewColumnShouldHide(table, columnOf(QStringLiteral("summary"))), false);
    EXPECT_EQ(list->tableViewColumnShouldHide(table, columnOf(client)), true);
    const QList<int> reset = list->tableViewResetTableColumnsToDefaults(table, allColumns()).value_or(QList<int>());
    EXPECT_FALSE(reset.contains(columnOf(QStringLiteral("hasNote"))));
    EXPECT_FALSE(reset.contains(columnOf(client)));
    EXPECT_FALSE(reset.contains(columnOf(budget)));
    EXPECT_TRUE(reset.contains(columnOf(QStringLiteral("summary"))));
    EXPECT_TRUE(reset.contains(columnOf(QStringLiteral("files"))));

    // A label made since launch gets its column when the menu opens; the
    // columns already there keep their place and state.
    header()->setSectionHidden(columnOf(QStringLiteral("priority")), true);
    header()->moveSection(header()->visualIndex(columnOf(QStringLiteral("dtend"))), 0);
    customField(house, QStringLiteral("Architect"), QStringLiteral("Lee"));
    ASSERT_TRUE(model->saveDataSource());
    EXPECT_TRUE(list->tableViewWillOpenColumnsManagementMenu(table, nullptr));
    const QString architect = WABProjectListModel::customFieldColumn(QStringLiteral("Architect"));
    ASSERT_EQ(list->columnIdentifiers().size(), columns.size() + 1);
    EXPECT_EQ(list->columnIdentifiers().last(), architect);
    EXPECT_EQ(list->listModel()->columnKeyPaths(), list->columnIdentifiers());
    EXPECT_EQ(cell(0, architect).data().toString(), QStringLiteral("Lee"));
    EXPECT_TRUE(hidden(QStringLiteral("priority")));
    EXPECT_EQ(header()->logicalIndex(0), columnOf(QStringLiteral("dtend")));
    EXPECT_TRUE(list->tableViewWillOpenColumnsManagementMenu(table, nullptr));
    EXPECT_EQ(list->columnIdentifiers().size(), columns.size() + 1) << "each label once";
}

TEST_F(ProjectsModuleListColumns, HeaderClicksSortAndTheSortIsKeptBetweenLaunches)
{
    openModel();
    const QDateTime now = QDateTime::currentDateTime();
    const struct { const char *summary; int days; } made[] = {{"a", 1}, {"b", 9}, {"c", 5}};
    for (const auto &m : made)
        newProject(QString::fromLatin1(m.summary))->setDtend(now.addDays(m.days));
    ASSERT_TRUE(model->saveDataSource());
    start();
    EXPECT_EQ(listedSummaries(), (QStringList{"a", "b", "c"})) << "by title without a kept sort";

    emit header()->sectionClicked(columnOf(QStringLiteral("dtend")));
    EXPECT_EQ(listedSummaries(), (QStringList{"a", "c", "b"}));
    EXPECT_EQ(header()->sortIndicatorSection(), columnOf(QStringLiteral("dtend")));
    emit header()->sectionClicked(columnOf(QStringLiteral("dtend")));
    EXPECT_EQ(listedSummaries(), (QStringList{"b", "c", "a"}));
    EXPECT_EQ(header()->sortIndicatorOrder(), Qt::DescendingOrder);
    emit header()->sectionClicked(columnOf(QStringLiteral("overdue")));
    EXPECT_EQ(listedSummaries(), (QStringList{"b", "c", "a"})) << "the overdue mark does not sort";
    list->applicationIsTerminating();
    module.reset();
    list.reset();

    start();
    EXPECT_EQ(listedSummaries(), (QStringList{"b", "c", "a"})) << "end date, latest first, as left";
    EXPECT_EQ(header()->sortIndicatorSection(), columnOf(QStringLiteral("dtend")));
    EXPECT_EQ(header()->sortIndicatorOrder(), Qt::DescendingOrder);

    // The days before due sort in memory; the next launch goes back to the
    // keys that were kept behind them.
    emit header()->sectionClicked(columnOf(QStringLiteral("beforedue")));
    EXPECT_EQ(listedSummaries(), (QStringList{"a", "c", "b"}));
    list->applicationIsTerminating();
    module.reset();
    list.reset();
    start();
    EXPECT_EQ(listedSummaries(), (QStringList{"b", "c", "a"}));
}

TEST_F(ProjectsModuleListColumns, TheCategoryColumnSortsInTheCategoriesOwnOrder)
{
    // The category store's order of project categories: work, No Category, home.
    QStringList order{"work", "0", "home"};
    WABCategorySortDescriptor::setCategoryOrder([&order](qint16 type) { return type == 64 ? order : QStringList(); });
    openModel();
    const QDateTime day(QDate(2026, 5, 4), QTime(12, 0));
    const struct { const char *summary, *uniqueId, *category; int days; } made[] = {
        {"a", "u5", "home", 3}, {"b", "u4", "work", 1}, {"c", "u3", nullptr, 1},
        {"d", "u2", "gone", 2}, {"e", "u1", "work", 2}};
    for (const auto &m : made) {
        WABProject *project = newProject(QString::fromLatin1(m.summary));
        project->setUniqueId(QString::fromLatin1(m.uniqueId));
        if (m.category)
            project->setPrimaryCategoryId(QString::fromLatin1(m.category));
        project->setDtend(day.addDays(m.days));
    }
    ASSERT_TRUE(model->saveDataSource());
    start();
    const QString category = QStringLiteral("primaryCategoryId");

    // Work first, then No Category (an unknown id counts as none), then home;
    // one category's projects by unique id, not by title.
    click(category);
    EXPECT_EQ(listedSummaries(), (QStringList{"e", "b", "d", "c", "a"}));
    EXPECT_EQ(header()->sortIndicatorSection(), columnOf(category));
    click(category);
    EXPECT_EQ(listedSummaries(), (QStringList{"a", "c", "d", "b", "e"}));
    // Behind the end date, projects due the same day keep the category order
    // (turned round, as it was left).
    click(QStringLiteral("dtend"));
    EXPECT_EQ(listedSummaries(), (QStringList{"c", "b", "d", "e", "a"}));
    restart();
    EXPECT_EQ(listedSummaries(), (QStringList{"c", "b", "d", "e", "a"})) << "the sort kept between launches";

    click(category);
    EXPECT_EQ(listedSummaries(), (QStringList{"e", "b", "d", "c", "a"}));
    // The user reorders the categories: the list follows.
    order = QStringList{"home", "0", "work"};
    platform::NotificationCenter::defaultCenter().postNotification(QStringLiteral("WABLabelChangedNotification"), nullptr);
    EXPECT_EQ(listedSummaries(), (QStringList{"a", "d", "c", "e", "b"}));
    // A project saved into another category moves with the refresh.
    auto *first = qobject_cast<WABProject *>(list->arrangedObjects().value(0).value<QObject *>());
    ASSERT_EQ(first->summary(), QStringLiteral("a"));
    first->setPrimaryCategoryId(QStringLiteral("work"));
    ASSERT_TRUE(model->saveDataSource());
    EXPECT_EQ(listedSummaries(), (QStringList{"d", "c", "e", "b", "a"}));
}

TEST_F(ProjectsModuleListColumns, ColumnsKeepWithinTheirWidths)
{
    openModel();
    customField(newProject(QStringLiteral("House")), QStringLiteral("Client"), QStringLiteral("Durand"));
    ASSERT_TRUE(model->saveDataSource());
    start();
    const QString client = WABProjectListModel::customFieldColumn(QStringLiteral("Client"));
    ASSERT_NE(list->columnIdentifiers().last(), client) << "the stretched last column is another one";

    // Whatever width is asked for, the column takes the nearest it allows.
    const struct { QString identifier; int asked, taken; } sizes[] = {
        {"summary", 40, 90},   {"summary", 500, 500}, {"summary", 1200, 800}, {"beforedue", 10, 40},
        {"dtstart", 300, 100}, {"dtend", 20, 70},     {"completedDate", 95, 80}, {"primaryCategoryId", 400, 250},
        {"location", 150, 150}, {client, 1000, 250},  {client, 20, 50},       {"status", 80, 30},
        {"overdue", 5, 20},    {"priority", 120, 86},
    };
    for (const auto &s : sizes) {
        header()->resizeSection(columnOf(s.identifier), s.asked);
        EXPECT_EQ(header()->sectionSize(columnOf(s.identifier)), s.taken) << s.identifier.toStdString() << " " << s.asked;
    }
    for (const char *fixed : {"status", "overdue", "hasNote", "priority", "percentComplete"})
        EXPECT_EQ(header()->sectionResizeMode(columnOf(QString::fromLatin1(fixed))), QHeaderView::Fixed) << fixed;
    // The percentage column is at least 70 and shows its title whole, even
    // when asked to be narrower or wider, or when an older layout kept 70.
    const auto titleWidth = [this] {
        return header()->sectionSizeHint(columnOf(QStringLiteral("percentComplete")));
    };
    EXPECT_GT(titleWidth(), 70) << "a title of 16 letters";
    for (const int asked : {20, 70, 300}) {
        header()->resizeSection(columnOf(QStringLiteral("percentComplete")), asked);
        EXPECT_EQ(header()->sectionSize(columnOf(QStringLiteral("percentComplete"))), titleWidth()) << asked;
    }
    EXPECT_EQ(header()->sectionResizeMode(columnOf(QStringLiteral("summary"))), QHeaderView::Interactive);

    // Widths kept by an older layout come back within the limits.
    platform::UserDefaults &defaults = platform::UserDefaults::standardUserDefaults();
    defaults.setObject(QVariantList{"status", "summary", "category", "percentComplete", "files"},
                       QStringLiteral("3.0_ProjectTableViewColumns"));
    defaults.setObject(QVariantList{90.0, 2000.0, 10.0, 70.0, 30.0}, QStringLiteral("3.0_ProjectTableViewColumnsSize"));
    module.reset();
    list.reset();
    start();
    EXPECT_EQ(header()->sectionSize(columnOf(QStringLiteral("status"))), 30);
    EXPECT_EQ(header()->sectionSize(columnOf(QStringLiteral("summary"))), 800);
    EXPECT_EQ(header()->sectionSize(columnOf(QStringLiteral("primaryCategoryId"))), 70);
    EXPECT_EQ(header()->sectionSize(columnOf(QStringLiteral("percentComplete"))), titleWidth());
    EXPECT_FALSE(header()->isSectionHidden(columnOf(QStringLiteral("primaryCategoryId"))));
    EXPECT_TRUE(header()->isSectionHidden(columnOf(QStringLiteral("beforedue"))));

    // Quitting keeps the layout under the columns' saved names.
    header()->setSectionHidden(columnOf(QStringLiteral("beforedue")), false);
    list->applicationIsTerminating();
    const QVariantList kept = defaults.arrayForKey(QStringLiteral("3.0_ProjectTableViewColumns"));
    EXPECT_TRUE(kept.contains(QStringLiteral("category")) && kept.contains(QStringLiteral("beforeDue")))
        << QVariant(kept).toStringList().join(QLatin1Char(',')).toStdString();
    EXPECT_FALSE(kept.contains(QStringLiteral("primaryCategoryId")) || kept.contains(QStringLiteral("beforedue")));
}

TEST_F(ProjectsModuleListColumns, StatusOverdueAndNoteHeadersArePictures)
{
    openModel();
    start();
    WTKTableHeaderView *headers = list->projectTableView()->tableHeaderView();
    ASSERT_NE(headers, nullptr);
    // The pictures are the ones every list shows under those names.
    const struct { const char *identifier, *title; bool picture; const char *pictureName; } columns[] = {
        {"status", "Status", true, "flagged_header"}, {"overdue", "Overdue", true, "warning_header"},
        {"hasNote", "Has Comments", true, "hasnote_header"}, {"summary", "Summary", false, nullptr},
        {"beforedue", "Before due", false, nullptr}};
    for (const auto &c : columns) {
        const int column = columnOf(QString::fromLatin1(c.identifier));
        const QAbstractItemModel *model = list->listModel();
        WTKTableHeaderCell *cell = headers->headerCell(column);
        ASSERT_NE(cell, nullptr) << c.identifier;
        EXPECT_EQ(!cell->headerImage().isNull(), c.picture) << c.identifier;
        if (c.pictureName)
            EXPECT_EQ(cell->headerImage().convertToFormat(QImage::Format_ARGB32),
                      WABHeaderArtwork::image(QLatin1String(c.pictureName), 14).convertToFormat(QImage::Format_ARGB32))
                << c.identifier;
        // A picture's title is its tool tip, which the column menu lists.
        const QString shown = model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
        const QString tip = model->headerData(column, Qt::Horizontal, Qt::ToolTipRole).toString();
        EXPECT_EQ(c.picture ? tip : shown, QString::fromLatin1(c.title)) << c.identifier;
        EXPECT_TRUE((c.picture ? shown : tip).isEmpty()) << c.identifier;
    }
}
