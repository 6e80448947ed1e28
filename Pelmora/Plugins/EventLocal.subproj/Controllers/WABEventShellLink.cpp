#include "WABEventShellLink.h"

#include "WABServices.h"

#include "platform/foundation/ClassRegistry.h"

#include <QLineEdit>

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
    // Only while the events module shows this pane: the field is theirs.
    QObject *shell = WABServices::find(QStringLiteral("WABController"));
    QObject *module = nullptr;
    QObject *shown = nullptr;
    WABServices::send(shell, "activeMainController", Q_RETURN_ARG(QObject *, module));
    if (!module || module != WABServices::find(QStringLiteral("WABEventController")))
        return;
    WABServices::send(module, "activeSubController", Q_RETURN_ARG(QObject *, shown));
    QLineEdit *field = nullptr;
    WABServices::send(shell, "searchTextField", Q_RETURN_ARG(QLineEdit *, field));
    if (shown == pane && field && field->text() != search)
        field->setText(search);
}

} // namespace WABEventShellLink
