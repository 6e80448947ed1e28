#include "ProjectBrowserFixture.h"
#include "WABProjectCustomField.h"
#include "WABProjectCustomFieldRowView.h"
#include "WABProjectCustomFieldRules.h"
#include "WABProjectCustomLabelController.h"
#include "WABProjectCustomValueSetRowView.h"
#include "WABProjectDetailsView.h"
#include "WTKARTextFieldVariants.h"
#include "WTKDetailsPopUpButton.h"
#include "WTKRollOverButton.h"
#include "WTKRolloverLabelButton.h"
#include "WTKSectionEnhancedRowView.h"

#include "platform/foundation/UserDefaults.h"
#include "platform/testmain/GalleryHelper.h"
#include "platform/ui/ResponderChain.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using namespace WABProjectCustomFieldRules;

TEST(ProjectCustomFieldRules, SectionTitleMenusAndClickActions)
{
    EXPECT_EQ(sectionTitle(QStringLiteral("Custom Fields"), 3, true), QStringLiteral("Custom Fields (3)"));
    EXPECT_EQ(sectionTitle(QStringLiteral("Custom Fields"), 0, true), QStringLiteral("Custom Fields"));
    EXPECT_EQ(sectionTitle(QStringLiteral("Custom Fields"), 3, false), QStringLiteral("Custom Fields"));

    const QStringList labels = {QStringLiteral("Budget"), QStringLiteral("Client")};
    const QStringList filled = updatedLabelMenu({}, labels);
    EXPECT_EQ(filled, (QStringList{QStringLiteral("Budget"), QStringLiteral("Client"), QString(), customLabelItem()}));
    EXPECT_EQ(updatedLabelMenu(filled, labels), filled) << "a full menu is left alone";
    const QStringList grown = updatedLabelMenu(filled, labels + QStringList{QStringLiteral("Owner")});
    EXPECT_EQ(grown, (QStringList{QStringLiteral("Budget"), QStringLiteral("Client"), QStringLiteral("Owner"), QString(),
                                  customLabelItem()}))
        << "a new label goes just before the separator";

    const struct
    {
        int index;
        ValueAction action;
    } actions[] = {{0, ValueAction::LargeType}, {1, ValueAction::Copy}, {-3, ValueAction::Copy},
                   {2, ValueAction::Nothing},   {7, ValueAction::Nothing}};
    for (const auto &c : actions)
        EXPECT_EQ(valueAction(c.index), c.action) << c.index;
}

class LabelStore : public WABProjectCustomLabelDataSource
{
public:
    QStringList saved;
    void addLabel(const QString &label) override { saved << label; }
};

class ProjectCustomFields : public ProjectBrowserFixture
{
protected:
    void SetUp() override
    {
        ProjectBrowserFixture::SetUp();
        details = std::make_unique<WABProjectDetailsView>(QSize(300, 400));
        fields = details->customFieldsRow();
        fields->setLabelDataSource(&labels);
        project = newProject(QStringLiteral("Site"));
    }
    void TearDown() override
    {
        details.reset();
        platform::UserDefaults::standardUserDefaults().removeObjectForKey(QStringLiteral("CustomFieldActionIndex"));
        ProjectBrowserFixture::TearDown();
    }
    WABProjectCustomField *field(const QString &label, const QString &value, int minutesAgo)
    {
        auto *f = context()->insertNewObject<WABProjectCustomField>(QStringLiteral("CustomField"));
        f->setLabel(label);
        f->setValue(value);
        project->addCustomField(f);
        f->setDtstamp(QDateTime::currentDateTime().addSecs(-60 * minutesAgo));
        return f;
    }

    std::unique_ptr<WABProjectDetailsView> details;
    WABProjectCustomValueSetRowView *fields = nullptr;
    WABProject *project = nullptr;
    LabelStore labels;
};

TEST_F(ProjectCustomFields, RowsMostRecentFirstWithSharedLabelsAndCountedSection)
{
    field(QStringLiteral("Budget"), QStringLiteral("10k"), 30);
    field(QStringLiteral("Client"), QStringLiteral("Acme"), 5);
    field(QStringLiteral("Budget"), QStringLiteral("12k"), 60);
    fields->bindCustomFields(project);
    ASSERT_EQ(fields->fieldRows().size(), 3);
    EXPECT_EQ(fields->fieldRows()[0]->valueText(), QStringLiteral("Acme"));
    EXPECT_EQ(fields->fieldRows()[2]->valueText(), QStringLiteral("12k"));
    EXPECT_EQ(fields->labelsArray(), (QStringList{QStringLiteral("Client"), QStringLiteral("Budget")}));
    for (auto *row : fields->fieldRows())
        EXPECT_EQ(row->labelMenu(), fields->fieldRows()[0]->labelMenu()) << "every pop-up lists the same labels";

    fields->collapseRowView();
    EXPECT_EQ(fields->sectionTitle(), QStringLiteral("Custom Fields (3)"));
    fields->expandRowView();
    EXPECT_EQ(fields->sectionTitle(), QStringLiteral("Custom Fields"));
}

TEST_F(ProjectCustomFields, AddedFieldHasEmptyLabelAndNoValueRemovingTheLastHidesTheSection)
{
    fields->bindCustomFields(project);
    EXPECT_TRUE(fields->canBeHidden());
    fields->setEdited(true);
    fields->createRowViewFromRowView();
    ASSERT_EQ(project->customFields().size(), 1);
    EXPECT_TRUE(project->customFields().first()->label().isEmpty());
    ASSERT_EQ(fields->fieldRows().size(), 1);
    EXPECT_EQ(fields->fieldRows()[0]->labelText(), QString());
    EXPECT_TRUE(fields->fieldRows()[0]->valueText().isEmpty());
    EXPECT_EQ(fields->fieldRows()[0]->valueField()->placeholderText(), QStringLiteral("no value"));
    EXPECT_FALSE(fields->canBeHidden());

    // A field without any label at all reads "no label".
    project->customFields().first()->setValueForKey(QVariant(), QStringLiteral("label"));
    fields->refreshView();
    EXPECT_EQ(fields->fieldRows()[0]->labelText(), QStringLiteral("no label"));

    fields->deleteRowViewFromRowView(fields->fieldRows()[0]);
    EXPECT_TRUE(project->customFields().isEmpty());
    EXPECT_TRUE(fields->fieldRows().isEmpty());
    EXPECT_TRUE(fields->canBeHidden());
    fields->setEdited(false);
    EXPECT_TRUE(fields->sectionRow()->mustBeHidden()) << "no fields: the section hides out of edit mode";
}

// The section header reaches the set row itself: its title folds the group
// under a counted title, and its add button (edit mode) adds a field.
TEST_F(ProjectCustomFields, SectionHeaderFoldsTheGroupAndItsAddButtonAddsAField)
{
    field(QStringLiteral("Budget"), QStringLiteral("10k"), 30);
    field(QStringLiteral("Client"), QStringLiteral("Acme"), 5);
    fields->bindCustomFields(project);
    WTKSectionEnhancedRowView *section = fields->sectionRow();
    ASSERT_NE(section, nullptr);
    EXPECT_EQ(section->delegate(), fields);

    section->titleButton()->click();
    EXPECT_TRUE(fields->isCollapsed());
    EXPECT_EQ(section->titleButton()->title(), QStringLiteral("Custom Fields (2)"));
    section->titleButton()->click();
    EXPECT_FALSE(fields->isCollapsed());
    EXPECT_EQ(section->titleButton()->title(), QStringLiteral("Custom Fields"));

    fields->setEdited(true);
    section->setEdited(true);
    section->addButton()->click();
    EXPECT_EQ(project->customFields().size(), 3);
    EXPECT_EQ(fields->fieldRows().size(), 3);
}

TEST_F(ProjectCustomFields, EmptyValueRefusedWithAnAlertOthersWritten)
{
    WABProjectCustomField *f = field(QStringLiteral("Budget"), QStringLiteral("10k"), 1);
    fields->bindCustomFields(project);
    WABProjectRolloverLabelEditableRowView *row = fields->fieldRows().first();
    row->valueDidEndEditing(QString());
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts[0].messageText, QStringLiteral("Custom field is empty."));
    EXPECT_EQ(alerts[0].style, platform::AlertRequest::Style::Critical);
    EXPECT_EQ(f->value(), QStringLiteral("10k")) << "the field keeps its value";
    row->valueDidEndEditing(QStringLiteral("15k"));
    EXPECT_EQ(f->value(), QStringLiteral("15k"));
    EXPECT_EQ(alerts.size(), 1);
}

TEST_F(ProjectCustomFields, TypedLabelListedEverywhereSavedOnlyWithTheBox)
{
    field(QStringLiteral("Budget"), QStringLiteral("10k"), 10);
    WABProjectCustomField *second = field(QStringLiteral("Client"), QStringLiteral("Acme"), 20);
    fields->bindCustomFields(project);
    fields->setEdited(true);
    WABProjectRolloverLabelEditableRowView *row = fields->fieldRows()[1];

    row->setCustomLabel(QStringLiteral("Owner"), false);
    EXPECT_EQ(second->label(), QStringLiteral("Owner"));
    EXPECT_TRUE(labels.saved.isEmpty());
    for (auto *each : fields->fieldRows())
        EXPECT_TRUE(each->labelMenu().contains(QStringLiteral("Owner")));

    // Through the sheet, with the save box on.
    WABProjectCustomLabelController &sheet = WABProjectCustomLabelController::shared();
    QString chosen;
    bool saved = false;
    sheet.showPanel(nullptr, [&](const QString &label, bool save) {
        chosen = label;
        saved = save;
        row->setCustomLabel(label, save);
    });
    EXPECT_FALSE(sheet.validateButton()->isEnabled()) << "nothing typed yet";
    sheet.textField()->setText(QStringLiteral("Sponsor"));
    EXPECT_TRUE(sheet.validateButton()->isEnabled());
    sheet.saveButton()->setChecked(true);
    sheet.validate();
    EXPECT_EQ(chosen, QStringLiteral("Sponsor"));
    EXPECT_TRUE(saved);
    EXPECT_EQ(labels.saved, QStringList{QStringLiteral("Sponsor")});
    EXPECT_TRUE(sheet.helpButton()->isHidden()) << "no help page without the application's answer";
}

TEST_F(ProjectCustomFields, ClickingAValueCopiesByTheDefault)
{
    field(QStringLiteral("Budget"), QStringLiteral("10k"), 1);
    fields->bindCustomFields(project);
    QApplication::clipboard()->setText(QStringLiteral("before"));
    platform::UserDefaults::standardUserDefaults().setInteger(2, QStringLiteral("CustomFieldActionIndex"));
    fields->launchActionForIndex(0);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("before")) << "2 does nothing";
    platform::UserDefaults::standardUserDefaults().setInteger(1, QStringLiteral("CustomFieldActionIndex"));
    WTKARActionTextField *value = fields->fieldRows()[0]->valueField();
    ASSERT_EQ(value->clickAction(), QByteArray("launchActionActivated:"));
    EXPECT_TRUE(platform::sendSelector(value->target(), value->clickAction(), value));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("10k"));

    // The right-click menu offers both actions whatever the default says.
    platform::UserDefaults::standardUserDefaults().setInteger(2, QStringLiteral("CustomFieldActionIndex"));
    QApplication::clipboard()->setText(QStringLiteral("before"));
    fields->buildMenuActivated(value);
    QMenu *menu = fields->valueMenu();
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_EQ(menu->actions()[1]->text(), QStringLiteral("Copy Value into Clipboard"));
    menu->actions()[1]->trigger();
    menu->hide();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("10k"));
}

// The label of a field offers the same menu as a right click on its value,
// for the field it names.
TEST_F(ProjectCustomFields, ClickingALabelOffersTheValueMenu)
{
    field(QStringLiteral("Budget"), QStringLiteral("10k"), 1);
    field(QStringLiteral("Client"), QStringLiteral("Acme"), 30);
    fields->bindCustomFields(project);
    ASSERT_EQ(fields->fieldRows().size(), 2);
    fields->fieldRows()[1]->labelButton()->click();
    QMenu *menu = fields->valueMenu();
    EXPECT_TRUE(menu->isVisible());
    QApplication::clipboard()->setText(QStringLiteral("before"));
    menu->actions()[1]->trigger();
    menu->hide();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Acme"));
}

// In edit mode the label pop-up is as wide as its label and ends where the
// labels end, like the labels of the other rows.
TEST_F(ProjectCustomFields, LabelPopUpEndsWhereTheLabelsEnd)
{
    field(QStringLiteral("Tag"), QStringLiteral("blue"), 1);
    fields->bindCustomFields(project);
    ASSERT_EQ(fields->fieldRows().size(), 1);
    WABProjectRolloverLabelEditableRowView *row = fields->fieldRows()[0];
    row->setEdited(true);
    WTKDetailsPopUpButton *popUp = row->leftEditControl();
    ASSERT_TRUE(popUp->isVisibleTo(row));
    const int left = int(row->leftPartWidth());
    EXPECT_EQ(popUp->geometry().right() + 1, left);
    EXPECT_LT(popUp->width(), left) << "sized to its short label";
}

// As the inspector widens or narrows, a field's add and remove buttons stay
// at its right edge, and while they show the value leaves room for them.
TEST_F(ProjectCustomFields, FieldButtonsKeepToTheRightEdgeAndTheValueMakesRoomForThem)
{
    field(QStringLiteral("Budget"), QString(QStringLiteral("x")).repeated(200), 1);
    fields->bindCustomFields(project);
    ASSERT_EQ(fields->fieldRows().size(), 1);
    WABProjectRolloverLabelEditableRowView *row = fields->fieldRows()[0];
    row->setEdited(true);
    for (const int width : {420, 260}) {
        row->setMaxWidth(width);
        EXPECT_EQ(row->width(), width);
        EXPECT_EQ(row->removeButton()->geometry().right() + 1, width - 2) << width;
        EXPECT_EQ(row->addButton()->x(), width - 30) << width;
        EXPECT_LE(row->valueField()->geometry().right(), row->addButton()->x()) << "a long value ends before the buttons";
    }
    row->setEdited(false);
    EXPECT_GT(row->valueField()->geometry().right(), row->addButton()->x())
        << "out of edit mode the value takes the buttons' room";
}

// While editing, Tab goes from the due date through each field's label
// pop-up, value, add and remove buttons on to the note.
TEST_F(ProjectCustomFields, TabReachesEachFieldsLabelValueAndButtons)
{
    field(QStringLiteral("Budget"), QStringLiteral("10k"), 1);
    fields->bindCustomFields(project);
    details->resetKeyViews();
    const QList<QWidget *> chain = details->keyViewChain();
    WABProjectRolloverLabelEditableRowView *row = fields->fieldRows()[0];
    const qsizetype label = chain.indexOf(row->leftEditControl());
    ASSERT_GE(label, 0);
    EXPECT_EQ(chain.mid(label, 5), (QList<QWidget *>{row->leftEditControl(), row->valueField(), row->addButton(),
                                                    row->removeButton(), details->viewForKey(QStringLiteral("note"))}));

    // In edit mode the keyboard reaches the buttons: the first row with a
    // value shows both.
    details->show();
    row->setEdited(true);
    row->valueField()->setFocus();
    QWidget *next = row->valueField()->nextInFocusChain();
    while (next && !(next->isVisible() && (next->focusPolicy() & Qt::TabFocus)))
        next = next->nextInFocusChain();
    EXPECT_EQ(next, row->addButton());
}

// In edit mode the field's add and remove buttons show their pictures.
TEST_F(ProjectCustomFields, FieldButtonsHaveTheirPictures)
{
    field(QStringLiteral("Budget"), QStringLiteral("10k"), 1);
    fields->bindCustomFields(project);
    ASSERT_EQ(fields->fieldRows().size(), 1);
    WABProjectRolloverLabelEditableRowView *row = fields->fieldRows()[0];
    for (WTKRollOverButton *button : {row->addButton(), row->removeButton()}) {
        EXPECT_FALSE(button->image().isNull());
        EXPECT_FALSE(button->alternateImage().isNull());
        EXPECT_FALSE(button->rollOverImage().isNull());
    }
    EXPECT_NE(row->addButton()->image(), row->removeButton()->image());

    // The rows in edit mode, for the gallery.
    details->setObject(project);
    details->quickEdit();
    details->resize(300, 400);
    saveGalleryImage(QStringLiteral("project-custom-fields-edited"), details->grab().toImage());
}

} // namespace
