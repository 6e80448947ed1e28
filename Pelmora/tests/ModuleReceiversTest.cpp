// The appearance preferences reach the modules by class name and operation
// name (WABAppearanceApplier); an operation a module does not answer is
// skipped without a word. Each receiver must answer what it is sent, with
// the argument it is sent.

#include "WABAddressBookController.h"
#include "WABComCenterController.h"
#include "WABComCenterForContactController.h"
#include "WABComCenterResult.h"
#include "WABEventForContactController.h"
#include "WABEventLocalModel.h"
#include "WABEventLocalController.h"
#include "WABProjectLocalController.h"
#include "WABTaskForContactController.h"
#include "WABTaskLocalController.h"

#include <QMetaObject>

#include <gtest/gtest.h>

TEST(AppearanceReceivers, EachModuleAnswersTheOperationsItIsSent)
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
