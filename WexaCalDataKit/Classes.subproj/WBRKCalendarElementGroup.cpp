#include "WBRKCalendarElementGroup.h"

WBRKCalendarElementGroup::WBRKCalendarElementGroup(QObject *parent)
    : ManagedObject(parent)
{ }

WBRKCalendarElementGroup::~WBRKCalendarElementGroup() = default;

QString WBRKCalendarElementGroup::name() const
{
    return valueForKey(QStringLiteral("name")).toString();
}
void WBRKCalendarElementGroup::setName(const QString &name)
{
    setValueForKey(name, QStringLiteral("name"));
}
bool WBRKCalendarElementGroup::isEditable() const
{
    return valueForKey(QStringLiteral("isEditable")).toBool();
}
void WBRKCalendarElementGroup::setIsEditable(bool editable)
{
    setValueForKey(editable, QStringLiteral("isEditable"));
}
qint16 WBRKCalendarElementGroup::order() const
{
    return qint16(valueForKey(QStringLiteral("order")).toInt());
}
void WBRKCalendarElementGroup::setOrder(qint16 order)
{
    setValueForKey(int(order), QStringLiteral("order"));
}
bool WBRKCalendarElementGroup::isSelectable() const
{
    return valueForKey(QStringLiteral("isSelectable")).toBool();
}
void WBRKCalendarElementGroup::setIsSelectable(bool selectable)
{
    setValueForKey(selectable, QStringLiteral("isSelectable"));
}
QString WBRKCalendarElementGroup::search() const
{
    return valueForKey(QStringLiteral("search")).toString();
}

void WBRKCalendarElementGroup::setSearch(const QString &search)
{
    setValueForKey(search.isEmpty() ? QVariant() : QVariant(search), QStringLiteral("search"));
}

QString WBRKCalendarElementGroup::reference() const
{
    return valueForKey(QStringLiteral("reference")).toString();
}
void WBRKCalendarElementGroup::setReference(const QString &reference)
{
    setValueForKey(reference, QStringLiteral("reference"));
}
QString WBRKCalendarElementGroup::refUID() const
{
    return valueForKey(QStringLiteral("refUID")).toString();
}
void WBRKCalendarElementGroup::setRefUID(const QString &refUID)
{
    setValueForKey(refUID, QStringLiteral("refUID"));
}
