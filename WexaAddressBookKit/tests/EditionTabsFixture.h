#pragma once

// An enterprise-group store over organization groups made from the seeded
// groups, registered as "WABEnterpriseGroupController", a contacts module
// whose group outline has a selected group, and a document delegate that
// counts saves.

#include "WABKContactDocumentProtocol.h"
#include "WABKEnterpriseGroupStore.h"

#include "WCKOrganizationGroup.h"

#include "platform/foundation/ClassRegistry.h"

#include <QObject>

#include <memory>
#include <vector>

class TestEnterpriseStore : public QObject, public WABKEnterpriseGroupStore
{
    Q_OBJECT
    Q_INTERFACES(WABKEnterpriseGroupStore)
public:
    TestEnterpriseStore()
    {
        platform::ClassRegistry::registerClass(QStringLiteral("WABEnterpriseGroupController"), [this] { return this; });
    }
    ~TestEnterpriseStore() override
    {
        platform::ClassRegistry::unregisterClass(QStringLiteral("WABEnterpriseGroupController"));
    }

    WCKOrganizationGroup *add(const WCKGroupPtr &group)
    {
        auto g = std::make_unique<WCKOrganizationGroup>();
        g->setGroupRef(group);
        groups.push_back(std::move(g));
        return groups.back().get();
    }

    QList<WCKOrganizationGroup *> allEnterpriseGroups() override
    {
        QList<WCKOrganizationGroup *> out;
        for (const auto &g : groups)
            out.append(g.get());
        return out;
    }
    WCKOrganizationGroup *entGroupWithGroupUid(const QString &uid) override
    {
        for (const auto &g : groups)
            if (g->uniqueId() == uid)
                return g.get();
        return nullptr;
    }
    bool save() override
    {
        ++saves;
        return true;
    }

    std::vector<std::unique_ptr<WCKOrganizationGroup>> groups;
    int saves = 0;
};

// "WABAddressBookController": its group controller has a selected group.
class TestGroupOutline : public QObject
{
    Q_OBJECT
public:
    // Invokable, as the contacts module's group outline answers it.
    Q_INVOKABLE QString selectedGroupUID() const { return selected; }
    QString selected;
};

class TestContactsModule : public QObject
{
    Q_OBJECT
public:
    TestContactsModule()
    {
        platform::ClassRegistry::registerClass(QStringLiteral("WABAddressBookController"), [this] { return this; });
    }
    ~TestContactsModule() override
    {
        platform::ClassRegistry::unregisterClass(QStringLiteral("WABAddressBookController"));
    }
    // Invokable, as the contacts module's controller answers it.
    Q_INVOKABLE QObject *groupController() { return &outline; }
    // The contact list as a drag source: the dragged contacts themselves.
    Q_INVOKABLE QList<WCKPersonPtr> draggedContacts() const { return dragged; }
    TestGroupOutline outline;
    QList<WCKPersonPtr> dragged;
};

// "WABRDVController", a drag source that answers unique ids.
class TestSharingSource : public QObject
{
    Q_OBJECT
public:
    TestSharingSource()
    {
        platform::ClassRegistry::registerClass(QStringLiteral("WABRDVController"), [this] { return this; });
    }
    ~TestSharingSource() override { platform::ClassRegistry::unregisterClass(QStringLiteral("WABRDVController")); }
    Q_INVOKABLE QStringList draggedContacts() const { return dragged; }
    QStringList dragged;
};

class CountingDocumentDelegate : public WABKContactDocumentProtocol
{
public:
    explicit CountingDocumentDelegate(bool allowRoles) : allowRoles(allowRoles) {}
    bool shouldAllowRolesInEnterpriseGroups() override { return allowRoles; }
    bool shouldEditDocument(QObject *) override { return true; }
    void willEditDocument(QObject *) override {}
    void saveDocument(QObject *document) override
    {
        ++saves;
        savedContact = document ? document->property("editedContact") : QVariant();
    }
    bool allowRoles;
    int saves = 0;
    QVariant savedContact;
};
