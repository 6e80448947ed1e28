#include "WABLocalDocumentDelegate.h"

#include "WABCategoryController.h"

QObject *WABLocalDocumentDelegate::categoryController() const
{
    return WABCategoryController::sharedInstance();
}
