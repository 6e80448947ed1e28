#include "WBRKSubscribeInfo.h"

WBRKSubscribeInfo::WBRKSubscribeInfo(QObject *parent) : ManagedObject(parent) {}

QString WBRKSubscribeInfo::summary() const { return primitiveValueForKey(QStringLiteral("summary")).toString(); }
void WBRKSubscribeInfo::setSummary(const QString &summary) { setValueForKey(summary, QStringLiteral("summary")); }
QString WBRKSubscribeInfo::url() const { return primitiveValueForKey(QStringLiteral("url")).toString(); }
void WBRKSubscribeInfo::setUrl(const QString &url) { setValueForKey(url, QStringLiteral("url")); }
QString WBRKSubscribeInfo::note() const { return primitiveValueForKey(QStringLiteral("note")).toString(); }
void WBRKSubscribeInfo::setNote(const QString &note) { setValueForKey(note, QStringLiteral("note")); }
QDateTime WBRKSubscribeInfo::lastUpdate() const { return primitiveValueForKey(QStringLiteral("lastUpdate")).toDateTime(); }
void WBRKSubscribeInfo::setLastUpdate(const QDateTime &date) { setValueForKey(date, QStringLiteral("lastUpdate")); }
QVariant WBRKSubscribeInfo::autorefresh() const { return primitiveValueForKey(QStringLiteral("autorefresh")); }
void WBRKSubscribeInfo::setAutorefresh(const QVariant &value) { setValueForKey(value, QStringLiteral("autorefresh")); }
QVariant WBRKSubscribeInfo::removeAlarms() const { return primitiveValueForKey(QStringLiteral("removeAlarms")); }
void WBRKSubscribeInfo::setRemoveAlarms(const QVariant &value) { setValueForKey(value, QStringLiteral("removeAlarms")); }
QVariant WBRKSubscribeInfo::removeTodos() const { return primitiveValueForKey(QStringLiteral("removeTodos")); }
void WBRKSubscribeInfo::setRemoveTodos(const QVariant &value) { setValueForKey(value, QStringLiteral("removeTodos")); }
