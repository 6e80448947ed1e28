// The project list's columns and sort: the custom-field columns, the column
// menu's answers, the cells of the note, contacts and files columns, sorting
// from the header and the sort kept between launches.

#include "ProjectsModuleTabFixture.h"

#include "WABProjectListModel.h"
#include "WABProjectListRules.h"
#include "WABProjectLocalController.h"

#include "WABProjectCustomField.h"
#include "WABProjectResource.h"
#include "WABProjectTableView.h"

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
        platform::UserDefaults::standardUserDefaults().removeObjectForKey(QString::fromLatin1(kSortKey));
        ProjectsModuleTabFixture::TearDown();
    }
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
