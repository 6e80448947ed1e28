#include "WABLocalDocumentDelegate.h"

#include "WABCalendarRecordStepSelector.h"
#include "WABCategoryController.h"
#include "WABProjectLocalModel.h"

#include "platform/foundation/ClassRegistry.h"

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
