#include "WABKEnterpriseRoles.h"

#include "WABKContactDocumentProtocol.h"
#include "WABKEnterpriseGroupStore.h"
#include "WABKStrings.h"

#include "WCKAddressBook.h"
#include "WCKGlobals.h"
#include "WCKGroup.h"
#include "WCKLocalizedPropertyOrLabel.h"
#include "WCKOrganizationGroup.h"
#include "WCKPerson.h"

#include "platform/addressbook/ABMultiValue.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"

#include <QMetaObject>
#include <QSet>

#include <algorithm>

using namespace platform;

WABKEnterpriseGroupStore *WABKEnterpriseGroupStore::shared()
{
    return qobject_cast<WABKEnterpriseGroupStore *>(
        ClassRegistry::sharedInstance(QStringLiteral("WABEnterpriseGroupController")));
}

int WABKeGroupCompareLocalizedRoleLabels(const QString &a, const QString &b)
{
    if (a.isEmpty())
        return b.isEmpty() ? 0 : -1;
    if (b.isEmpty())
        return 1;
    return WCKLocalizedPropertyOrLabel(a).toLower().localeAwareCompare(WCKLocalizedPropertyOrLabel(b).toLower());
}

QStringList WABKEnterpriseRoles::builtInRoles()
{
    return {kWCKAdministrationRoleLabel, kWCKCompetitorRoleLabel, kWCKCreativeRoleLabel, kWCKEngineeringRoleLabel,
            kWCKExecutiveRoleLabel,      kWCKITRoleLabel,         kWCKMarketingRoleLabel, kWCKParticipantRoleLabel,
            kWCKProductionRoleLabel,     kWCKSalesRoleLabel,      kWCKVendorRoleLabel};
}

void WABKEnterpriseRoles::load(const WCKPerson &contact, bool rolesAllowed)
{
    m_allowed = rolesAllowed;
    m_contactUid = contact.uniqueId();
    m_groups.clear();
    m_entries.clear();
    m_entryOrder.clear();
    WABKEnterpriseGroupStore *store = WABKEnterpriseGroupStore::shared();
    if (!store || !rolesAllowed)
        return;
    for (WCKOrganizationGroup *group : store->allEnterpriseGroups())
        if (group && group->groupRef())
            m_groups.append(group);
    std::stable_sort(m_groups.begin(), m_groups.end(),
                     [](WCKOrganizationGroup *a, WCKOrganizationGroup *b) { return a->compareByName(*b) < 0; });
    for (WCKOrganizationGroup *group : std::as_const(m_groups)) {
        bool member = false;
        for (const WCKPersonPtr &p : group->groupRef()->members())
            member = member || (p && p->uniqueId() == m_contactUid);
        if (!member)
            continue;
        Entry e;
        e.isMember = true;
        const QString role = group->roleLabelForMember(contact);
        if (!role.isEmpty())
            e.role = role;
        m_entries.insert(group->uniqueId(), e);
        m_entryOrder.append(group->uniqueId());
    }
}

WCKOrganizationGroup *WABKEnterpriseRoles::groupAt(int row) const
{
    return row >= 0 && row < m_groups.size() ? m_groups.at(row) : nullptr;
}

QString WABKEnterpriseRoles::groupName(int row) const
{
    WCKOrganizationGroup *g = groupAt(row);
    return g ? g->groupRef()->valueForProperty(kABGroupNameProperty).toString() : QString();
}

QString WABKEnterpriseRoles::groupUid(int row) const
{
    WCKOrganizationGroup *g = groupAt(row);
    return g ? g->uniqueId() : QString();
}

WABKEnterpriseRoles::Entry WABKEnterpriseRoles::entry(int row) const
{
    return m_entries.value(groupUid(row));
}

QString WABKEnterpriseRoles::roleTitle(int row) const
{
    const Entry e = entry(row);
    return e.role ? WCKLocalizedPropertyOrLabel(*e.role) : WABKLocalized(QStringLiteral("None"));
}

bool WABKEnterpriseRoles::setMember(int row, bool member)
{
    const QString uid = groupUid(row);
    if (uid.isEmpty())
        return false;
    if (!m_entries.contains(uid))
        m_entryOrder.append(uid);
    Entry &e = m_entries[uid];
    if (e.isMember == member)
        return false;
    e.isMember = member;
    return true;
}

bool WABKEnterpriseRoles::setRole(int row, const QString &label)
{
    const QString uid = groupUid(row);
    if (uid.isEmpty())
        return false;
    const std::optional<QString> role = label.isEmpty() ? std::nullopt : std::optional<QString>(label);
    if (!m_entries.contains(uid)) {
        if (!role)
            return false;
        m_entryOrder.append(uid);
    }
    Entry &e = m_entries[uid];
    if (e.role == role)
        return false;
    e.role = role;
    return true;
}

bool WABKEnterpriseRoles::setCustomRole(int row, const QString &text)
{
    const QString role = text.trimmed();
    if (role.isEmpty())
        return false;
    return setRole(row, role);
}

QStringList WABKEnterpriseRoles::roleMenuLabelsForGroup(WCKOrganizationGroup *group, const QString &extra)
{
    const QStringList builtIn = builtInRoles();
    QSet<QString> labels(builtIn.cbegin(), builtIn.cend());
    if (group) {
        if (const auto related = ABMultiValue::fromVariant(group->orgContact()->valueForProperty(kABRelatedNamesProperty)))
            for (const QString &label : related->labels())
                if (!label.isEmpty())
                    labels.insert(label);
    }
    if (!extra.isEmpty())
        labels.insert(extra);
    QStringList sorted(labels.cbegin(), labels.cend());
    std::sort(sorted.begin(), sorted.end(), [](const QString &a, const QString &b) {
        const int c = WABKeGroupCompareLocalizedRoleLabels(a, b);
        return c != 0 ? c < 0 : a < b;
    });
    return sorted;
}

QStringList WABKEnterpriseRoles::roleMenuLabels(int row) const
{
    return roleMenuLabelsForGroup(groupAt(row), entry(row).role.value_or(QString()));
}

namespace {

// The document saveDocument() is handed: it answers "editedContact" and
// "displayedContact".
class RolesDocument : public QObject
{
public:
    explicit RolesDocument(const WCKPersonPtr &contact)
    {
        setProperty("editedContact", QVariant::fromValue(contact));
        setProperty("displayedContact", QVariant::fromValue(contact));
    }
};

// The contacts module answers these by invokable methods, reached by name:
// the module is not linked to this library.
template<typename T>
T ask(QObject *object, const char *method)
{
    T answer{};
    if (object && object->metaObject()->indexOfMethod(QByteArray(method) + "()") >= 0)
        QMetaObject::invokeMethod(object, method, Qt::DirectConnection,
                                  QReturnArgument<T>(QMetaType::fromType<T>().name(), answer));
    return answer;
}

QString selectedGroupUid()
{
    QObject *controller = ClassRegistry::sharedInstance(QStringLiteral("WABAddressBookController"));
    return ask<QString>(ask<QObject *>(controller, "groupController"), "selectedGroupUID");
}

bool contains(const QList<WCKRecordPtr> &records, const QString &uid)
{
    return std::any_of(records.cbegin(), records.cend(),
                       [&](const WCKRecordPtr &r) { return r && r->uniqueId() == uid; });
}

} // namespace

WABKEnterpriseRoles::SaveOutcome WABKEnterpriseRoles::save(WABKContactDocumentProtocol *delegate, const void *sender)
{
    SaveOutcome outcome;
    if (!m_allowed || !delegate || !delegate->shouldAllowRolesInEnterpriseGroups())
        return outcome;
    WABKEnterpriseGroupStore *store = WABKEnterpriseGroupStore::shared();
    if (!store) {
        outcome.result = SaveResult::NoStore;
        return outcome;
    }
    if (m_entries.isEmpty()) {
        store->save();
        outcome.result = SaveResult::Saved;
        return outcome;
    }
    WCKAddressBook *book = WCKAddressBook::sharedAddressBook();
    const WCKPersonPtr record =
        book ? std::dynamic_pointer_cast<WCKPerson>(book->recordForUniqueId(m_contactUid)) : nullptr;
    if (!record) {
        // The card saves the contact first; a contact missing now is reported
        // and nothing is written.
        // The names tab (WABKContactNames) is the only caller, through its
        // saveRolesToGroup().
        log(QStringLiteral("WABKContactNames,saveRolesToGroup the real WCKPerson (UID:%1) can't be found in local "
                           "addressbook")
                .arg(m_contactUid));
        outcome.result = SaveResult::MissingRecord;
        return outcome;
    }
    bool changed = false;
    for (const QString &uid : std::as_const(m_entryOrder)) {
        WCKOrganizationGroup *group = store->entGroupWithGroupUid(uid);
        if (!group || !group->groupRef())
            continue;
        const Entry e = m_entries.value(uid);
        const QString groupUid = group->groupRef()->uniqueId();
        const bool inGroup = contains(record->parentGroups(), groupUid);
        if (e.isMember) {
            // The record is in the contact store already: it is not added again.
            if (!inGroup && group->groupRef()->addMember(*record))
                changed = true;
            const QString current = group->roleLabelForMember(*record);
            if (e.role && *e.role != current)
                group->setRoleLabel(*e.role, *record);
            else if (!e.role && !current.isEmpty())
                group->setRoleLabel(QString(), *record);
        } else if (inGroup) {
            group->setRoleLabel(QString(), *record);
            if (group->groupRef()->removeMember(*record))
                changed = true;
        }
    }
    store->save();
    outcome.result = SaveResult::Saved;
    outcome.membershipChanged = changed;
    if (changed) {
        const QString selected = selectedGroupUid();
        RolesDocument document(record);
        delegate->saveDocument(&document);
        if (!selected.isEmpty())
            NotificationCenter::defaultCenter().postNotification(
                redisplayNotification, sender ? sender : this, {}, {{QStringLiteral("selectedGroupNodeUid"), selected}});
    }
    return outcome;
}
