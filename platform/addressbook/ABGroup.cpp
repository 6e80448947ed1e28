#include "platform/addressbook/ABGroup.h"

#include "platform/addressbook/ABAddressBook.h"
#include "platform/addressbook/ABGlobals.h"
#include "platform/addressbook/ABLock.h"
#include "platform/addressbook/ABMultiValue.h"
#include "platform/addressbook/ABPropertyRegistry.h"

#include <QMutexLocker>
#include <QSet>

namespace platform {

namespace {
QString distributionKey(const QString &personId, const QString &property)
{
    return personId + QLatin1Char('\n') + property;
}
} // namespace

ABGroupPtr ABGroup::create() { return createWithUniqueId(QString()); }

ABGroupPtr ABGroup::createWithUniqueId(const QString &uniqueId)
{
    return ABGroupPtr(new ABGroup(uniqueId, kABGroupRecordType));
}

QString ABGroup::className() const { return kABGroupRecordType; }

QList<ABPersonPtr> ABGroup::members() const
{
    QList<ABPersonPtr> result;
    QMutexLocker lock(&abLock());
    if (!addressBook())
        return result;
    for (const QString &id : std::as_const(m_memberIds.order))
        if (auto p = std::dynamic_pointer_cast<ABPerson>(addressBook()->recordForUniqueId(id)))
            result.append(p);
    return result;
}

QList<ABGroupPtr> ABGroup::subgroups() const
{
    QList<ABGroupPtr> result;
    QMutexLocker lock(&abLock());
    if (!addressBook())
        return result;
    for (const QString &id : m_subgroupIds)
        if (auto g = std::dynamic_pointer_cast<ABGroup>(addressBook()->recordForUniqueId(id)))
            result.append(g);
    return result;
}

QList<ABGroupPtr> ABGroup::parentGroups() const
{
    QList<ABGroupPtr> result;
    QMutexLocker lock(&abLock());
    if (!addressBook())
        return result;
    for (const ABGroupPtr &g : addressBook()->groups())
        if (g->m_subgroupIds.contains(uniqueId()))
            result.append(g);
    return result;
}

bool ABGroup::addMember(const ABPersonPtr &person)
{
    QMutexLocker lock(&abLock());
    if (!person || !addressBook() || person->addressBook() != addressBook())
        return false;
    if (m_memberIds.add(person->uniqueId()))
        markChanged();
    return true;
}

bool ABGroup::removeMember(const ABPersonPtr &person)
{
    QMutexLocker lock(&abLock());
    if (!person || !m_memberIds.remove(person->uniqueId()))
        return false;
    const QString prefix = person->uniqueId() + QLatin1Char('\n');
    for (auto it = m_distribution.begin(); it != m_distribution.end();)
        it = it.key().startsWith(prefix) ? m_distribution.erase(it) : std::next(it);
    markChanged();
    return true;
}

bool ABGroup::addSubgroup(const ABGroupPtr &group)
{
    QMutexLocker lock(&abLock());
    if (!group || !addressBook() || group->addressBook() != addressBook())
        return false;
    // Walk down from the new subgroup: finding this group there means a cycle,
    // which would make every walk over the tree endless.
    QSet<QString> seen;
    QList<QString> pending{group->uniqueId()};
    while (!pending.isEmpty()) {
        const QString id = pending.takeLast();
        if (id == uniqueId())
            return false;
        if (seen.contains(id))
            continue;
        seen.insert(id);
        if (auto g = std::dynamic_pointer_cast<ABGroup>(addressBook()->recordForUniqueId(id)))
            pending += g->m_subgroupIds;
    }
    if (!m_subgroupIds.contains(group->uniqueId())) {
        m_subgroupIds.append(group->uniqueId());
        markChanged();
    }
    return true;
}

bool ABGroup::removeSubgroup(const ABGroupPtr &group)
{
    QMutexLocker lock(&abLock());
    if (!group || !m_subgroupIds.removeOne(group->uniqueId()))
        return false;
    markChanged();
    return true;
}

bool ABGroup::setDistributionIdentifier(const QString &identifier, const QString &property, const ABPersonPtr &person)
{
    QMutexLocker lock(&abLock());
    if (!person || !m_memberIds.contains(person->uniqueId()))
        return false;
    const QString key = distributionKey(person->uniqueId(), property);
    if (identifier.isEmpty()) {
        m_distribution.remove(key);
    } else {
        const auto mv = ABMultiValue::fromVariant(person->valueForProperty(property));
        if (!mv || mv->indexForIdentifier(identifier) < 0)
            return false;
        m_distribution.insert(key, identifier);
    }
    markChanged();
    return true;
}

QString ABGroup::distributionIdentifier(const QString &property, const ABPersonPtr &person) const
{
    if (!person)
        return QString();
    QMutexLocker lock(&abLock());
    const QString chosen = m_distribution.value(distributionKey(person->uniqueId(), property));
    if (!chosen.isEmpty())
        return chosen;
    // Without a choice the person's primary entry serves.
    const auto mv = ABMultiValue::fromVariant(person->valueForProperty(property));
    return mv ? mv->primaryIdentifier() : QString();
}

int ABGroup::addPropertiesAndTypes(const QVariantMap &namesAndTypes)
{
    if (ABAddressBook *book = ABAddressBook::sharedAddressBook())
        return book->addPropertiesAndTypes(kABGroupRecordType, namesAndTypes);
    return ABPropertyRegistry::addPropertiesAndTypes(kABGroupRecordType, namesAndTypes);
}

int ABGroup::removeProperties(const QStringList &names)
{
    return ABPropertyRegistry::removeProperties(kABGroupRecordType, names);
}

QStringList ABGroup::properties() { return ABPropertyRegistry::properties(kABGroupRecordType); }

int ABGroup::typeOfProperty(const QString &property)
{
    return ABPropertyRegistry::typeOfProperty(kABGroupRecordType, property);
}

ABSearchElement ABGroup::searchElementForProperty(const QString &property, const QString &label, const QString &key,
                                                  const QVariant &value, int comparison)
{
    return ABSearchElement::searchElementForProperty(kABGroupRecordType, property, label, key, value, comparison);
}

// Smart groups

std::shared_ptr<ABSmartGroup> ABSmartGroup::create(const ABSearchElement &element)
{
    auto group = std::shared_ptr<ABSmartGroup>(new ABSmartGroup(QString(), kABSmartGroupRecordType));
    group->m_element = element;
    return group;
}

std::shared_ptr<ABSmartGroup> ABSmartGroup::createWithUniqueId(const QString &uniqueId)
{
    return std::shared_ptr<ABSmartGroup>(new ABSmartGroup(uniqueId, kABSmartGroupRecordType));
}

QString ABSmartGroup::className() const { return kABSmartGroupRecordType; }

QList<ABPersonPtr> ABSmartGroup::members() const
{
    QList<ABPersonPtr> result;
    QMutexLocker lock(&abLock());
    if (!addressBook() || m_element.isNull())
        return result;
    for (const ABPersonPtr &p : addressBook()->people())
        if (m_element.matchesRecord(p.get()))
            result.append(p);
    return result;
}

bool ABSmartGroup::addMember(const ABPersonPtr &) { return false; }
bool ABSmartGroup::removeMember(const ABPersonPtr &) { return false; }

ABSearchElement ABSmartGroup::searchElement() const
{
    QMutexLocker lock(&abLock());
    return m_element;
}

bool ABSmartGroup::setSearchElement(const ABSearchElement &element)
{
    QMutexLocker lock(&abLock());
    m_element = element;
    m_elementUnreadable = false;
    markChanged();
    return true;
}

bool ABSmartGroup::searchElementIsUnreadable() const
{
    QMutexLocker lock(&abLock());
    return m_elementUnreadable;
}

QList<std::shared_ptr<ABSmartGroup>> ABSmartGroup::smartGroups()
{
    QList<std::shared_ptr<ABSmartGroup>> result;
    if (ABAddressBook *book = ABAddressBook::sharedAddressBook())
        for (const ABGroupPtr &g : book->groups())
            if (auto s = std::dynamic_pointer_cast<ABSmartGroup>(g))
                result.append(s);
    return result;
}

} // namespace platform
