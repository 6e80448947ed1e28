#pragma once

// The enterprise groups of the address book: the organisation card and the
// members' roles of each enterprise group, kept under the unique id of its
// address book group in one archive ("EnterpriseGroup.data" in the
// application support folder). A group is an enterprise group exactly when
// the store holds an entry under its id.
//
// Registered by class name "WABEnterpriseGroupController"; the edition tabs
// reach it through WABKEnterpriseGroupStore.
//
// Loading also migrates the older "EnterpriseGroup.plist": the older file is
// removed only after the new one was written and read back. Entries whose
// group is not in the address book at load are kept as they were read and
// written again by every save, until their group is deleted here: a group
// missing for a while (a book not yet synchronised) does not lose its card.

#include "WABKEnterpriseGroupStore.h"

#include <QMap>
#include <QObject>
#include <QVariantMap>

#include <map>
#include <memory>

class WCKOrganizationGroup;

class WABEnterpriseGroupController : public QObject, public WABKEnterpriseGroupStore
{
    Q_OBJECT
    Q_INTERFACES(WABKEnterpriseGroupStore)

public:
    // Loads (and migrates) from folder; the application support folder when empty.
    explicit WABEnterpriseGroupController(const QString &folder = {}, QObject *parent = nullptr);
    ~WABEnterpriseGroupController() override;

    static WABEnterpriseGroupController *sharedInstance();
    // Replaces the shared store (tests); nullptr drops it.
    static void setSharedInstance(std::unique_ptr<WABEnterpriseGroupController> store);

    QString filePath() const;
    QString legacyFilePath() const;

    // Stores the record under its unique id (replacing an earlier one) and saves.
    bool addEnterpriseGroup(std::unique_ptr<WCKOrganizationGroup> group);
    // A new record over a new, empty group, not stored yet.
    static std::unique_ptr<WCKOrganizationGroup> makeNewEnterpriseGroup();
    // Opens a new record in a card window for editing; the card stores it
    // when the user saves it.
    Q_INVOKABLE void newEnterpriseGroup();
    // Forgets the entry (not saved here). Invokable: the group outline's
    // delete reaches it by name.
    Q_INVOKABLE void removeEnterpriseGroupWithUIDGroup(const QString &uid);
    bool containsGroupUID(const QString &uid) const;

    // WABKEnterpriseGroupStore
    QList<WCKOrganizationGroup *> allEnterpriseGroups() override;
    WCKOrganizationGroup *entGroupWithGroupUid(const QString &uid) override;
    bool save() override;

    // The archived form of a card dictionary and back (multi-values as
    // their dictionary form).
    static QVariantMap archivableCard(const QVariantMap &card);
    static QVariantMap cardFromArchive(const QVariantMap &archived);

private:
    void load();
    // Records of a dictionary read from a file; the rest goes to m_unattached.
    void adopt(const QVariantMap &dictionary);
    QVariantMap archiveDictionary() const;

    QString m_folder;
    std::map<QString, std::unique_ptr<WCKOrganizationGroup>> m_groups;
    // Entries of the file whose group the address book did not hold at load.
    QVariantMap m_unattached;
};
