#include "KQSlave.h"

QString KQSlave::kqDevice_type() const { return valueForKey(QStringLiteral("kqDevice_type")).toString(); }
void KQSlave::setKqDevice_type(const QString &type) { setValueForKey(type, QStringLiteral("kqDevice_type")); }
QString KQSlave::kqDevice_uid() const { return valueForKey(QStringLiteral("kqDevice_uid")).toString(); }
void KQSlave::setKqDevice_uid(const QString &uid) { setValueForKey(uid, QStringLiteral("kqDevice_uid")); }
