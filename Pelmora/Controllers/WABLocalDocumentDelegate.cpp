#include "WABLocalDocumentDelegate.h"

#include "WABCalendarRecordStepSelector.h"
#include "WABCategoryController.h"
#include "WABCategoryPanelController.h"
#include "WABProjectLocalModel.h"
#include "WABServices.h"

#include "platform/foundation/ClassRegistry.h"

#include <QApplication>
#include <QMainWindow>

QObject *WABLocalDocumentDelegate::categoryController() const
{
    return WABCategoryController::sharedInstance();
}

std::unique_ptr<WCLKProjectStepSelector> WABLocalDocumentDelegate::createProjectStepSelector(QObject *record)
{
    auto *model = qobject_cast<WABProjectLocalModel *>(
        platform::ClassRegistry::sharedInstance(QStringLiteral("WABProjectLocalModel")));
    if (!model || !model->isOpen())
        return nullptr;
    return std::make_unique<WABCalendarRecordStepSelector>(model, record);
}

void WABLocalDocumentDelegate::reloadCategoryPanel()
{
    WABCategoryPanelController *panel = WABCategoryPanelController::sharedInstance();
    QWidget *key = QApplication::activeWindow();
    if (!panel || !key)
        return;
    QMainWindow *main = nullptr;
    WABServices::send(QStringLiteral("WABController"), "mainWindow", Q_RETURN_ARG(QMainWindow *, main));
    QObject *responder = key;
    if (key == main)
        responder = QApplication::focusWidget();
    panel->reloadWithSelectedObjectsFromResponder(responder);
}
