#pragma once

// The tree of the group outline of the contacts module, built from the
// contact store: the fixed CONTACTS rows, the optional sections (projects
// and steps, categories, smart groups, enterprise groups) and the Address
// Book groups with their subgroups. The build is a plain function of its
// inputs so the rows of every filter and display mode can be checked.

#include "WCKGroup.h"
#include "WCKPerson.h"
#include "WFKNode.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

namespace WABGroupTree {

// Bits of "WABGroupViewFilter".
enum Filter : qint64 { Categories = 1, EnterpriseGroups = 2, SmartGroups = 4, Projects = 8 };

inline const QString importGroupUid = QStringLiteral("IMPORT_GROUP");
inline const QString controllerName = QStringLiteral("WABAddressBookController");

// A project with contacts as resources, as the projects module gives it.
struct Step
{
    QString uniqueId;
    QString summary;
    bool entireProcess = false;
    QStringList contactIds; // may name deleted contacts
};
struct Project
{
    QString uniqueId;
    QString summary;
    QString textualDescription;
    int status = 0; // 4: completed
    QList<Step> steps; // the entire-process step first when it has contacts
};

struct Input
{
    QList<WCKPersonPtr> people;
    QList<WCKRecordPtr> groups; // plain and smart groups, in the store's order
    qint64 filters = 0;
    qint64 displayMode = 0;
    std::function<bool(const QString &groupUid)> isEnterpriseGroup;
    QList<Project> projects;
    // The contact categories of a person ("0" when none), as the category store answers.
    std::function<QStringList(const WCKPerson &)> contactCategoriesOf;
    std::function<QString(const QString &categoryId)> categoryName;
    // Category ids in the user's order (for the section's order).
    QStringList categoryOrder;
};

struct Fixed
{
    WFKNodePtr contactsNode;
    WFKNodePtr allContactsNode;
    WFKNodePtr importNode; // null when there is no Last Import
};

// The top level, in display order.
WFKNodeList build(const Input &input, const Fixed &fixed);

// Node makers (the keys the outline and the list read).
WFKNodePtr makeHeader(const QString &name);
WFKNodePtr makeAllContactsNode(int count);
WFKNodePtr makeImportNode(int count);

// Node queries.
QVariantMap dataOf(const WFKNode &node);
QString uidOf(const WFKNode &node);
bool isHeader(const WFKNode &node);
// The node or the first in its subtree (depth first) with that uid.
WFKNodePtr nodeForUid(const WFKNodePtr &node, const QString &uid);
// Localized, case-insensitive order of two nodes' names.
int compareGroupByName(const WFKNode &a, const WFKNode &b);

} // namespace WABGroupTree
