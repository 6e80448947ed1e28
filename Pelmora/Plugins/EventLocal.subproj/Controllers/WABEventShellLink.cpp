#include "WABEventShellLink.h"

#include "WABCalendarModuleController.h"
#include "WABServices.h"

#include "platform/foundation/ClassRegistry.h"


namespace WABEventShellLink {

bool eventsModuleShown()
{
    int module = -1;
    WABServices::send(QStringLiteral("WABController"), "selectedModuleTag", Q_RETURN_ARG(int, module));
    return module == 2 || !platform::ClassRegistry::sharedInstance(QStringLiteral("WABController"));
}

QVariantMap moduleEventTemplates()
{
    QVariantMap templates;
    WABServices::send(QStringLiteral("WABEventController"), "templateEventDictionary",
                      Q_RETURN_ARG(QVariantMap, templates));
    return templates;
}

void resetSearch()
{
    WABServices::send(QStringLiteral("WABController"), "resetSearch");
}

void showSearch(const QObject *pane, const QString &search)
{
    WABCalendarModuleController::showSearchOfPane(QStringLiteral("WABEventController"), pane, search);
}

} // namespace WABEventShellLink
