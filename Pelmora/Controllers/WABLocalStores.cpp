#include "WABLocalStores.h"

#include "WABEventLocalModel.h"
#include "WABProjectLocalModel.h"
#include "WABServices.h"
#include "WABTaskLocalModel.h"

namespace WABLocalStores {

namespace {

template <class Model>
Model *model(const char *className)
{
    return qobject_cast<Model *>(WABServices::find(QString::fromLatin1(className)));
}

} // namespace

WBRKEventManager *events()
{
    auto *owner = model<WABEventLocalModel>("WABEventLocalModel");
    return owner ? owner->eventManager() : nullptr;
}

WBRKTodoManager *tasks()
{
    auto *owner = model<WABTaskLocalModel>("WABTaskLocalModel");
    return owner ? owner->todoManager() : nullptr;
}

WABProjectLocalManager *projects()
{
    auto *owner = model<WABProjectLocalModel>("WABProjectLocalModel");
    return owner ? owner->projectManager() : nullptr;
}

} // namespace WABLocalStores
