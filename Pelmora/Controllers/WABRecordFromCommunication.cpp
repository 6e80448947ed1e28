#include "WABRecordFromCommunication.h"

#include "platform/foundation/ClassRegistry.h"

void WABRecordFromCommunication::linkToRecords(const QVariantList &records, QObject *made)
{
    QObject *links = platform::ClassRegistry::sharedInstance(QStringLiteral("WABLinkManager"));
    if (!links || records.isEmpty())
        return;
    bool linked = false;
    QMetaObject::invokeMethod(links, "linkObjects", Qt::DirectConnection, Q_RETURN_ARG(bool, linked),
                              Q_ARG(QVariantList, records), Q_ARG(QObject *, made));
}
