// The projects module's print commands: the list prints its selection (or
// everything listed), a project's card prints its project on a sheet.

#include "ProjectsModuleTabFixture.h"

#include "WABCardsProjectPrintController.h"
#include "WABPrintTemplateStore.h"
#include "WABProjectKeyNoteController.h"
#include "WABProjectPrintController.h"
#include "WABRecordPrintLauncher.h"
#include "WTKPopUpButton.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/ui/ResponderChain.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QWindow>

namespace {

// Stands in for the print launcher: keeps what it was asked to print.
class RecordingLauncher : public QObject
{
    Q_OBJECT
public:
    QList<QObjectList> printed;
    Q_INVOKABLE QObject *printRecords(const QObjectList &records, QWidget *)
    {
        printed << records;
        return nullptr;
    }
};

class ProjectsModulePrint : public ProjectsModuleTabFixture
{
protected:
    void TearDown() override
    {
        WABRecordPrintLauncher::registerLaunchers();
        ProjectsModuleTabFixture::TearDown();
    }
};

} // namespace

TEST_F(ProjectsModulePrint, TheListPrintsItsSelectionOrEverythingListed)
{
    openModel();
    WABProject *house = newProject(QStringLiteral("House"));
    WABProject *garden = newProject(QStringLiteral("Garden"));
    newProject(QStringLiteral("Old shed"), 1); // archived: not listed
    ASSERT_TRUE(model->saveDataSource());
    start();
    ASSERT_EQ(list->arrangedObjects().size(), 2);

    RecordingLauncher launcher;
    platform::ClassRegistry::registerClass(QStringLiteral("WABProjectPrintController"), [&] { return &launcher; });
    list->setSelectedObjects({QVariant::fromValue<QObject *>(garden)});
    list->print(nullptr);
    list->setSelectedObjects({});
    list->print(nullptr);
    ASSERT_EQ(launcher.printed.size(), 2);
    EXPECT_EQ(launcher.printed[0], QObjectList{garden});
    EXPECT_EQ(QSet<QObject *>(launcher.printed[1].begin(), launcher.printed[1].end()),
              (QSet<QObject *>{house, garden}));

    // The menu's Print needs a selection.
    QAction item;
    platform::ResponderChain::bindAction(&item, "print:");
    EXPECT_FALSE(list->validateMenuItem(&item));
    list->setSelectedObjects({QVariant::fromValue<QObject *>(house)});
    EXPECT_TRUE(list->validateMenuItem(&item));

    // Through the program's launcher the list opens a free-standing window.
    WABRecordPrintLauncher::registerLaunchers();
    WABProjectPrintModel::resetSharedInstance();
    QPointer<QObject> made = WABRecordPrintLauncher::print(QStringLiteral("WABProjectPrintController"),
                                                           {house, garden});
    auto *window = qobject_cast<WABProjectPrintController *>(made.data());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->cardsController()->projects().size(), 2);
    EXPECT_EQ(window->window()->windowModality(), Qt::NonModal);
    window->window()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(made.isNull());
}

TEST_F(ProjectsModulePrint, ACardPrintsItsProjectAsASheetOnTheCard)
{
    openModel();
    WABProject *house = newProject(QStringLiteral("House"));
    ASSERT_TRUE(model->saveDataSource());
    WABProjectPrintModel::resetSharedInstance();
    WABRecordPrintLauncher::registerLaunchers();

    // The card prints from its actions pull-down; its bottom bar has no
    // button of its own for it.
    const auto printItem = [](WABProjectKeyNoteController &card) -> QAction * {
        card.validateActions();
        for (QAction *item : card.actionButton()->menu()->actions())
            if (item->text() == QStringLiteral("Print..."))
                return item;
        return nullptr;
    };
    WABProjectKeyNoteController card(model.get(), house, house->uniqueId());
    card.projectWindow()->show();
    ASSERT_TRUE(printItem(card));
    EXPECT_TRUE(printItem(card)->isEnabled());
    for (const QPushButton *button : card.projectWindow()->findChildren<QPushButton *>())
        EXPECT_NE(button->text(), QStringLiteral("Print..."));
    QPointer<QObject> made = card.print();
    auto *window = qobject_cast<WABProjectPrintController *>(made.data());
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->cardsController()->projects().size(), 1);
    EXPECT_EQ(window->cardsController()->projects().first().summary, QStringLiteral("House"));
    EXPECT_EQ(window->window()->windowModality(), Qt::WindowModal);
    EXPECT_EQ(window->window()->windowHandle()->transientParent(), card.projectWindow()->windowHandle());
    window->window()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // The card of a project still to be made has nothing to print.
    WABProjectKeyNoteController newCard(model.get(), nullptr, QStringLiteral("new-project"));
    ASSERT_TRUE(printItem(newCard));
    EXPECT_FALSE(printItem(newCard)->isEnabled());
    EXPECT_EQ(newCard.print(), nullptr);
}

#include "ProjectsModulePrintTest.moc"
