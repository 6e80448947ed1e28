#include "MapStandIns.h"
#include "ProjectBrowserFixture.h"
#include "WABBrowserArtwork.h"
#include "WABGroupView.h"
#include "WABMessageView.h"
#include "WABMetalOnOffButton.h"
#include "WABProjectDetailsView.h"
#include "WABProjectDetailsViewController.h"
#include "WABProjectOverDueRowView.h"
#include "WABProjectOwnerDetailsView.h"
#include "WFKImageAdditions.h"
#include "WTKDetailRowSupport.h"
#include "WTKDetailsPopUpButton.h"
#include "WTKHUDTextField.h"
#include "WTKIdentityImageView.h"
#include "WTKIdentityRowView.h"
#include "WTKLabelDateRowView.h"
#include "WTKMarkerRows.h"
#include "WTKReflectImageView.h"
#include "WTKRollOverButton.h"
#include "WTKRolloverLabelButton.h"
#include "WTKRowView.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/testmain/GalleryHelper.h"
#include "platform/ui/ArrayController.h"
#include "platform/ui/Binder.h"
#include "platform/ui/ResponderChain.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QLabel>
#include <QLineEdit>
#include <QAbstractSlider>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(ProjectDetailsView, ViewsDictionaryHoldsExactlyTheKeys)
{
    WABProjectDetailsView view(QSize(300, 500));
    QStringList keys = view.viewsDictionary().keys();
    keys.sort();
    QStringList expected = WABProjectDetailsView::viewKeys();
    expected.sort();
    EXPECT_EQ(keys, expected);
    for (const char *row : {"completedDate", "dtstart", "dtend", "customfields"})
        EXPECT_TRUE(qobject_cast<WTKRowView *>(view.viewForKey(QString::fromLatin1(row)))) << row;
    for (const char *control : {"summary", "note", "location", "url", "priority", "status"})
        EXPECT_FALSE(qobject_cast<WTKRowView *>(view.viewForKey(QString::fromLatin1(control)))) << control;
}

class ProjectDetails : public ProjectBrowserFixture
{
protected:
    void SetUp() override
    {
        ProjectBrowserFixture::SetUp();
        alpha = newProject(QStringLiteral("Alpha"));
        beta = newProject(QStringLiteral("Beta"));
        controller = std::make_unique<WABProjectDetailsViewController>();
        controller->setProjectManager(manager.get());
    }
    void TearDown() override
    {
        controller.reset();
        ProjectBrowserFixture::TearDown();
    }
    QWidget *view(const char *key) const
    {
        return controller->projectDetailsView()->viewForKey(QString::fromLatin1(key));
    }

    WABProject *alpha = nullptr;
    WABProject *beta = nullptr;
    std::unique_ptr<WABProjectDetailsViewController> controller;
};

// Every labelled row of the inspector has the same label column, so the
// labels end in one line.
TEST(ProjectDetailsView, LabelledRowsShareOneLabelColumn)
{
    const WABProjectDetailsView view(QSize(300, 500));
    const auto rowOf = [&view](const char *key) {
        QWidget *control = view.viewForKey(QString::fromLatin1(key));
        auto *row = qobject_cast<WTKRowView *>(control);
        return row ? row : qobject_cast<WTKRowView *>(control ? control->parentWidget() : nullptr);
    };
    const WTKRowView *location = rowOf("location");
    ASSERT_TRUE(location);
    for (const char *key : {"dtstamp", "status", "completedDate", "category", "percentComplete", "url", "dtstart",
                            "dtend"}) {
        const WTKRowView *row = rowOf(key);
        ASSERT_TRUE(row) << key;
        EXPECT_EQ(row->leftPartWidth(), location->leftPartWidth()) << key;
    }
}

// The due row's warning marker wears the program's overdue picture in
// every state; without one, the plain warning sign.
TEST(ProjectDetailsView, DueMarkerShowsTheOverduePicture)
{
    const auto marker = [](const WABProjectDetailsView &view) {
        return qobject_cast<WTKRollOverButton *>(view.viewForKey(QStringLiteral("WarningDue")));
    };
    const WABProjectDetailsView plain(QSize(300, 500));
    ASSERT_TRUE(marker(plain));
    EXPECT_FALSE(marker(plain)->image().isNull());

    QImage overdue(16, 16, QImage::Format_ARGB32_Premultiplied);
    overdue.fill(QColor(212, 38, 30));
    WFKImageAdditions::setNamedImage(QStringLiteral("overdueProject16.tiff"), overdue);
    const WABProjectDetailsView view(QSize(300, 500));
    WFKImageAdditions::setNamedImage(QStringLiteral("overdueProject16.tiff"), QImage());
    WTKRollOverButton *button = marker(view);
    ASSERT_TRUE(button);
    EXPECT_EQ(button->image(), overdue);
    EXPECT_EQ(button->alternateImage(), overdue);
    EXPECT_EQ(button->rollOverImage(), overdue);
}

TEST_F(ProjectDetails, NoneOneOrSeveralProjects)
{
    using Page = WABProjectDetailsViewController::Page;
    EXPECT_EQ(controller->currentPage(), Page::None);
    EXPECT_FALSE(controller->editButton()->isEnabled());

    controller->selectionDidChange({alpha});
    EXPECT_EQ(controller->currentPage(), Page::Details);
    EXPECT_EQ(controller->owner(), alpha);
    EXPECT_TRUE(controller->editButton()->isEnabled());
    EXPECT_EQ(view("summary")->property("objectValue").toString(), QStringLiteral("Alpha"));
    EXPECT_EQ(controller->windowTitle(), QStringLiteral("Alpha"));

    controller->selectionDidChange({alpha, beta});
    EXPECT_EQ(controller->currentPage(), Page::Multi);
    EXPECT_FALSE(controller->editButton()->isEnabled());
    EXPECT_TRUE(controller->projectDetailsView()->detailsView()->isTrackingLocked());
    EXPECT_FALSE(controller->isBound());
    auto *multi = qobject_cast<WABMessageView *>(controller->pageWidget(Page::Multi));
    ASSERT_NE(multi, nullptr);
    EXPECT_EQ(multi->messageString(), QStringLiteral("Multiple Projects Selected"));

    controller->selectionDidChange({});
    EXPECT_EQ(controller->currentPage(), Page::None);
    EXPECT_EQ(controller->windowTitle(), QStringLiteral("No Project Title"));
}

// The location row's marker shows the location on the maps component,
// after turning the main window to the contacts; without the component it
// does nothing at all.
TEST_F(ProjectDetails, LocationMarkerSearchesTheMap)
{
    alpha->setLocation(QStringLiteral("12 Harbour Road"));
    controller->selectionDidChange({alpha});
    auto *row = qobject_cast<WTKLabelAndMarkerRowView *>(view("location")->parentWidget());
    ASSERT_TRUE(row && row->markerButton());

    EXPECT_EQ(clickMarkerWithoutAndWithMaps(row->markerButton()), searchedOnce(QStringLiteral("12 Harbour Road")));
}

TEST_F(ProjectDetails, EmptyTextRowsShowTheirPlaceholders)
{
    const struct
    {
        const char *key;
        const char *placeholder;
    } cases[] = {{"summary", "Project Title"}, {"note", "Comments"}, {"location", "Location"}, {"process", "Process"}};
    alpha->setSummary(QString());
    controller->selectionDidChange({alpha});
    for (const auto &c : cases) {
        auto *field = qobject_cast<QLineEdit *>(view(c.key));
        ASSERT_NE(field, nullptr) << c.key;
        EXPECT_EQ(field->placeholderText(), QString::fromLatin1(c.placeholder)) << c.key;
    }
    for (const char *empty : {"summary", "note", "location"})
        EXPECT_TRUE(qobject_cast<QLineEdit *>(view(empty))->text().isEmpty()) << empty << " shows its placeholder";
}

TEST_F(ProjectDetails, ReselectingTheShownProjectKeepsItsBindings)
{
    controller->selectionDidChange({alpha});
    platform::Binder *binder = platform::Binder::binding(view("summary"), "objectValue");
    ASSERT_NE(binder, nullptr);
    controller->selectionDidChange({alpha});
    EXPECT_EQ(platform::Binder::binding(view("summary"), "objectValue"), binder);
    controller->selectionDidChange({beta});
    EXPECT_EQ(view("summary")->property("objectValue").toString(), QStringLiteral("Beta"));
    alpha->setSummary(QStringLiteral("Renamed"));
    EXPECT_EQ(view("summary")->property("objectValue").toString(), QStringLiteral("Beta"))
        << "the former project is no longer bound";
}

TEST_F(ProjectDetails, WarningMarkerAndPercentRow)
{
    // A fixed time, the day before a change to summer time, so the rows
    // do not depend on the day or the time the test runs at.
    const QDateTime now(QDate(2026, 3, 28), QTime(23, 59, 30));
    controller->setClock([now] { return now; });
    const struct
    {
        QDateTime due;
        int status;
        bool shown;
    } cases[] = {
        {QDateTime(), 0, false},           {now.addDays(2), 0, false}, {now.addDays(-3), 0, true},
        {now.addDays(-3), 8, true},        {now.addDays(-3), 1, false}, {now.addDays(-3), 4, false},
        {now.addDays(-3), 16, false},      {now.addDays(-3), 32, false},
    };
    controller->selectionDidChange({alpha});
    for (const auto &c : cases) {
        alpha->setDtend(c.due);
        alpha->setStatus(c.status);
        EXPECT_EQ(!view("WarningDue")->isHidden(), c.shown) << c.status;
    }
    // A minute short of four days: three whole days.
    alpha->setStatus(8);
    alpha->setDtend(now.addDays(4).addSecs(-60));
    EXPECT_EQ(controller->projectDetailsView()->overDueRow()->text(), QStringLiteral("Project due in 3 days"));
    // The banner says nothing of a project delayed, completed, on hold or
    // cancelled, late as it may be.
    alpha->setDtend(now.addDays(-3));
    EXPECT_EQ(controller->projectDetailsView()->overDueRow()->text(), QStringLiteral("Project overdue since 3 days"));
    for (int status : {1, 4, 16, 32}) {
        alpha->setStatus(status);
        EXPECT_TRUE(controller->projectDetailsView()->overDueRow()->text().isEmpty()) << status;
    }

    alpha->setAutomaticPercentComplete(true);
    EXPECT_FALSE(view("percentComplete")->isEnabled());
    alpha->setAutomaticPercentComplete(false);
    EXPECT_TRUE(view("percentComplete")->isEnabled());
}

// The priority row: its slider writes the project's priority, and the text
// beside it names the priority through the calendar data's transformer,
// following the project while it is shown and no longer once unbound.
TEST_F(ProjectDetails, PriorityRowNamesThePriority)
{
    QLineEdit *text = controller->projectDetailsView()->priorityTextField();
    ASSERT_NE(text, nullptr);
    QWidget *slider = view("priority");
    alpha->setPriority(5);
    controller->selectionDidChange({alpha});
    EXPECT_EQ(text->text(), QStringLiteral("Highest Priority"));
    EXPECT_EQ(slider->property("priority").toInt(), 5);
    ASSERT_NE(platform::Binder::binding(text, "text"), nullptr);

    alpha->setPriority(1);
    EXPECT_EQ(text->text(), QStringLiteral("Lowest Priority"));
    // Moved by the user.
    ASSERT_TRUE(qobject_cast<QAbstractSlider *>(slider));
    qobject_cast<QAbstractSlider *>(slider)->setValue(4);
    EXPECT_EQ(alpha->priority(), 4) << "the slider writes the shown project";
    EXPECT_EQ(text->text(), QStringLiteral("High Priority"));

    controller->selectionDidChange({});
    EXPECT_EQ(platform::Binder::binding(text, "text"), nullptr);
    alpha->setPriority(2);
    EXPECT_EQ(text->text(), QStringLiteral("High Priority")) << "an unbound row no longer follows the project";
}

// Out of edit mode the priority, status and category rows stay usable in
// place, so a project without priority still shows its priority row: the
// slider is where a first priority is given. A row that is not always
// edited is left out while it holds no priority.
TEST_F(ProjectDetails, AProjectWithoutPriorityKeepsItsPriorityRowInDisplayMode)
{
    alpha->setPriority(0);
    controller->selectionDidChange({alpha});
    QWidget *slider = view("priority");
    auto *row = qobject_cast<WTKRowView *>(slider->parentWidget());
    ASSERT_NE(row, nullptr);
    ASSERT_FALSE(controller->isQuickEditing());
    EXPECT_TRUE(row->alwaysEdited());
    EXPECT_FALSE(row->canBeHidden());
    EXPECT_FALSE(row->isHidden()) << "the row is laid out in display mode";
    EXPECT_TRUE(slider->isEnabled());
    qobject_cast<QAbstractSlider *>(slider)->setValue(3);
    EXPECT_EQ(alpha->priority(), 3) << "the slider writes the shown project out of edit mode";

    row->setAlwaysEdited(false);
    alpha->setPriority(0);
    EXPECT_TRUE(row->canBeHidden()) << "a plain priority row without priority is left out in display mode";
}

TEST_F(ProjectDetails, QuickEditSetsAndClearsTheEditedProjectAndPicture)
{
    controller->selectionDidChange({alpha});
    controller->quickEdit();
    ASSERT_TRUE(controller->isQuickEditing());
    EXPECT_EQ(controller->editedOwner(), alpha);
    EXPECT_EQ(controller->projectDetailsView()->editedObject(), alpha);

    // A selection change is ignored while editing.
    controller->selectionDidChange({beta});
    EXPECT_EQ(controller->owner(), alpha);

    QImage wide(80, 40, QImage::Format_ARGB32);
    wide.fill(Qt::red);
    const QImage square = WABProjectDetailsViewController::squareCrop(wide);
    EXPECT_EQ(square.size(), QSize(40, 40));
    controller->setCroppedImage(square);
    EXPECT_TRUE(controller->pictureHasChanged());
    EXPECT_FALSE(alpha->image().isNull());
    controller->removePhotoActivated();
    EXPECT_TRUE(alpha->image().isNull());

    controller->quickEdit();
    EXPECT_FALSE(controller->isQuickEditing());
    EXPECT_EQ(controller->editedOwner(), nullptr);
    EXPECT_EQ(controller->projectDetailsView()->editedObject(), nullptr);

    controller->quickEdit();
    controller->abortEditing();
    EXPECT_FALSE(controller->isQuickEditing());
    EXPECT_FALSE(controller->isBound()) << "the rows stay unbound until the next binding";
    EXPECT_FALSE(controller->editButton()->isChecked());
}

// The start and due boxes tell the controller once their binding has set
// or cleared the date, each its own hook, while the project is bound only.
class DateBoxHooks : public WABProjectDetailsViewController
{
public:
    QStringList calls;

protected:
    void dtstartActivated() override { record(QStringLiteral("start"), owner() ? owner()->dtstart() : QDateTime()); }
    void dueActivated() override { record(QStringLiteral("due"), owner() ? owner()->dtend() : QDateTime()); }

private:
    void record(const QString &box, const QDateTime &date)
    {
        calls << box + (date.isValid() ? QStringLiteral(" set") : QStringLiteral(" cleared"));
    }
};

TEST_F(ProjectDetails, DateBoxesRunTheirHooksAfterTheDateChanged)
{
    alpha->setDtstart(QDateTime(QDate(2026, 5, 4), QTime(9, 0)));
    DateBoxHooks hooks;
    hooks.selectionDidChange({alpha});
    hooks.quickEdit();
    const auto box = [&hooks](const char *key) {
        auto *row = qobject_cast<WTKLabelDateRowView *>(hooks.projectDetailsView()->viewForKey(QString::fromLatin1(key)));
        return row ? row->checkBoxButton() : nullptr;
    };
    ASSERT_TRUE(box("dtstart") && box("dtend"));
    box("dtstart")->click();
    box("dtend")->click();
    EXPECT_EQ(hooks.calls, (QStringList{QStringLiteral("start cleared"), QStringLiteral("due set")}));
    EXPECT_FALSE(alpha->dtstart().isValid());

    hooks.calls.clear();
    hooks.abortEditing();
    box("dtend")->click();
    EXPECT_TRUE(hooks.calls.isEmpty());
}

// Removing the picture clears the edited project's picture and both views
// of it, while the project shown keeps its own until it is saved.
TEST_F(ProjectDetails, RemovingThePictureClearsItsReflectionToo)
{
    QImage red(32, 32, QImage::Format_ARGB32);
    red.fill(Qt::red);
    alpha->setImage(red);
    beta->setImage(red);
    controller->selectionDidChange({alpha});
    controller->quickEdit();
    controller->setEditedOwner(beta); // the copy an edit works on
    auto *row = qobject_cast<WTKIdentityRowView *>(view("summary")->parentWidget());
    ASSERT_TRUE(row && row->reflectImageView());
    ASSERT_FALSE(row->reflectImageView()->image().isNull());
    controller->removePhotoActivated();
    EXPECT_TRUE(beta->image().isNull());
    EXPECT_FALSE(alpha->image().isNull());
    EXPECT_TRUE(row->imageView()->image().isNull());
    EXPECT_TRUE(row->reflectImageView()->image().isNull());
}

// A double click on the title row's picture asks for a new picture while
// quick-editing, as its add button does, and does nothing otherwise.
TEST_F(ProjectDetails, DoubleClickingThePictureChangesItWhileEditing)
{
    int asked = 0;
    controller->setPictureChooser([&asked](QWidget *) {
        ++asked;
        return QImage(); // the user cancels
    });
    controller->selectionDidChange({alpha});
    auto *row = qobject_cast<WTKIdentityRowView *>(view("summary")->parentWidget());
    ASSERT_TRUE(row && row->imageView());
    QTest::mouseDClick(row->imageView(), Qt::LeftButton, {}, row->imageView()->rect().center());
    EXPECT_EQ(asked, 0) << "not while only shown";
    controller->quickEdit();
    ASSERT_TRUE(controller->isQuickEditing());
    QTest::mouseDClick(row->imageView(), Qt::LeftButton, {}, row->imageView()->rect().center());
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(controller->pictureHasChanged());
    EXPECT_TRUE(controller->imageViewState()) << "a cancelled choice leaves the picture open to change";
}

// A picture dropped on the title row's well while quick-editing goes
// through the crop panel and becomes the edited project's, its reflection
// too; one pasted on the well is taken as it is. Outside a quick edit a
// paste changes nothing.
TEST_F(ProjectDetails, APictureDroppedOrPastedOnTheWellIsTheEditedProjects)
{
    int offered = 0;
    WTKPictureTaker::setResponder([&offered](const QImage &input, QWidget *) {
        ++offered;
        return WTKPictureTaker::Result{1, WTKPictureTaker::centredSquare(input)};
    });
    controller->selectionDidChange({alpha});
    auto *row = qobject_cast<WTKIdentityRowView *>(view("summary")->parentWidget());
    ASSERT_TRUE(row && row->imageView() && row->reflectImageView());
    ASSERT_TRUE(row->reflectImageView()->image().isNull());
    QImage blue(24, 18, QImage::Format_ARGB32);
    blue.fill(Qt::blue);
    QGuiApplication::clipboard()->setImage(blue);
    ASSERT_TRUE(platform::sendSelector(row->imageView(), "paste:"));
    EXPECT_TRUE(alpha->image().isNull()) << "not while only shown";

    controller->quickEdit();
    controller->setEditedOwner(beta); // the copy an edit works on
    QImage wide(40, 20, QImage::Format_ARGB32);
    wide.fill(Qt::red);
    QMimeData dropped;
    dropped.setImageData(wide);
    EXPECT_TRUE(row->imageView()->concludeDrop(&dropped));
    EXPECT_EQ(offered, 1);
    EXPECT_EQ(beta->image().size(), QSize(20, 20));
    EXPECT_EQ(row->imageView()->image().size(), QSize(20, 20));
    EXPECT_FALSE(row->reflectImageView()->image().isNull());
    EXPECT_TRUE(controller->pictureHasChanged());
    QImage shown = row->grab().toImage();
    saveGalleryImage(QStringLiteral("project-details-dropped-picture"),
                     shown.scaled(shown.size() * 3, Qt::KeepAspectRatio, Qt::FastTransformation));
    // The crop fills the well (red) and shows again in its reflection under it.
    EXPECT_GT(shown.pixelColor(row->imageView()->geometry().center()).red(), 150);
    const QRect reflection = row->reflectImageView()->geometry().intersected(shown.rect());
    bool mirrored = false;
    for (int y = reflection.top(); y <= reflection.bottom() && !mirrored; ++y)
        for (int x = reflection.left(); x <= reflection.right() && !mirrored; ++x)
            mirrored = shown.pixelColor(x, y).red() > shown.pixelColor(x, y).blue() + 20;
    EXPECT_TRUE(mirrored) << "no reflection of the crop";

    ASSERT_TRUE(platform::sendSelector(row->imageView(), "paste:"));
    EXPECT_EQ(offered, 1) << "a paste is not cropped";
    EXPECT_EQ(beta->image().size(), QSize(24, 18));
    EXPECT_EQ(row->imageView()->image().size(), QSize(24, 18));
    WTKPictureTaker::setResponder({});
}

TEST_F(ProjectDetails, FollowsTheListSelection)
{
    platform::ArrayController list;
    list.setContent({QVariant::fromValue<QObject *>(alpha), QVariant::fromValue<QObject *>(beta)});
    controller->observeSelectionOf(&list);
    list.setSelectionIndexes({1});
    EXPECT_EQ(controller->owner(), beta);
    list.setSelectionIndexes({0, 1});
    EXPECT_EQ(controller->currentPage(), WABProjectDetailsViewController::Page::Multi);
}

TEST(ProjectDetailsMarks, FirstCategoryMarkedWhenTheProjectHasNone)
{
    const QStringList items = {QStringLiteral("0"), QStringLiteral("home"), QStringLiteral("work")};
    EXPECT_EQ(WABProjectDetailsViewController::categoryMarks(items, {}), (QList<bool>{true, false, false}));
    EXPECT_EQ(WABProjectDetailsViewController::categoryMarks(items, {QStringLiteral("work"), QStringLiteral("home")}),
              (QList<bool>{false, true, true}));
}

// The category pop-up lists the category store's project categories and
// follows them; the project's categories are ticked (the first item when it
// has none) and choosing one makes it the primary category.
TEST_F(ProjectDetails, CategoryPopUpFollowsTheCategoryStore)
{
    auto *popUp = qobject_cast<WTKDetailsPopUpButton *>(view("category"));
    ASSERT_TRUE(popUp);
    controller->selectionDidChange({alpha});
    EXPECT_TRUE(popUp->menu()->actions().isEmpty()) << "no category store: nothing listed";

    const auto category = [](const char *id, const char *name) {
        return QVariant(QVariantMap{{QStringLiteral("uniqueId"), QString::fromLatin1(id)},
                                    {QStringLiteral("name"), QString::fromLatin1(name)}});
    };
    platform::ArrayController categories;
    categories.setContent({category("0", "No Category"), category("home", "Home"), category("work", "Work")});
    controller->setCategoryController(&categories);
    const auto ticks = [&] {
        QList<bool> marks;
        for (QAction *item : popUp->menu()->actions())
            marks << item->isChecked();
        return marks;
    };
    ASSERT_EQ(popUp->menu()->actions().size(), 3);
    EXPECT_EQ(ticks(), (QList<bool>{true, false, false})) << "no category: the first item";

    Q_EMIT popUp->itemChosen(2);
    EXPECT_EQ(alpha->primaryCategoryId(), QStringLiteral("work"));
    EXPECT_EQ(ticks(), (QList<bool>{false, false, true}));
    EXPECT_EQ(popUp->indexOfSelectedItem(), 2);

    categories.addObject(category("urgent", "Urgent"));
    EXPECT_EQ(popUp->menu()->actions().size(), 4) << "the store's changes reach the pop-up";
    controller->selectionDidChange({beta});
    EXPECT_EQ(ticks(), (QList<bool>{true, false, false, false})) << "the next project's own categories";
    EXPECT_TRUE(beta->primaryCategoryId().isEmpty());

    // An id that is no project category stands for "No Category", beside
    // the project's real ones.
    beta->setCategoryIds({QStringLiteral("work"), QStringLiteral("of-contacts-only")});
    controller->menuNeedsUpdate();
    EXPECT_EQ(ticks(), (QList<bool>{true, false, true, false}));
}

// The title row's picture follows the project's image, also when it
// changes while shown.
TEST_F(ProjectDetails, TitlePictureShowsTheProjectImage)
{
    QImage red(32, 32, QImage::Format_ARGB32);
    red.fill(Qt::red);
    alpha->setImage(red);
    controller->selectionDidChange({alpha});
    auto *row = qobject_cast<WTKIdentityRowView *>(view("summary")->parentWidget());
    ASSERT_TRUE(row);
    EXPECT_FALSE(row->imageView()->image().isNull());
    EXPECT_EQ(row->imageView()->image().pixelColor(16, 16), QColor(Qt::red));
    controller->selectionDidChange({beta});
    EXPECT_TRUE(row->imageView()->image().isNull()) << "a project without a picture";
    QImage blue(32, 32, QImage::Format_ARGB32);
    blue.fill(Qt::blue);
    beta->setImage(blue);
    EXPECT_EQ(row->imageView()->image().pixelColor(16, 16), QColor(Qt::blue)) << "followed while shown";
    EXPECT_EQ(row->reflectImageView()->image().isNull(), false);
}

// Tab from the note comes back to the title; back-tab from the title
// reaches the note.
TEST_F(ProjectDetails, TabWrapsBetweenNoteAndTitle)
{
    controller->selectionDidChange({alpha});
    QWidget *pane = controller->projectView();
    pane->resize(320, 520);
    pane->show();
    pane->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(pane));
    const QList<QWidget *> chain = controller->projectDetailsView()->keyViewChain();
    ASSERT_GT(chain.size(), 2);
    EXPECT_EQ(chain.first(), view("summary"));
    EXPECT_EQ(chain.last(), view("note"));
    view("note")->setFocus();
    QTest::keyClick(view("note"), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), view("summary"));
    QTest::keyClick(view("summary"), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), view("note"));
    // Shift+Tab that arrives as Tab with Shift held goes back the same way.
    view("summary")->setFocus();
    QTest::keyClick(view("summary"), Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), view("note"));
    pane->hide();
}

// The title row's well shows the "DragProject" example while the project
// has no picture: centred in the small well, and gone under a picture.
TEST_F(ProjectDetails, TitleWellShowsTheDragProjectExampleWithoutAPicture)
{
    const QImage &example = WABBrowserArtwork::dragProjectImage();
    ASSERT_EQ(example.size(), QSize(32, 32));
    EXPECT_EQ(&example, &WABBrowserArtwork::dragProjectImage()) << "made once";
    EXPECT_EQ(example.pixelColor(0, 0).alpha(), 0);
    EXPECT_EQ(example.pixelColor(16, 16).alpha(), 255) << "the folder is opaque";

    controller->selectionDidChange({alpha});
    auto *row = qobject_cast<WTKIdentityRowView *>(view("summary")->parentWidget());
    ASSERT_TRUE(row);
    WTKIdentityImageView *well = row->imageView();
    EXPECT_EQ(well->exampleImage(), example);
    ASSERT_EQ(well->size(), QSize(56, 56));
    // The example lands at (12, 12): pixel for pixel over the well's white.
    auto drawnExampleMatches = [&](const QImage &drawn) {
        for (const QPoint p : {QPoint(16, 16), QPoint(10, 9), QPoint(20, 20), QPoint(2, 16)}) {
            const QColor expected = example.pixelColor(p);
            const QColor seen = drawn.pixelColor(p + QPoint(12, 12));
            if (expected.alpha() == 255 && seen.rgb() != expected.rgb())
                return false;
        }
        return true;
    };
    const QImage empty = well->grab().toImage();
    EXPECT_TRUE(drawnExampleMatches(empty));
    EXPECT_EQ(empty.pixelColor(28, 28).rgb(), example.pixelColor(16, 16).rgb());

    QImage picture(32, 32, QImage::Format_ARGB32);
    picture.fill(QColor(200, 40, 40));
    alpha->setImage(picture);
    const QImage shown = well->grab().toImage();
    EXPECT_FALSE(drawnExampleMatches(shown)) << "a picture hides the example";
    EXPECT_GT(shown.pixelColor(28, 28).red(), 150);

    alpha->setImage(QImage());
    EXPECT_TRUE(drawnExampleMatches(well->grab().toImage())) << "removing the picture brings it back";

    controller->quickEdit();
    QWidget *pane = controller->projectView();
    pane->resize(320, 520);
    saveGalleryImage(QStringLiteral("project-details-edit"), pane->grab().toImage());
    QImage large = row->grab().toImage();
    saveGalleryImage(QStringLiteral("project-details-identity"),
                     large.scaled(large.size() * 3, Qt::IgnoreAspectRatio, Qt::FastTransformation));
}

// The darkest grey level among the pixels of a picture (255 for none).
int darkestLevel(const QImage &image)
{
    int darkest = 255;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.alpha() > 200)
                darkest = qMin(darkest, qGray(c.rgb()));
        }
    return darkest;
}

// Without a link the URL row says "no url" in grey; a link shows as it is,
// and clearing it brings the grey words back, never the old link.
TEST_F(ProjectDetails, UrlRowShowsNoUrlWhileTheProjectHasNone)
{
    alpha->setUrl(QString());
    controller->selectionDidChange({alpha});
    controller->quickEdit();
    auto *url = qobject_cast<WTKRolloverValueButton *>(view("url"));
    ASSERT_NE(url, nullptr);
    platform::Binder *binder = platform::Binder::binding(url, "text");
    ASSERT_NE(binder, nullptr);
    auto rendered = [&] {
        QWidget *pane = controller->projectView();
        pane->resize(320, 520);
        pane->grab();
        return url->grab().toImage();
    };

    EXPECT_TRUE(binder->isShowingPlaceholder());
    EXPECT_TRUE(url->title().isEmpty()) << "the placeholder is no value of the project's";
    EXPECT_EQ(url->placeholderText(), QStringLiteral("no url"));
    EXPECT_TRUE(url->showsPlaceholder());
    const QImage placeholder = rendered();
    saveGalleryImage(QStringLiteral("project-details-url-none"), placeholder);
    const int grey = darkestLevel(placeholder);
    EXPECT_LT(grey, 200) << "the words are drawn";
    EXPECT_GT(grey, 90) << "in grey, not in the text colour";

    alpha->setUrl(QStringLiteral("https://example.org/launch"));
    EXPECT_EQ(url->title(), QStringLiteral("https://example.org/launch"));
    EXPECT_FALSE(url->showsPlaceholder());
    EXPECT_FALSE(binder->isShowingPlaceholder());
    const QImage link = rendered();
    saveGalleryImage(QStringLiteral("project-details-url"), link);
    EXPECT_LT(darkestLevel(link), 60) << "a link is drawn in the text colour";
    EXPECT_GE(url->width(), QFontMetrics(url->font()).horizontalAdvance(url->title()))
        << "the button is wide enough for the link";

    alpha->setUrl(QString());
    EXPECT_TRUE(url->title().isEmpty());
    EXPECT_TRUE(url->showsPlaceholder());
    EXPECT_GT(darkestLevel(rendered()), 90);
    EXPECT_TRUE(alpha->url().isEmpty()) << "showing the placeholder wrote nothing back";
}

TEST_F(ProjectDetails, AClickOnTheUrlRowOpensAWebOrMailAddressOnly)
{
    QList<QUrl> opened;
    controller->setUrlOpener([&opened](const QUrl &url) {
        opened << url;
        return true;
    });
    controller->selectionDidChange({alpha});
    auto *url = qobject_cast<WTKRolloverValueButton *>(view("url"));
    ASSERT_NE(url, nullptr);
    const struct
    {
        const char *address;
        bool opens;
    } cases[] = {{"https://example.org/launch", true}, {"mailto:ann@example.org", true}, {"", false},
                 {"file:///etc/passwd", false}, {"javascript:alert(1)", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.address);
        opened.clear();
        alpha->setUrl(QString::fromLatin1(c.address));
        url->click();
        EXPECT_EQ(opened.size(), c.opens ? 1 : 0);
        if (c.opens && !opened.isEmpty())
            EXPECT_EQ(opened.first().toString(), QString::fromLatin1(c.address));
    }
}

TEST_F(ProjectDetails, RenderedPane)
{
    alpha->setLocation(QStringLiteral("12 Harbour Street"));
    alpha->setDtend(QDateTime::currentDateTime().addDays(-5));
    alpha->setStatus(8);
    alpha->setNote(QStringLiteral("Launch before the fair."));
    QImage picture(64, 64, QImage::Format_ARGB32);
    picture.fill(QColor(40, 120, 200));
    alpha->setImage(picture);
    platform::ArrayController categories;
    categories.setContent({QVariantMap{{QStringLiteral("uniqueId"), QStringLiteral("0")},
                                       {QStringLiteral("name"), QStringLiteral("No Category")}},
                           QVariantMap{{QStringLiteral("uniqueId"), QStringLiteral("work")},
                                       {QStringLiteral("name"), QStringLiteral("Work")}}});
    controller->setCategoryController(&categories);
    alpha->setPrimaryCategoryId(QStringLiteral("work"));
    controller->selectionDidChange({alpha});
    QWidget *pane = controller->projectView();
    pane->resize(320, 520);
    const QImage drawn = pane->grab().toImage();
    EXPECT_EQ(controller->titledPane()->geometry(), QRect(0, 0, 320, 495));
    saveGalleryImage(QStringLiteral("project-details"), drawn);
    auto *category = qobject_cast<WTKDetailsPopUpButton *>(view("category"));
    EXPECT_EQ(category->indexOfSelectedItem(), 1) << "the primary category is shown";
    // The overdue banner: its blue gradient near the top of the rows.
    QWidget *banner = controller->projectDetailsView()->overDueRow();
    ASSERT_FALSE(banner->isHidden());
    const QImage bannerImage = banner->grab().toImage();
    const QColor middle = bannerImage.pixelColor(3, bannerImage.height() / 2);
    EXPECT_GT(middle.blue(), middle.red() + 40);
    EXPECT_EQ(controller->projectDetailsView()->overDueRow()->text(), QStringLiteral("Project overdue since 5 days"));
    // Its text is a heads-up label in the rows' bold font at 12 points:
    // white over a near-black copy a point lower.
    const QFont bannerFont = controller->projectDetailsView()->overDueRow()->textField()->font();
    EXPECT_EQ(bannerFont.family(), WTKDetailRows::boldDetailsFontWithSize(12).family());
    EXPECT_TRUE(bannerFont.bold());
    int white = 0, nearBlack = 0;
    for (int y = 0; y < bannerImage.height(); ++y)
        for (int x = 0; x < bannerImage.width(); ++x) {
            const int gray = qGray(bannerImage.pixel(x, y));
            white += gray > 235 ? 1 : 0;
            nearBlack += gray < 40 ? 1 : 0;
        }
    EXPECT_GT(white, 20);
    EXPECT_GT(nearBlack, 20) << "the text's dark copy";

    WABProjectDetailsViewController empty;
    empty.projectView()->resize(280, 128);
    const QImage none = empty.projectView()->grab().toImage();
    saveGalleryImage(QStringLiteral("project-details-none"), none);
}

} // namespace
