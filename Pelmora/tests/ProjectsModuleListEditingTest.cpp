// Cells of the project list edited in place: what is written (through the
// editor's save, so nothing else of the project moves), which cells take a
// value, and the editors the list gives them.

#include "ProjectsModuleTabFixture.h"

#include "WABProjectListModel.h"
#include "WABProjectLocalController.h"
#include "WABProjectKeyNoteController.h"
#include "WABProjectLocalWindowController.h"
#include "WABProjectTextCell.h"

#include "WABProjectCustomField.h"
#include "WABProjectPersonRole.h"
#include "WABProjectResource.h"
#include "WABProjectStep.h"
#include "WABProjectTableView.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QSpinBox>

namespace {

class ProjectsModuleListEditing : public ProjectsModuleTabFixture
{
protected:
    QModelIndex cell(WABProject *project, const QString &identifier) const
    {
        const int row = int(list->projectsArrayController()->indexOfArrangedObject(QVariant::fromValue<QObject *>(project)));
        return list->listModel()->index(row, int(list->columnIdentifiers().indexOf(identifier)));
    }
    bool editable(WABProject *project, const QString &identifier) const
    {
        return list->listModel()->flags(cell(project, identifier)) & Qt::ItemIsEditable;
    }
    bool type(WABProject *project, const QString &identifier, const QVariant &value)
    {
        return list->listModel()->setData(cell(project, identifier), value);
    }
    WABProjectCustomField *customField(WABProject *project, const QString &label, const QString &value)
    {
        auto *field = context()->insertNewObject<WABProjectCustomField>(QStringLiteral("CustomField"));
        context()->assignObjectToPersistentStore(field, model->projectManager()->primaryStore());
        field->setLabel(label);
        field->setValue(value);
        project->addCustomField(field);
        return field;
    }
};

QStringList stepIds(WABProject *project)
{
    QStringList ids;
    for (WABProjectStep *step : project->steps())
        ids << step->uniqueId();
    if (WABProjectStep *whole = project->entireProcessStep())
        ids << whole->uniqueId();
    ids.sort();
    return ids;
}

} // namespace

TEST_F(ProjectsModuleListEditing, TypedCellsGoThroughTheEditorsSaveAndNothingElseMoves)
{
    openModel();
    WABProject *house = newProject(QStringLiteral("House"));
    const QDateTime begins(QDate(2026, 3, 2), QTime(9, 30));
    const QDateTime due(QDate(2026, 3, 20), QTime(9, 30));
    house->setDtstart(begins);
    house->setDtend(due);
    house->setPriority(3);
    const QString clientId = customField(house, QStringLiteral("Client"), QStringLiteral("Durand"))->uniqueId();
    WABProjectStep *plan = addStep(house, QStringLiteral("Plan"));
    addStep(house, QStringLiteral("Build"));
    auto *role = context()->insertNewObject<WABProjectPersonRole>(QStringLiteral("ContactRole"));
    context()->assignObjectToPersistentStore(role, model->projectManager()->primaryStore());
    role->setSummary(QStringLiteral("Architect"));
    auto *ann = context()->insertNewObject<WABProjectPerson>(QStringLiteral("Contact"));
    context()->assignObjectToPersistentStore(ann, model->projectManager()->primaryStore());
    ann->setUniqueId(QStringLiteral("ann"));
    ann->setRole(role);
    ann->setObjectForKey(plan, QStringLiteral("step"));
    ASSERT_TRUE(model->saveDataSource());
    start();
    const QStringList steps = stepIds(house);
    ASSERT_EQ(steps.size(), 3) << "the whole process and two steps";
    int saves = 0;
    QObject::connect(model.get(), &WABProjectLocalModel::dataSourceSaved, [&saves] { ++saves; });

    const QString client = WABProjectListModel::customFieldColumn(QStringLiteral("Client"));
    const QString budget = WABProjectListModel::customFieldColumn(QStringLiteral("Estimated Budget"));
    const struct { QString identifier; QVariant typed; std::function<bool()> written; } edits[] = {
        {"summary", "  New house ", [&] { return house->summary() == QLatin1String("New house"); }},
        {"location", "Lyon", [&] { return house->location() == QLatin1String("Lyon"); }},
        {"url", "https://example.org/house", [&] { return house->url() == QLatin1String("https://example.org/house"); }},
        {client, "Martin", [&] { return house->customFieldValueForLabel(QStringLiteral("Client")) == QLatin1String("Martin"); }},
        {budget, "1200", [&] { return house->customFieldValueForLabel(QStringLiteral("Estimated Budget")) == QLatin1String("1200"); }},
        {"percentComplete", 40, [&] { return qRound(house->percentComplete()) == 40; }},
        {"dtstart", QDate(2026, 3, 5), [&] { return house->dtstart() == QDateTime(QDate(2026, 3, 5), QTime(9, 30)); }},
    };
    for (const auto &e : edits) {
        const int before = saves;
        EXPECT_TRUE(editable(house, e.identifier)) << e.identifier.toStdString();
        EXPECT_TRUE(type(house, e.identifier, e.typed)) << e.identifier.toStdString();
        EXPECT_TRUE(e.written()) << e.identifier.toStdString();
        EXPECT_EQ(saves, before + 1) << e.identifier.toStdString() << ": saved once";
    }
    // The project's other values, its steps, resources and roles stay.
    EXPECT_EQ(house->dtend(), due);
    EXPECT_EQ(house->priority(), 3);
    EXPECT_EQ(stepIds(house), steps);
    ASSERT_EQ(plan->resourcesForKey(QStringLiteral("contacts")).size(), 1);
    auto *kept = qobject_cast<WABProjectPerson *>(plan->resourcesForKey(QStringLiteral("contacts")).first());
    EXPECT_EQ(kept, ann);
    EXPECT_EQ(kept->role(), role);
    for (WABProjectCustomField *field : house->customFields()) {
        if (field->label() == QLatin1String("Client")) {
            EXPECT_EQ(field->uniqueId(), clientId) << "the field changed in place keeps its identity";
        }
    }

    // A value typed as it was writes nothing; a value a cell cannot take is refused.
    const int before = saves;
    EXPECT_TRUE(type(house, QStringLiteral("summary"), QStringLiteral("New house")));
    EXPECT_FALSE(type(house, QStringLiteral("dtstart"), QStringLiteral("soon")));
    EXPECT_FALSE(type(house, QStringLiteral("percentComplete"), QStringLiteral("half")));
    EXPECT_EQ(saves, before);
    EXPECT_EQ(list->listModel()->data(cell(house, QStringLiteral("summary")), Qt::EditRole).toString(),
              QStringLiteral("New house"));

    // Cells the list works out or edits otherwise are not edited in place
    // (the category is chosen from its pop-up, tested with the list's display).
    for (const char *other : {"status", "overdue", "hasNote", "beforedue", "priority", "dtend", "completedDate",
                              "contacts", "files"}) {
        EXPECT_FALSE(editable(house, QString::fromLatin1(other))) << other;
        EXPECT_FALSE(type(house, QString::fromLatin1(other), QStringLiteral("x"))) << other;
    }
}

TEST_F(ProjectsModuleListEditing, OnlyIdleProjectsOfTheActiveBoxAreEditedInPlace)
{
    openModel();
    WABProject *steady = newProject(QStringLiteral("Steady"));
    WABProject *automatic = newProject(QStringLiteral("Automatic"));
    automatic->setAutomaticPercentComplete(true);
    WABProject *opened = newProject(QStringLiteral("Opened"));
    newProject(QStringLiteral("Archived"), 1);
    ASSERT_TRUE(model->saveDataSource());
    start();
    WABProjectLocalWindowController windows(model.get());
    windows.setScreenRect([] { return QRect(0, 0, 1400, 1000); });
    list->setWindowController(&windows);
    ASSERT_TRUE(windows.editInSeparateWindowWithProject(opened)->isEditing());

    EXPECT_TRUE(editable(steady, QStringLiteral("percentComplete")));
    EXPECT_FALSE(editable(automatic, QStringLiteral("percentComplete"))) << "worked out from its steps";
    EXPECT_TRUE(editable(automatic, QStringLiteral("summary")));
    EXPECT_FALSE(editable(opened, QStringLiteral("summary"))) << "its card is editing it";
    EXPECT_FALSE(type(opened, QStringLiteral("summary"), QStringLiteral("Renamed")));
    EXPECT_EQ(opened->summary(), QStringLiteral("Opened"));

    list->setBoxIndex(1);
    ASSERT_EQ(listedSummaries(), QStringList{"Archived"});
    EXPECT_FALSE(list->listModel()->flags(list->listModel()->index(0, int(list->columnIdentifiers().indexOf(
                     QStringLiteral("summary")))))
                 & Qt::ItemIsEditable)
        << "archived projects are read-only";
}

TEST_F(ProjectsModuleListEditing, TheEditorsOfTheCells)
{
    openModel();
    WABProject *house = newProject(QStringLiteral("House"));
    ASSERT_TRUE(model->saveDataSource());
    start();
    WABProjectTableView *table = list->projectTableView();
    auto *delegate = qobject_cast<WABProjectTextCell *>(table->itemDelegate());
    ASSERT_NE(delegate, nullptr);
    QStyleOptionViewItem option;
    std::unique_ptr<QWidget> date(delegate->createEditor(table->viewport(), option, cell(house, QStringLiteral("dtstart"))));
    auto *dateEdit = qobject_cast<QDateEdit *>(date.get());
    ASSERT_NE(dateEdit, nullptr);
    EXPECT_TRUE(dateEdit->calendarPopup());
    std::unique_ptr<QWidget> percent(
        delegate->createEditor(table->viewport(), option, cell(house, QStringLiteral("percentComplete"))));
    auto *spin = qobject_cast<QSpinBox *>(percent.get());
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(spin->maximum(), 100);
    EXPECT_EQ(spin->minimum(), 0);
    // Without a start date the date editor starts at today.
    EXPECT_EQ(list->listModel()->data(cell(house, QStringLiteral("dtstart")), Qt::EditRole).toDate(), QDate::currentDate());
    EXPECT_TRUE(table->editTriggers() & QAbstractItemView::EditKeyPressed);
    EXPECT_FALSE(table->editTriggers() & QAbstractItemView::DoubleClicked) << "a double click keeps its action";
}
