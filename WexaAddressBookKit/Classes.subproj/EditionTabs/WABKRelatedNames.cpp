#include "WABKRelatedNames.h"

#include "WABKStrings.h"

#include "WCKAddressBook.h"
#include "WCKGlobals.h"
#include "WCKLocalizedPropertyOrLabel.h"
#include "WMEKRecipientPasteboard.h"

#include "platform/addressbook/ABLocalizedPropertyOrLabel.h"
#include "platform/addressbook/ABMultiValue.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/PropertyList.h"
#include "platform/ui/PasteboardTypes.h"

#include <QMetaMethod>
#include <QMimeData>

#include <algorithm>

using namespace platform;

namespace {

const QString kRDVUIDPerson = QStringLiteral("WABRDVUIDPerson");
const QString kVCardType = QStringLiteral("Apple VCard pasteboard type");
constexpr qsizetype kMaxContacts = 10000;

void registerTypes()
{
    static const bool done = [] {
        wmekRegisterPasteboardTypes();
        registerPasteboardType({kRDVUIDPerson, QStringLiteral("application/x-pelmora-rdv-uid-person"), 256});
        if (!pasteboardType(kVCardType))
            registerPasteboardType({kVCardType, QStringLiteral("text/vcard"), 16 << 20});
        return true;
    }();
    Q_UNUSED(done);
}

QList<WCKPersonPtr> resolve(const QStringList &ids, WCKAddressBook *store)
{
    QList<WCKPersonPtr> out;
    for (const QString &id : ids)
        if (auto p = store ? std::dynamic_pointer_cast<WCKPerson>(store->recordForUniqueId(id)) : nullptr)
            out.append(p);
    return out;
}

// The contacts the known drag source answers; nothing when the named class
// is not the one this type may name. The contact list and the sharing
// plug-in answer draggedContacts() with the contacts themselves; a source
// may also answer their unique ids, which are looked up in the store.
std::optional<QList<WCKPersonPtr>> sourceContacts(const QMimeData *data, const QString &type, const QString &allowed,
                                                  WCKAddressBook *store)
{
    const auto bytes = decodePasteboardData(data, type);
    if (!bytes)
        return std::nullopt;
    if (QString::fromUtf8(*bytes).trimmed() != allowed)
        return std::nullopt;
    // Without the source (its module or plug-in not loaded) there is nothing
    // to take, and the drop is refused.
    QObject *source = ClassRegistry::sharedInstance(allowed);
    const int index = source ? source->metaObject()->indexOfMethod("draggedContacts()") : -1;
    if (index < 0)
        return std::nullopt;
    const QMetaMethod method = source->metaObject()->method(index);
    if (method.returnMetaType() == QMetaType::fromType<QList<WCKPersonPtr>>()) {
        QList<WCKPersonPtr> contacts;
        method.invoke(source, Qt::DirectConnection, Q_RETURN_ARG(QList<WCKPersonPtr>, contacts));
        return contacts.mid(0, kMaxContacts);
    }
    if (method.returnMetaType() != QMetaType::fromType<QStringList>())
        return std::nullopt;
    QStringList ids;
    method.invoke(source, Qt::DirectConnection, Q_RETURN_ARG(QStringList, ids));
    return resolve(ids.mid(0, kMaxContacts), store);
}

QString nameOf(const WCKPerson &p)
{
    return p.isCompany() ? p.displayOrganizationName() : p.displayFullName();
}

} // namespace

QStringList WABKRelatedNames::initialLabels()
{
    return {kWCKNotDefinedYetLabel, kABFatherLabel,  kABMotherLabel,  kABParentLabel,    kABBrotherLabel,
            kABSisterLabel,         kABChildLabel,   kABFriendLabel,  kABSpouseLabel,    kABPartnerLabel,
            kABAssistantLabel,      kABManagerLabel, kABOtherLabel};
}

QStringList WABKRelatedNames::dropMimeTypes()
{
    registerTypes();
    QStringList out;
    for (const QString &t : {kWABUIDPerson, kRDVUIDPerson, kABPeopleUIDsPboardType, kVCardType})
        out << mimeTypeForPasteboardType(t);
    return out;
}

WABKRelatedNames::WABKRelatedNames()
    : m_labels(initialLabels())
{
    resetHint();
}

void WABKRelatedNames::resetHint()
{
    m_hint = WABKLocalized(QStringLiteral("Drag and drop contacts to automatically back link them."));
}

QStringList WABKRelatedNames::titles() const
{
    QStringList out;
    for (const QString &label : m_labels)
        out << (label == kWCKNotDefinedYetLabel ? WCKLocalizedPropertyOrLabel(label) : ABLocalizedPropertyOrLabel(label));
    return out;
}

void WABKRelatedNames::load(const WCKRecord &contact, const QStringList &recordedLabels)
{
    if (const auto names = ABMultiValue::fromVariant(contact.valueForProperty(kABRelatedNamesProperty))) {
        const int primary = names->indexForIdentifier(names->primaryIdentifier());
        QList<int> order;
        for (int i = 0; i < names->count(); ++i)
            if (i != primary)
                order << i;
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            return names->valueAtIndex(a).toString().toLower().localeAwareCompare(
                       names->valueAtIndex(b).toString().toLower())
                < 0;
        });
        if (primary >= 0) {
            order.prepend(primary);
            m_primary = int(m_rows.size());
        }
        for (int i : order) {
            m_rows.append({names->valueAtIndex(i).toString(), names->labelAtIndex(i)});
            if (!m_labels.contains(names->labelAtIndex(i)))
                m_labels.append(names->labelAtIndex(i));
        }
    }
    for (const QString &label : recordedLabels)
        if (!label.isEmpty() && !m_labels.contains(label))
            m_labels.append(label);
}

void WABKRelatedNames::save(WCKPerson &contact, WCKAddressBook *store) const
{
    ABMutableMultiValue names;
    for (int i = 0; i < m_rows.size(); ++i) {
        const QString id = names.addValue(m_rows.at(i).name, m_rows.at(i).label);
        if (i == m_primary)
            names.setPrimaryIdentifier(id);
    }
    if (names.count() > 0)
        contact.setValueForProperty(names.toVariant(), kABRelatedNamesProperty);
    else
        contact.removeValueForProperty(kABRelatedNamesProperty);

    const QString backName = nameOf(contact);
    if (!store || backName.isEmpty())
        return;
    for (const WABKRelatedNameRow &row : m_rows) {
        const QString uid = m_dragged.value(row.name);
        const auto other = uid.isEmpty() ? nullptr : std::dynamic_pointer_cast<WCKPerson>(store->recordForUniqueId(uid));
        if (!other || other->uniqueId() == contact.uniqueId())
            continue;
        const auto existing = ABMultiValue::fromVariant(other->valueForProperty(kABRelatedNamesProperty));
        ABMutableMultiValue theirs = existing ? existing->mutableCopy() : ABMutableMultiValue();
        bool present = false;
        for (int i = 0; i < theirs.count() && !present; ++i)
            present = theirs.valueAtIndex(i).toString() == backName;
        if (present)
            continue;
        theirs.addValue(backName, kWCKNotDefinedYetLabel);
        other->setValueForProperty(theirs.toVariant(), kABRelatedNamesProperty);
    }
}

void WABKRelatedNames::clear()
{
    m_rows.clear();
    m_dragged.clear();
    m_primary = -1;
}

int WABKRelatedNames::add()
{
    m_rows.append({WABKLocalized(QStringLiteral("Related Name")), kABFatherLabel});
    return int(m_rows.size()) - 1;
}

void WABKRelatedNames::remove(QList<int> rows)
{
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (int row : rows) {
        if (row < 0 || row >= m_rows.size())
            continue;
        m_dragged.remove(m_rows.at(row).name);
        m_rows.removeAt(row);
        if (row == m_primary)
            m_primary = -1;
        else if (row < m_primary)
            --m_primary;
    }
    resetHint();
}

void WABKRelatedNames::setName(int row, const QString &name)
{
    if (row >= 0 && row < m_rows.size() && !name.isEmpty())
        m_rows[row].name = name;
}

void WABKRelatedNames::setLabelIndex(int row, int index)
{
    if (row >= 0 && row < m_rows.size() && index >= 0 && index < m_labels.size())
        m_rows[row].label = m_labels.at(index);
}

void WABKRelatedNames::setCustomLabel(int row, const QString &label)
{
    if (label.isEmpty() || row < 0 || row >= m_rows.size())
        return;
    if (!m_labels.contains(label))
        m_labels.append(label);
    m_rows[row].label = label;
}

void WABKRelatedNames::togglePrimary(int row)
{
    if (row >= 0 && row < m_rows.size())
        m_primary = m_primary == row ? -1 : row;
}

std::optional<QList<WCKPersonPtr>> WABKRelatedNames::droppedContacts(const QMimeData *data, WCKAddressBook *store)
{
    registerTypes();
    if (!data)
        return std::nullopt;
    const QStringList formats = data->formats();
    auto has = [&](const QString &type) { return formats.contains(mimeTypeForPasteboardType(type)); };
    if (has(kWABUIDPerson)) {
        return sourceContacts(data, kWABUIDPerson, contactListSource(), store);
    }
    if (has(kRDVUIDPerson)) {
        return sourceContacts(data, kRDVUIDPerson, sharingSource(), store);
    }
    if (has(kABPeopleUIDsPboardType)) {
        const auto bytes = decodePasteboardData(data, kABPeopleUIDsPboardType);
        if (!bytes)
            return std::nullopt;
        const QVariant list = PropertyList::read(*bytes);
        if (list.typeId() != QMetaType::QVariantList)
            return std::nullopt;
        QStringList ids;
        for (const QVariant &v : list.toList().mid(0, kMaxContacts))
            if (v.typeId() == QMetaType::QString)
                ids << v.toString().left(256);
        return resolve(ids, store);
    }
    if (has(kVCardType)) {
        const auto bytes = decodePasteboardData(data, kVCardType);
        if (!bytes)
            return std::nullopt;
        return WCKPerson::peopleFromVCardData(*bytes).mid(0, kMaxContacts);
    }
    return std::nullopt;
}

void WABKRelatedNames::dropContacts(const QList<WCKPersonPtr> &contacts)
{
    int added = 0;
    for (const WCKPersonPtr &p : contacts) {
        if (!p)
            continue;
        const QString name = nameOf(*p);
        if (name.isEmpty())
            continue;
        m_rows.append({name, p->isCompany() ? kABAssistantLabel : kABFriendLabel});
        m_dragged.insert(name, p->uniqueId());
        ++added;
    }
    // The hint says who will be linked back, in place of the invitation to
    // drop; a drop that brought nobody shows the invitation again.
    resetHint();
    if (added > 1)
        m_hint = WABKLocalized(QStringLiteral("Dragged contacts will be linked back too when saved."));
    else if (added == 1)
        m_hint = WABKLocalized(QStringLiteral("%@ will be linked back too when saved."))
                     .replace(QStringLiteral("%@"), m_rows.last().name);
}

QString WABKRelatedNames::linkOfRow(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_dragged.value(m_rows.at(row).name) : QString();
}

QList<WCKPersonPtr> WABKRelatedNames::matchingContacts(const QStringList &names, WCKAddressBook *store)
{
    QList<WCKPersonPtr> out;
    if (!store)
        return out;
    // Each name lists the contacts it matches, name after name.
    for (const QString &name : names) {
        if (name.isEmpty())
            continue;
        for (const WCKPersonPtr &p : store->personsMatchingName(name))
            if (p)
                out.append(p);
    }
    return out;
}
