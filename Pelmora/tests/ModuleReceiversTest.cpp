// The shell reaches the modules by class name and operation name (the
// appearance preferences through WABAppearanceApplier, source selection from
// the menus and the module switcher); an operation a module does not answer
// is skipped without a word. Each receiver must answer what it is sent, with
// the argument it is sent.

#include "WABAddressBookController.h"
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
