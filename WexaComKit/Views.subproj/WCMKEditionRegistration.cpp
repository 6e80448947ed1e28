// The communication editors are made by name: the card window asks for the
// record editor, each kind manager for its kind's panel.
#include "WCMKCallEditionController.h"
#include "WCMKChatEditionController.h"
#include "WCMKDocumentEditionController.h"
#include "WCMKEditionControllers.h"
#include "WCMKEditionRegistration.h"
#include "WCMKFaxEditionController.h"
#include "WCMKRecordEditionController.h"
#include "WCMKSmsEditionController.h"

#include <QtGlobal>

namespace {

template<class T>
void registerEditor(const char *name)
{
    WCMKEditionControllers::registerFactory(QString::fromLatin1(name), [] { return static_cast<QObject *>(new T); });
}

} // namespace

void wcmkRegisterEditionControllers()
{
    registerEditor<WCMKRecordEditionController>("WCMKRecordEditionController");
    registerEditor<WCMKCallEditionController>("WCMKCallEditionController");
    registerEditor<WCMKChatEditionController>("WCMKChatEditionController");
    registerEditor<WCMKDocumentEditionController>("WCMKDocumentEditionController");
    registerEditor<WCMKFaxEditionController>("WCMKFaxEditionController");
    registerEditor<WCMKSmsEditionController>("WCMKSmsEditionController");
}

Q_CONSTRUCTOR_FUNCTION(wcmkRegisterEditionControllers)
