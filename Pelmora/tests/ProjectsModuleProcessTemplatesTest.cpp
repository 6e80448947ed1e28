// Editing the steps of a process (weights, order, chain) and the process
// templates: the pane's editing copy and saving a process as a template.

#include "ProjectsModuleFixture.h"

#include "WABProjectProcessSteps.h"
#include "WABProjectEditionController.h"
#include "WABProjectProcessSheet.h"
#include "WABProjectProcessStepsModel.h"
#include "WABProjectProcessTemplatePane.h"
#include "WABProjectProcessTemplates.h"
#include "WABSingleSelectionValueTransformer.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/objectstore/FetchRequest.h"
#include "platform/testmain/GalleryHelper.h"

#include <QLabel>
#include <QListWidget>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QPixmap>
#include <QTableView>

namespace steps = WABProjectProcessSteps;

TEST(ProjectsModuleProcessSteps, WeightsAreCutDownToAHundredInStepOrder)
{
    struct Case { QList<int> in; QList<int> out; };
    const Case cases[] = {
        {{50, 40, 30}, {50, 40, 10}},
        {{60, 60, 0}, {60, 40, 0}},
        {{50, 50}, {50, 50}},          // exactly 100 is left alone
        {{120, 10, 5}, {100, 0, 0}},
        {{}, {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(steps::trimmedPercentages(c.in), c.out);
    EXPECT_TRUE(steps::isValidPercent(100));
    EXPECT_FALSE(steps::isValidPercent(101));
}

TEST(ProjectsModuleProcessSteps, DraggedRowsGoAboveTheDropRow)
{
    QList<int> moved;
    EXPECT_EQ(steps::orderAfterMove(4, {0, 1}, 4, &moved), (QList<int>{2, 3, 0, 1}));
    EXPECT_EQ(moved, (QList<int>{2, 3}));
    EXPECT_EQ(steps::orderAfterMove(5, {2, 3}, 5, &moved), (QList<int>{0, 1, 4, 2, 3}));
    EXPECT_EQ(steps::orderAfterMove(4, {3}, 0, &moved), (QList<int>{3, 0, 1, 2}));
    EXPECT_EQ(moved, (QList<int>{0}));
    // Onto itself or just below itself: refused.
    EXPECT_FALSE(steps::isDropAllowed({1}, 1));
    EXPECT_FALSE(steps::isDropAllowed({1}, 2));
    EXPECT_FALSE(steps::isDropAllowed({0}, 0));
    EXPECT_TRUE(steps::isDropAllowed({0, 1}, 4));
}

class ProjectsModuleProcessTemplatesTest : public ProjectsModuleFixture
{
protected:
    void SetUp() override
    {
        ProjectsModuleFixture::SetUp();
        openModel();
        platform::NotificationCenter::defaultCenter().addObserver(&observer, kWABProjectProcessesDidChangeNotification,
                                                                  nullptr, [this](const auto &) { ++notified; });
    }
    static QStringList summaries(WABProjectProcess *process)
    {
        QStringList list;
        for (WABProjectStep *step : process->orderedSteps())
            list << step->summary();
        return list;
    }
    static QList<int> percents(WABProjectProcess *process)
    {
        QList<int> list;
        for (WABProjectStep *step : process->orderedSteps())
            list << step->percent();
        return list;
    }
    QObject observer;
    int notified = 0;
};

TEST_F(ProjectsModuleProcessTemplatesTest, MovingAndRemovingStepsKeepsOneChain)
{
    WABProjectProcess *process = storedTemplate(QStringLiteral("Four"), {10, 20, 30, 40});
    EXPECT_EQ(steps::moveSteps(process, {0, 1}, 4), (QList<int>{2, 3}));
    EXPECT_EQ(summaries(process), (QStringList{"S2", "S3", "S0", "S1"}));
    EXPECT_FALSE(process->hasBrokenStepChain());

    steps::removeSteps(process, {1}); // S3, the middle of S2, S3, S0
    EXPECT_EQ(summaries(process), (QStringList{"S2", "S0", "S1"}));
    EXPECT_EQ(process->orderedSteps().at(1)->previous(), process->orderedSteps().at(0));
    EXPECT_FALSE(process->hasBrokenStepChain());
    ASSERT_TRUE(model->saveDataSource());
    EXPECT_EQ(context()->countForFetchRequest(platform::FetchRequest(QStringLiteral("Step"))), 3 + 1)
        << "three steps and the whole-process step";
}

TEST_F(ProjectsModuleProcessTemplatesTest, OkWritesTheCopyBackAndEmptiesTheEditingStack)
{
    WABProjectProcess *stored = storedTemplate(QStringLiteral("Launch"), {50, 40});
    const QString id = stored->uniqueId();
    WABProjectProcessTemplateEditing pane(model.get());
    ASSERT_TRUE(pane.isUsable());
    WABProjectProcess *copy = pane.editTemplate(stored);
    ASSERT_TRUE(copy);
    EXPECT_EQ(pane.sheetTitle(), QStringLiteral("Edit Process"));
    EXPECT_NE(copy, stored);
    steps::addStep(copy)->setPercent(30);
    ASSERT_TRUE(pane.commit());
    EXPECT_EQ(pane.editedProcess(), nullptr);
    EXPECT_TRUE(pane.editingContext()->registeredObjects().isEmpty()) << "no copy is left behind";

    const QList<WABProjectProcess *> templates = WABProjectProcessTemplates::all(model->projectManager());
    ASSERT_EQ(templates.size(), 1) << "updated in place";
    EXPECT_EQ(templates.first()->uniqueId(), id);
    EXPECT_EQ(percents(templates.first()), (QList<int>{50, 40, 10}));
    EXPECT_EQ(notified, 1);

    // A new template adds one.
    pane.addTemplate()->setName(QStringLiteral("Another"));
    EXPECT_EQ(pane.sheetTitle(), QStringLiteral("Add Process"));
    ASSERT_TRUE(pane.commit());
    EXPECT_EQ(WABProjectProcessTemplates::all(model->projectManager()).size(), 2);
}

TEST_F(ProjectsModuleProcessTemplatesTest, CancelLeavesTheStoredTemplatesAndAnEmptyEditingStack)
{
    WABProjectProcess *stored = storedTemplate(QStringLiteral("Launch"), {50, 40});
    WABProjectProcessTemplateEditing pane(model.get());
    WABProjectProcess *copy = pane.editTemplate(stored);
    steps::addStep(copy)->setPercent(5);
    copy->setName(QStringLiteral("Changed"));
    pane.cancel();
    EXPECT_TRUE(pane.editingContext()->registeredObjects().isEmpty());
    EXPECT_EQ(pane.editedProcess(), nullptr);
    EXPECT_EQ(notified, 1);
    const QList<WABProjectProcess *> templates = WABProjectProcessTemplates::all(model->projectManager());
    ASSERT_EQ(templates.size(), 1);
    EXPECT_EQ(templates.first()->name(), QStringLiteral("Launch"));
    EXPECT_EQ(percents(templates.first()), (QList<int>{50, 40}));
    EXPECT_FALSE(context()->hasChanges());
}

TEST_F(ProjectsModuleProcessTemplatesTest, SavingAsATemplateAgainAsksToReplace)
{
    WABProject *project = newProject(QStringLiteral("P"));
    WABProjectProcess *process = project->process();
    process->setName(QStringLiteral("Mine"));
    steps::addStep(process)->setPercent(60);
    ASSERT_TRUE(model->saveDataSource());

    EXPECT_EQ(WABProjectProcessTemplates::saveAsTemplate(model->projectManager(), process), WABProjectProcessTemplates::SaveResult::Saved);
    EXPECT_TRUE(alerts.isEmpty());
    ASSERT_EQ(WABProjectProcessTemplates::withUniqueId(model->projectManager(), process->uniqueId()).size(), 1);
    EXPECT_EQ(project->process(), process) << "the project keeps its own process";

    // Again: asked; Cancel stores nothing, Replace replaces.
    nextAnswer = 1;
    EXPECT_EQ(WABProjectProcessTemplates::saveAsTemplate(model->projectManager(), process), WABProjectProcessTemplates::SaveResult::Cancelled);
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts.first().messageText, QStringLiteral("The template \"Mine\" already exists. Do you want to replace it?"));
    process->setName(QStringLiteral("Mine 2"));
    nextAnswer = 0;
    EXPECT_EQ(WABProjectProcessTemplates::saveAsTemplate(model->projectManager(), process), WABProjectProcessTemplates::SaveResult::Saved);
    const auto templates = WABProjectProcessTemplates::all(model->projectManager());
    ASSERT_EQ(templates.size(), 1);
    EXPECT_EQ(templates.first()->name(), QStringLiteral("Mine 2"));
}

TEST_F(ProjectsModuleProcessTemplatesTest, StepsTableRefusesHeavyWeightsAndMovesRowsByDrag)
{
    WABProjectProcess *process = storedTemplate(QStringLiteral("Four"), {10, 20, 30, 40});
    WABProjectProcessStepsModel table;
    table.setProcess(process);
    const QModelIndex weight = table.index(0, WABProjectProcessStepsModel::PercentColumn);
    EXPECT_FALSE(table.setData(weight, 101));
    EXPECT_TRUE(table.setData(weight, 100));
    EXPECT_EQ(table.total(), 190);
    EXPECT_EQ(table.total(1, 0), 170) << "the total while a weight is typed";
    EXPECT_TRUE(WABProjectProcessStepsModel::isTotalTooHigh(101));
    EXPECT_FALSE(WABProjectProcessStepsModel::isTotalTooHigh(100));

    QList<int> selected;
    QObject::connect(&table, &WABProjectProcessStepsModel::rowsMoved, [&](const QList<int> &rows) { selected = rows; });
    // Rows count from 1 beside a step's picture; the other columns have none.
    EXPECT_EQ(table.index(2, WABProjectProcessStepsModel::IndexColumn).data().toInt(), 3);
    EXPECT_FALSE(table.index(2, WABProjectProcessStepsModel::IndexColumn).data(Qt::DecorationRole).value<QPixmap>().isNull());
    EXPECT_FALSE(table.index(2, WABProjectProcessStepsModel::SummaryColumn).data(Qt::DecorationRole).isValid());
    std::unique_ptr<QMimeData> drag(table.mimeData({table.index(1, 1), table.index(0, 1)}));
    ASSERT_TRUE(drag);
    EXPECT_EQ(drag->formats(), QStringList{QStringLiteral("MovedStepRowType")});
    EXPECT_FALSE(table.canDropMimeData(drag.get(), Qt::MoveAction, 1, 0, {})) << "onto itself";
    EXPECT_TRUE(table.canDropMimeData(drag.get(), Qt::MoveAction, 4, 0, {}));
    table.dropMimeData(drag.get(), Qt::MoveAction, 4, 0, {});
    EXPECT_EQ(summaries(process), (QStringList{"S2", "S3", "S0", "S1"}));
    EXPECT_EQ(selected, (QList<int>{2, 3}));
    // A drag of another table is refused.
    WABProjectProcessStepsModel other;
    other.setProcess(process);
    std::unique_ptr<QMimeData> foreign(other.mimeData({other.index(0, 1)}));
    EXPECT_FALSE(table.canDropMimeData(foreign.get(), Qt::MoveAction, 3, 0, {}));
}

TEST_F(ProjectsModuleProcessTemplatesTest, PaneAddsATemplateThroughTheSheetAndCancelStoresNothing)
{
    WABProjectProcessTemplatePane pane(model.get());
    pane.setSheetRunner([](WABProjectProcessSheet &sheet) {
        sheet.process()->setName(QStringLiteral("Release"));
        for (int weight : {50, 40, 30}) {
            sheet.addStepButtonActivated();
            sheet.process()->orderedSteps().last()->setPercent(weight);
        }
        sheet.stepsModel()->reload();
        EXPECT_EQ(sheet.totalField()->text(), QStringLiteral("120"));
        EXPECT_TRUE(sheet.totalField()->styleSheet().contains(QStringLiteral("red")));
        // The middle step removed and put back keeps one chain.
        sheet.stepsTableView()->selectRow(1);
        sheet.removeStepButtonActivated();
        EXPECT_FALSE(sheet.process()->hasBrokenStepChain());
        sheet.addStepButtonActivated();
        sheet.process()->orderedSteps().last()->setPercent(30);
        sheet.stepsModel()->reload();
        saveGalleryImage(QStringLiteral("projects-process-sheet"), sheet.grab().toImage());
        return true;
    });
    pane.addProcessButtonActivated();
    ASSERT_EQ(pane.templatesTableView()->count(), 1);
    const auto templates = WABProjectProcessTemplates::all(model->projectManager());
    ASSERT_EQ(templates.size(), 1);
    EXPECT_EQ(templates.first()->name(), QStringLiteral("Release"));
    EXPECT_EQ(percents(templates.first()), (QList<int>{50, 30, 20}));
    EXPECT_TRUE(pane.editing()->editingContext()->registeredObjects().isEmpty());

    pane.setSheetRunner([](WABProjectProcessSheet &sheet) {
        sheet.process()->setName(QStringLiteral("Dropped"));
        sheet.addStepButtonActivated();
        return false;
    });
    pane.templatesTableView()->setCurrentRow(0);
    pane.editProcessButtonActivated();
    EXPECT_EQ(WABProjectProcessTemplates::all(model->projectManager()).first()->name(), QStringLiteral("Release"));
    EXPECT_EQ(WABProjectProcessTemplates::all(model->projectManager()).first()->orderedSteps().size(), 3);
    EXPECT_TRUE(pane.editing()->editingContext()->registeredObjects().isEmpty());
    saveGalleryImage(QStringLiteral("projects-template-pane"), pane.grab().toImage());
}

TEST_F(ProjectsModuleProcessTemplatesTest, EditorSheetTrimsWeightsCancelsItsOwnChangesAndSavesTemplates)
{
    WABProject *project = newProject(QStringLiteral("P"));
    project->process()->setName(QStringLiteral("Mine"));
    for (int weight : {50, 40, 30})
        steps::addStep(project->process())->setPercent(weight);
    ASSERT_TRUE(model->saveDataSource());
    WABProjectEditionController editor(model->projectManager());
    ASSERT_TRUE(editor.isUsable());
    editor.loadFromProject(project);

    // Cancel: the step added in the sheet is gone, the copy as loaded.
    editor.setProcessSheetRunner([](WABProjectProcessSheet &sheet) {
        sheet.addStepButtonActivated();
        // Step moves in the editor's sheet travel as the editor's own type.
        std::unique_ptr<QMimeData> drag(sheet.stepsModel()->mimeData({sheet.stepsModel()->index(0, 1)}));
        EXPECT_TRUE(drag && drag->hasFormat(QStringLiteral("WABProjectEditionControllerMovedStepRowType")));
        return false;
    });
    EXPECT_FALSE(editor.editProcess());
    ASSERT_TRUE(editor.editedProcess());
    EXPECT_EQ(percents(editor.editedProcess()), (QList<int>{50, 40, 30}));
    EXPECT_FALSE(editor.processChanged());

    // OK, stored as a template: weights cut down, the project untouched until saved.
    editor.setProcessSheetRunner([](WABProjectProcessSheet &sheet) {
        sheet.setSaveAsTemplate(true);
        return true;
    });
    EXPECT_TRUE(editor.editProcess());
    EXPECT_EQ(percents(editor.editedProcess()), (QList<int>{50, 40, 10}));
    EXPECT_TRUE(editor.processChanged());
    EXPECT_EQ(percents(project->process()), (QList<int>{50, 40, 30}));
    const auto templates = WABProjectProcessTemplates::all(model->projectManager());
    ASSERT_EQ(templates.size(), 1);
    EXPECT_EQ(percents(templates.first()), (QList<int>{50, 40, 10}));
    EXPECT_TRUE(alerts.isEmpty());

    // Saving it again as a template asks whether to replace it.
    nextAnswer = 1;
    EXPECT_TRUE(editor.editProcess());
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_TRUE(alerts.first().messageText.contains(QStringLiteral("already exists")));
    EXPECT_EQ(WABProjectProcessTemplates::all(model->projectManager()).size(), 1);
}

TEST(ProjectsModuleProcessSteps, SingleSelectionTransformerAnswersForExactlyOneElement)
{
    const WABSingleSelectionValueTransformer single;
    const struct
    {
        const char *what;
        QVariant value;
        bool expected;
    } table[] = {
        {"nothing", QVariant(), false},
        {"an empty selection", QVariant(QVariantList{}), false},
        {"one element", QVariant(QVariantList{7}), true},
        {"two elements", QVariant(QVariantList{7, 8}), false},
        {"one entry of a map", QVariant(QVariantMap{{QStringLiteral("a"), 1}}), true},
        {"a text is no collection", QVariant(QStringLiteral("x")), false},
    };
    for (const auto &row : table) {
        const QVariant answer = single.transformedValue(row.value);
        EXPECT_EQ(answer.typeId(), QMetaType::Bool) << row.what;
        EXPECT_EQ(answer.toBool(), row.expected) << row.what;
    }
    EXPECT_FALSE(single.allowsReverseTransformation());
}

TEST_F(ProjectsModuleProcessTemplatesTest, StepDescriptionIsEditedOneStepAtATime)
{
    WABProjectProcess *process = storedTemplate(QStringLiteral("Three"), {10, 20, 30});
    process->orderedSteps().at(1)->setTextualDescription(QStringLiteral("Second step's notes"));
    WABProjectProcessSheet sheet;
    sheet.setProcess(process, QStringLiteral("Edit Process"));
    QTableView *table = sheet.stepsTableView();
    QPlainTextEdit *description = sheet.descriptionView();
    EXPECT_TRUE(description->isReadOnly()) << "nothing selected";
    EXPECT_FALSE(sheet.removeButton()->isEnabled());

    table->selectRow(1);
    EXPECT_FALSE(description->isReadOnly());
    EXPECT_EQ(description->toPlainText(), QStringLiteral("Second step's notes"));
    EXPECT_TRUE(sheet.removeButton()->isEnabled());

    description->setPlainText(QStringLiteral("Rewritten"));
    table->selectionModel()->select(table->model()->index(2, 0),
                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
    EXPECT_EQ(process->orderedSteps().at(1)->textualDescription(), QStringLiteral("Rewritten"))
        << "the text reaches the step it was typed for";
    EXPECT_TRUE(description->isReadOnly()) << "two steps selected";
    EXPECT_TRUE(description->toPlainText().isEmpty());
    EXPECT_TRUE(sheet.removeButton()->isEnabled());

    table->selectRow(0);
    EXPECT_FALSE(description->isReadOnly());
    EXPECT_TRUE(description->toPlainText().isEmpty()) << "a step without a description";
}

TEST_F(ProjectsModuleProcessTemplatesTest, ANewStepComesLastWithItsTitleSelectedForTyping)
{
    WABProjectProcess *process = storedTemplate(QStringLiteral("Two"), {10, 20});
    WABProjectProcessSheet sheet;
    sheet.setProcess(process, QStringLiteral("Edit Process"));
    sheet.show();
    QCoreApplication::processEvents();
    sheet.addStepButtonActivated();
    QCoreApplication::processEvents();
    ASSERT_EQ(process->orderedSteps().size(), 3);
    WABProjectStep *added = process->orderedSteps().last();
    EXPECT_EQ(added->summary(), QStringLiteral("a new step"));
    EXPECT_EQ(added->previous(), process->orderedSteps().at(1)) << "chained after the last step";
    EXPECT_EQ(sheet.stepsTableView()->selectionModel()->selectedRows().value(0).row(), 2);
    auto *editor = sheet.stepsTableView()->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr) << "its title is being edited";
    EXPECT_EQ(editor->selectedText(), QStringLiteral("a new step"));
}

TEST_F(ProjectsModuleProcessTemplatesTest, ADescriptionBeingTypedStaysWithItsStepWhenTheStepsMove)
{
    // The text typed for the selected step is kept for that step, whichever
    // place a drag gives it, and the rows selected after the drop show their own.
    WABProjectProcess *process = storedTemplate(QStringLiteral("Three"), {10, 20, 30});
    WABProjectStep *first = process->orderedSteps().at(0);
    WABProjectStep *second = process->orderedSteps().at(1);
    second->setTextualDescription(QStringLiteral("Second step's notes"));
    WABProjectProcessSheet sheet;
    sheet.setProcess(process, QStringLiteral("Edit Process"));
    QTableView *table = sheet.stepsTableView();
    table->selectRow(0);
    sheet.descriptionView()->setPlainText(QStringLiteral("Typed for the first"));

    WABProjectProcessStepsModel *steps = sheet.stepsModel();
    std::unique_ptr<QMimeData> drag(steps->mimeData({steps->index(0, WABProjectProcessStepsModel::SummaryColumn)}));
    ASSERT_TRUE(steps->canDropMimeData(drag.get(), Qt::MoveAction, 3, 0, {}));
    steps->dropMimeData(drag.get(), Qt::MoveAction, 3, 0, {});
    ASSERT_EQ(process->orderedSteps().last(), first);
    EXPECT_EQ(first->textualDescription(), QStringLiteral("Typed for the first"));
    EXPECT_EQ(second->textualDescription(), QStringLiteral("Second step's notes"));
    EXPECT_EQ(table->selectionModel()->selectedRows().value(0).row(), 2) << "the moved row is selected";
    EXPECT_EQ(sheet.descriptionView()->toPlainText(), QStringLiteral("Typed for the first"));

    table->selectRow(0);
    EXPECT_EQ(sheet.descriptionView()->toPlainText(), QStringLiteral("Second step's notes"));
}

TEST_F(ProjectsModuleProcessTemplatesTest, OkOnTwoTemplatesOfOneIdChangesNeitherButSavesWhatIsPending)
{
    WABProjectProcess *stored = storedTemplate(QStringLiteral("Launch"), {50, 40});
    WABProjectProcess *twin = storedTemplate(QStringLiteral("Twin"), {10});
    twin->setUniqueId(stored->uniqueId());
    WABProjectProcess *removed = storedTemplate(QStringLiteral("Old"), {100});
    WABProjectProcessTemplateEditing pane(model.get());
    pane.removeTemplates({removed});
    ASSERT_TRUE(context()->hasChanges()) << "a removal waits for the next save";

    WABProjectProcess *copy = pane.editTemplate(stored);
    ASSERT_TRUE(copy);
    copy->setName(QStringLiteral("Changed"));
    EXPECT_FALSE(pane.commit()) << "two templates share the id";
    EXPECT_EQ(pane.editedProcess(), nullptr) << "the sheet closes all the same";
    EXPECT_FALSE(context()->hasChanges()) << "the removal reached the file";
    QStringList names;
    for (WABProjectProcess *process : WABProjectProcessTemplates::all(model->projectManager()))
        names << process->name();
    EXPECT_EQ(names, (QStringList{"Launch", "Twin"}));
}
