#pragma once

// The contact's membership and role in each enterprise group, as the names
// tab edits them: loaded from the groups, changed only here, and written to
// the groups (membership in their address-book group, role in their
// organization card) after the card saved the contact.

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

class WABKContactDocumentProtocol;
class WCKOrganizationGroup;
class WCKPerson;

// Orders role labels by their shown titles, case-insensitively in the
// user's language; an empty label first. Negative, 0 or positive.
int WABKeGroupCompareLocalizedRoleLabels(const QString &a, const QString &b);

class WABKEnterpriseRoles
{
public:
    struct Entry
    {
        bool isMember = false;
        std::optional<QString> role;
        bool operator==(const Entry &) const = default;
    };

    // The eleven built-in role labels.
    static QStringList builtInRoles();
    // The roles offered for a member of the group: the built-in ones, the
    // labels its card's related names use and the extra one, sorted by
    // their localized names (an empty label first).
    static QStringList roleMenuLabelsForGroup(WCKOrganizationGroup *group, const QString &extra = {});

    // Reads the groups of the registered store, sorted by name, and the
    // contact's membership and roles. Without roles allowed the table is
    // empty and saving writes nothing.
    void load(const WCKPerson &contact, bool rolesAllowed);

    bool rolesAllowed() const { return m_allowed; }
    int rowCount() const { return int(m_groups.size()); }
    QString groupName(int row) const;
    QString groupUid(int row) const;
    Entry entry(int row) const;
    // The role's title, or the localized "None".
    QString roleTitle(int row) const;
    // The role pop-up works only for a member.
    bool roleEnabled(int row) const { return entry(row).isMember; }

    // Edits; each answers whether something changed (the window is then
    // marked edited). A row out of range changes nothing.
    bool setMember(int row, bool member);
    // An empty label is the "None" item: the role goes.
    bool setRole(int row, const QString &label);
    // A role typed in the custom role sheet; an empty one is refused.
    bool setCustomRole(int row, const QString &text);

    // The role menu of a row: the built-in roles, the roles in use in that
    // group and the row's own, once each, by title.
    QStringList roleMenuLabels(int row) const;

    enum class SaveResult {
        NotAllowed,    // the document does not allow roles: nothing written
        NoStore,       // no enterprise-group store
        MissingRecord, // the contact is not in the contact store: nothing written
        Saved,
    };
    struct SaveOutcome
    {
        SaveResult result = SaveResult::NotAllowed;
        bool membershipChanged = false;
    };
    // Writes membership and roles, saves the store, and after a membership
    // change saves the document again and asks the group outline to
    // redisplay its selected group (the request comes from sender, the tab).
    SaveOutcome save(WABKContactDocumentProtocol *delegate, const void *sender = nullptr);

    static inline const QString redisplayNotification =
        QStringLiteral("WABAddressBookGroupControllerRedisplayGroupNotification");

private:
    WCKOrganizationGroup *groupAt(int row) const;

    bool m_allowed = false;
    QString m_contactUid;
    QList<WCKOrganizationGroup *> m_groups;
    QHash<QString, Entry> m_entries; // group unique id -> entry
    QStringList m_entryOrder;        // ids in the order entries were made
};
