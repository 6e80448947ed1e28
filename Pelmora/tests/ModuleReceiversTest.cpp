// The shell reaches the modules by class name and operation name (the
// appearance preferences through WABAppearanceApplier, source selection from
// the menus and the module switcher); an operation a module does not answer
// is skipped without a word. Each receiver must answer what it is sent, with
// the argument it is sent.

#include "WABAddressBookController.h"
#include "WABAboutController.h"
#include "WABAddressBookGroupController.h"
#include "WABAddressBookMailTemplates.h"
#include "WABAppearanceController.h"
#include "WABAssistantController.h"
#include "WABCalendarController.h"
#include "WABCategoryController.h"
#include "WABCategoryPanelController.h"
#include "WABComCenterWindowController.h"
#include "WABContactController.h"
#include "WABContactLocalWindowController.h"
#include "WABController.h"
#include "WABDBBackupController.h"
#include "WABEventController.h"
#include "WABEventLocalFilterController.h"
#include "WBRKCalendarElement.h"
#include "WABEventLocalWindowController.h"
#include "WABImportDialogController.h"
#include "WABMenuController.h"
#include "WABMergeKeysPanel.h"
#include "WABMetadataCheckerController.h"
#include "WABNoMeCardController.h"
#include "WABProjectController.h"
#include "WABProjectLocalWindowController.h"
#include "WABTaskController.h"
#include "WABTaskImportController.h"
#include "WABTaskLocalFilterController.h"
#include "WABTaskLocalWindowController.h"
#include "WABComCenterController.h"
#include "WABComCenterForContactController.h"
#include "WABComCenterResult.h"
#include "WABComPluginController.h"
#include "WABContactPluginController.h"
#include "WABEventForContactController.h"
#include "WABEventLocalModel.h"
#include "WABEventLocalController.h"
#include "WABEventPluginController.h"
#include "WABProjectLocalController.h"
#include "WABProjectLocalModel.h"
#include "WABProjectPluginController.h"
#include "WABTaskForContactController.h"
#include "WABTaskLocalController.h"
#include "WABTaskLocalModel.h"
#include "WABTaskPluginController.h"

#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMetaMethod>
#include <QMetaObject>

#include <gtest/gtest.h>

TEST(ModuleReceivers, EachModuleAnswersTheAppearanceOperations)
{
    const QStringList lists{QStringLiteral("setColorForTableView(QColor)"),
                            QStringLiteral("setRowSizeForTableView(QString)")};
    const QStringList panes{QStringLiteral("setColorForDetailView(QColor)"), QStringLiteral("updateDetailsViewWidth()")};
    struct Case {
        const QMetaObject *receiver;
        QStringList operations;
    };
    const Case cases[] = {
        {&WABAddressBookController::staticMetaObject,
         lists + panes + QStringList{QStringLiteral("reloadCoverFlowView()"), QStringLiteral("com4ContactController()")}},
        {&WABTaskLocalController::staticMetaObject, lists + panes},
        {&WABEventLocalController::staticMetaObject, lists + panes + QStringList{QStringLiteral("setColorForToday(QColor)")}},
        {&WABTaskForContactController::staticMetaObject, lists},
        {&WABEventForContactController::staticMetaObject, lists},
        {&WABProjectLocalController::staticMetaObject,
         panes + QStringList{QStringLiteral("setRowSizeForTableView(QString)")}},
        {&WABComCenterController::staticMetaObject,
         panes + QStringList{QStringLiteral("setRowSizeForTableView(QString)"), QStringLiteral("resultController()"),
                             QStringLiteral("smartFilterController()")}},
        {&WABComCenterResult::staticMetaObject, lists},
        {&WABComCenterForContactController::staticMetaObject, lists},
    };
    for (const Case &c : cases) {
        for (const QString &operation : c.operations) {
            const QByteArray signature = QMetaObject::normalizedSignature(operation.toLatin1().constData());
            EXPECT_GE(c.receiver->indexOfMethod(signature.constData()), 0)
                << c.receiver->className() << " " << signature.constData();
        }
    }
}

// "Show My Card" and a drag resting on a module's button select a source: the
// node is asked of the module's model and sent to its source outline. The
// communication center, becoming active, is sent its outline's node; a
// contact card sends its contact to the events model for a birthday event.
TEST(ModuleReceivers, SourceOutlinesTakeTheNodesTheirModelsGive)
{
    struct Case {
        const QMetaObject *receiver;
        const char *operation;
        bool returnsNode;
    };
    const Case cases[] = {
        {&WABAddressBookController::staticMetaObject, "pluginNode()", true},
        {&WABAddressBookController::staticMetaObject, "selectMyCard()", false},
        {&WABTaskLocalModel::staticMetaObject, "pluginTaskNode()", true},
        {&WABEventLocalModel::staticMetaObject, "pluginEventNode()", true},
        {&WABProjectLocalModel::staticMetaObject, "pluginProjectNode()", true},
        {&WABContactPluginController::staticMetaObject, "selectPluginNode(WFKNodePtr)", false},
        {&WABTaskPluginController::staticMetaObject, "selectPluginNode(WFKNodePtr)", false},
        {&WABEventPluginController::staticMetaObject, "selectPluginNode(WFKNodePtr)", false},
        {&WABProjectPluginController::staticMetaObject, "selectPluginNode(WFKNodePtr)", false},
        {&WABComPluginController::staticMetaObject, "selectedNode()", true},
        {&WABComCenterController::staticMetaObject, "updateSearchFieldForPluginNode(WFKNodePtr)", false},
        // The contact card's birthday item.
        {&WABEventLocalModel::staticMetaObject, "addBirthdayForContactPerson(WCKPersonPtr)", false},
    };
    for (const Case &c : cases) {
        const int index = c.receiver->indexOfMethod(QMetaObject::normalizedSignature(c.operation).constData());
        ASSERT_GE(index, 0) << c.receiver->className() << " " << c.operation;
        if (c.returnsNode)
            EXPECT_EQ(c.receiver->method(index).returnMetaType(), QMetaType::fromType<WFKNodePtr>())
                << c.receiver->className() << " " << c.operation;
    }
}

// Every call the shell makes by class name and operation name (the main
// menu, the module switcher, the main window's commands and start-up, the
// files and links the program is asked to open): the class registered under
// that name, or the object a module answers for it, must answer the
// operation with the arguments sent, and with the type asked for when an
// answer is read. A call that does not match does nothing without a word.
TEST(ModuleReceivers, ShellCallsByNameReachTheirReceivers)
{
    struct Case {
        const QMetaObject *receiver;
        const char *operation;
        QMetaType answer; // the type the caller reads (none: the answer is not read)
    };
    const QMetaType none;
    const QMetaType object = QMetaType::fromType<QObject *>();
    const QMetaType widget = QMetaType::fromType<QWidget *>();
    const Case cases[] = {
        // The application controller, its window and its start-up.
        {&WABController::staticMetaObject, "mainWindow()", QMetaType::fromType<QMainWindow *>()},
        {&WABController::staticMetaObject, "searchTextField()", QMetaType::fromType<QLineEdit *>()},
        {&WABController::staticMetaObject, "startWindowPreferences()", none},
        {&WABController::staticMetaObject, "openPrefWithSharingClient()", none},
        {&WABAppearanceController::staticMetaObject, "applyAppearance()", none},
        {&WABMetadataCheckerController::staticMetaObject, "rebuildMetadataFiles()", none},
        {&WABCalendarController::staticMetaObject, "listenInvitationEmailsNotification()", none},
        {&WABNoMeCardController::staticMetaObject, "askIfNeeded()", none},
        {&WABAboutController::staticMetaObject, "displayAboutWindow()", none},
        {&WABAssistantController::staticMetaObject, "setAllowPrematureQuit(bool)", none},
        {&WABAssistantController::staticMetaObject, "showAssistantWindow()", none},
        {&WABAssistantController::staticMetaObject, "isAssistantWindowShown()", QMetaType::fromType<bool>()},
        // The modules: their views, their turn in front, their sources.
        {&WABContactController::staticMetaObject, "contactMainView()", widget},
        {&WABTaskController::staticMetaObject, "taskMainView()", widget},
        {&WABEventController::staticMetaObject, "eventMainView()", widget},
        {&WABComCenterController::staticMetaObject, "comMainView()", widget},
        {&WABProjectController::staticMetaObject, "projectMainView()", widget},
        {&WABContactController::staticMetaObject, "activeSubController()", object},
        {&WABTaskController::staticMetaObject, "activeSubController()", object},
        {&WABEventController::staticMetaObject, "activeSubController()", object},
        {&WABComCenterController::staticMetaObject, "activeSubController()", object},
        {&WABProjectController::staticMetaObject, "activeSubController()", object},
        {&WABContactController::staticMetaObject, "updateContactMainViewForPluginNode(QObject*)", none},
        {&WABContactController::staticMetaObject, "searchActivated(QObject*)", none},
        {&WABContactController::staticMetaObject, "lockSplitViews()", none},
        {&WABContactController::staticMetaObject, "unlockSplitViews()", none},
        {&WABTaskLocalController::staticMetaObject, "lockSplitViews()", none},
        {&WABTaskLocalController::staticMetaObject, "unlockSplitViews()", none},
        {&WABEventLocalController::staticMetaObject, "lockSplitViews()", none},
        {&WABEventLocalController::staticMetaObject, "unlockSplitViews()", none},
        {&WABAddressBookController::staticMetaObject, "startTabViews()", none},
        {&WABTaskLocalController::staticMetaObject, "startTabViews()", none},
        {&WABEventLocalController::staticMetaObject, "startTabViews()", none},
        // The main menu's File and Edit commands.
        {&WABContactController::staticMetaObject, "addContact(QObject*)", none},
        {&WABContactController::staticMetaObject, "addGroup(QObject*)", none},
        {&WABContactController::staticMetaObject, "exportGroup(QObject*)", none},
        {&WABContactController::staticMetaObject, "export_(QObject*)", none},
        {&WABContactController::staticMetaObject, "exportAll(QObject*)", none},
        {&WABAddressBookController::staticMetaObject, "groupController()", object},
        {&WABAddressBookController::staticMetaObject, "editManyContact(QObject*)", none},
        {&WABAddressBookGroupController::staticMetaObject, "addEnterpriseGroup(QObject*)", none},
        {&WABAddressBookGroupController::staticMetaObject, "addSmartGroup(QObject*)", none},
        {&WABAddressBookGroupController::staticMetaObject, "editGroup(QObject*)", none},
        {&WABAddressBookGroupController::staticMetaObject, "removeGroup(QWidget*)", none},
        {&WABTaskLocalController::staticMetaObject, "addTaskButtonActivated(QObject*)", none},
        {&WABEventLocalController::staticMetaObject, "addEventButtonActivated(QObject*)", none},
        {&WABTaskForContactController::staticMetaObject, "addTask(QObject*)", none},
        {&WABEventForContactController::staticMetaObject, "addEvent(QObject*)", none},
        {&WABProjectLocalController::staticMetaObject, "addProjectButtonActivated(QObject*)", none},
        {&WABTaskLocalController::staticMetaObject, "filterController()", object},
        {&WABEventLocalController::staticMetaObject, "filterController()", object},
        {&WABTaskLocalFilterController::staticMetaObject, "newTaskSmartFilterActivated(QObject*)", none},
        {&WABEventLocalFilterController::staticMetaObject, "newEventSmartFilterActivated(QObject*)", none},
        {&WABComPluginController::staticMetaObject, "newComSmartFilterActivated(QObject*)", none},
        {&WABProjectLocalController::staticMetaObject, "newProjectSmartFilterActivated(QObject*)", none},
        {&WABAddressBookMailTemplates::staticMetaObject, "registerDocument(QObject*)", none},
        {&WABAddressBookMailTemplates::staticMetaObject, "createNewEmailing()", none},
        {&WABAddressBookMailTemplates::staticMetaObject, "newTemplateActivated(QObject*)", none},
        {&WABAddressBookMailTemplates::staticMetaObject, "showTemplateManagerWindow()", none},
        {&WABAddressBookMailTemplates::staticMetaObject, "menuNeedsUpdate(QMenu*)", none},
        {&WABImportDialogController::staticMetaObject, "showDialogPanel()", none},
        {&WABTaskImportController::staticMetaObject, "import(QObject*)", none},
        {&WABDBBackupController::staticMetaObject, "backupDB()", none},
        {&WABDBBackupController::staticMetaObject, "restoreDB()", none},
        // The View and Window menus.
        {&WABAddressBookController::staticMetaObject, "switchShowAsMode()", none},
        {&WABEventLocalController::staticMetaObject, "switchShowAsMode()", none},
        {&WABCategoryPanelController::staticMetaObject, "showCategoryInspector(bool)", none},
        {&WABMergeKeysPanel::staticMetaObject, "showPanel()", none},
        {&WABMenuController::staticMetaObject, "showDataPickerMenuItemActivated(QObject*)", none},
        {&WABMenuController::staticMetaObject, "showCategoryInspectorMenuItemActivated(QObject*)", none},
        {&WABCategoryController::staticMetaObject, "createNewCategory(QObject*)", none},
        {&WABCategoryController::staticMetaObject, "categoryObjectsContainingType(int,bool)",
         QMetaType::fromType<QList<QObject *>>()},
        // Periods and navigation, to the module in front.
        {&WABTaskController::staticMetaObject, "allTasksActivated()", none},
        {&WABTaskController::staticMetaObject, "monthTasksActivated()", none},
        {&WABTaskController::staticMetaObject, "weekTasksActivated()", none},
        {&WABTaskController::staticMetaObject, "dayTasksActivated()", none},
        {&WABEventController::staticMetaObject, "allEventsActivated()", none},
        {&WABEventController::staticMetaObject, "monthEventsActivated()", none},
        {&WABEventController::staticMetaObject, "weekEventsActivated()", none},
        {&WABEventController::staticMetaObject, "dayEventsActivated()", none},
        {&WABComCenterController::staticMetaObject, "calendarPeriodModeDidChange(QString)", none},
        {&WABComCenterController::staticMetaObject, "addChatCom(QObject*)", none},
        {&WABComCenterForContactController::staticMetaObject, "addChatRecord(QObject*)", none},
        {&WABComCenterController::staticMetaObject, "addFaxCom(QObject*)", none},
        {&WABComCenterForContactController::staticMetaObject, "addFaxRecord(QObject*)", none},
        {&WABComCenterController::staticMetaObject, "addMailingCom(QObject*)", none},
        {&WABComCenterForContactController::staticMetaObject, "addMailingRecord(QObject*)", none},
        {&WABComCenterController::staticMetaObject, "addCallCom(QObject*)", none},
        {&WABComCenterForContactController::staticMetaObject, "addCallRecord(QObject*)", none},
        {&WABComCenterController::staticMetaObject, "addSmsCom(QObject*)", none},
        {&WABComCenterForContactController::staticMetaObject, "addSmsRecord(QObject*)", none},
        {&WABEventController::staticMetaObject, "todayActivated(QObject*)", none},
        {&WABEventController::staticMetaObject, "nextMonth(QObject*)", none},
        {&WABEventController::staticMetaObject, "previousMonth(QObject*)", none},
        {&WABEventController::staticMetaObject, "nextYear(QObject*)", none},
        {&WABEventController::staticMetaObject, "previousYear(QObject*)", none},
        {&WABTaskController::staticMetaObject, "reloadTaskView()", none},
        {&WABEventController::staticMetaObject, "reloadEventView()", none},
        {&WABProjectController::staticMetaObject, "reloadProjectView()", none},
        // Files and links the program is asked to open.
        {&WABAddressBookController::staticMetaObject, "_importContactsWithFilenames(QStringList)", none},
        {&WABCalendarController::staticMetaObject, "checkCalendarWithFilenames(QStringList)", none},
        {&WABCalendarController::staticMetaObject, "startSubscriptionToURL(QString)", none},
        {&WABTaskImportController::staticMetaObject, "importEventsAndTasksWithFilenames(QStringList)", none},
        {&WABDBBackupController::staticMetaObject, "restoreDBFromFile(QString)", none},
        {&WABAddressBookMailTemplates::staticMetaObject, "addTemplateWithFilename(QString)", none},
        {&WABTaskLocalModel::staticMetaObject, "todoManager()", object},
        {&WABEventLocalModel::staticMetaObject, "eventManager()", object},
        {&WABTaskLocalWindowController::staticMetaObject, "openInSeparateWindowWithTask(QObject*)", none},
        {&WABEventLocalWindowController::staticMetaObject, "openInSeparateWindowWithEvent(QObject*)", none},
        {&WABComCenterWindowController::staticMetaObject, "openInSeparateWindow(QList<QObject*>)", none},
        {&WABContactLocalWindowController::staticMetaObject, "openInSeparateWindowWithContactId(QString)", none},
        {&WABContactLocalWindowController::staticMetaObject, "editInSeparateWindowWithContactId(QString)", none},
        {&WABTaskLocalWindowController::staticMetaObject, "openInSeparateWindowWithTaskId(QString)", none},
        {&WABTaskLocalWindowController::staticMetaObject, "editInSeparateWindowWithTaskId(QString)", none},
        {&WABEventLocalWindowController::staticMetaObject, "openInSeparateWindowWithEventId(QString)", none},
        {&WABEventLocalWindowController::staticMetaObject, "editInSeparateWindowWithEventId(QString)", none},
        {&WABProjectLocalWindowController::staticMetaObject, "openInSeparateWindowWithProjectId(QString)", none},
        {&WABProjectLocalWindowController::staticMetaObject, "editInSeparateWindowWithProjectId(QString)", none},
    };
    for (const Case &c : cases) {
        const int index = c.receiver->indexOfMethod(QMetaObject::normalizedSignature(c.operation).constData());
        EXPECT_GE(index, 0) << c.receiver->className() << " " << c.operation;
        // Compared by name: a pointer to a class only declared in the
        // receiver's header has no complete meta-type there.
        if (index >= 0 && c.answer.isValid()) {
            const char *declared = c.receiver->method(index).typeName();
            EXPECT_TRUE(QMetaType::fromName(declared) == c.answer || qstrcmp(declared, c.answer.name()) == 0)
                << c.receiver->className() << " " << c.operation << " answers " << declared;
        }
    }
}
