#include "WABProjectStatusArrayController.h"

#include "WABProjectLabels.h"

WABProjectStatusArrayController *WABProjectStatusArrayController::withStatusEntries(QObject *parent)
{
    auto *controller = new WABProjectStatusArrayController(parent);
    controller->setContent(statusEntries());
    return controller;
}

QVariantList WABProjectStatusArrayController::statusEntries()
{
    QVariantList entries;
    for (int code : {0, 1, 2, 16, 4, 8, 32})
        entries.append(QVariantMap{{QStringLiteral("value"), code},
                                   {QStringLiteral("displayValue"), WABHumanReadableProjectStatus(code)}});
    return entries;
}
