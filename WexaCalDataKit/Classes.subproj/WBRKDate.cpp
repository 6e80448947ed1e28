#include "WBRKDate.h"

#include "WBRKConsistency.h"


using namespace platform;

WBRKDate::WBRKDate(QObject *parent) : WBRKSelfCheckingRecord<WBRKOwnedRecord>(parent) {}


bool WBRKDate::validateConsistency(ObjectStoreError *error, int fixInconsistency)
{
    Q_UNUSED(error);
    if (todo() || event() || isDeleted())
        return true;
    const QString method = QStringLiteral("-[WBRKDate validateConsistency:fixInconsistency:]");
    const QString record = date().toString(Qt::ISODate);
    WBRKConsistency::removeBrokenRecord(
        this, WBRKConsistency::timingForFixMode(fixInconsistency, WBRKConsistency::isContextSaving(this)),
        QStringLiteral("%1 An Ex Date:%2 has no event or todo, it will be deleted immediately!").arg(method, record),
        QStringLiteral("%1 An Ex Date:%2 has no event or todo, it will be deleted after delay: 0.0 !").arg(method, record));
    return true;
}
