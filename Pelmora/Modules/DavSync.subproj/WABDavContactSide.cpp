#include "WABDavContactSide.h"


#include "platform/addressbook/ABAddressBook.h"
#include "platform/addressbook/ABGlobals.h"
#include "platform/foundation/NotificationCenter.h"

#include <QRegularExpression>
#include <QUuid>

namespace {

const QString kPersonSuffix = QStringLiteral(":ABPerson");

platform::ABGroupPtr groupFor(platform::ABAddressBook *book, const QString &id)
{
    if (!book || id.isEmpty())
        return nullptr;
    return std::dynamic_pointer_cast<platform::ABGroup>(book->recordForUniqueId(id));
}

// Properties the book keeps for itself, never taken from a card.
bool isBookOwn(const QString &property)
{
    return property == platform::kABUIDProperty || property == platform::kABModificationDateProperty
        || property == platform::kABCreationDateProperty;
}

} // namespace

WABDavContactSide::WABDavContactSide(platform::ABAddressBook *book) : m_book(book) { }

WABDavContactSide::~WABDavContactSide()
{
    platform::NotificationCenter::defaultCenter().removeObserver(&m_watcher);
}

QString WABDavContactSide::ensureMirror(const QString &knownId, const QString &name, const QColor &,
                                        const QSet<QString> &)
{
    if (!m_book)
        return {};
    if (groupFor(m_book, knownId))
        return knownId;
    platform::ABGroupPtr group = platform::ABGroup::create();
    group->setValueForProperty(name, platform::kABGroupNameProperty);
    if (!m_book->addRecord(group) || !m_book->save())
        return {};
    return group->uniqueId();
}

void WABDavContactSide::renameMirror(const QString &mirrorId, const QString &name, const QColor &)
{
    platform::ABGroupPtr group = groupFor(m_book, mirrorId);
    if (group && !name.isEmpty() && group->valueForProperty(platform::kABGroupNameProperty).toString() != name) {
        group->setValueForProperty(name, platform::kABGroupNameProperty);
        m_book->save();
    }
}

std::pair<QString, QColor> WABDavContactSide::mirrorLook(const QString &mirrorId) const
{
    const platform::ABGroupPtr group = groupFor(m_book, mirrorId);
    if (!group)
        return {};
    return {group->valueForProperty(platform::kABGroupNameProperty).toString(), QColor()};
}

QSet<QString> WABDavContactSide::records(const QString &mirrorId)
{
    QSet<QString> ids;
    if (platform::ABGroupPtr group = groupFor(m_book, mirrorId))
        for (const platform::ABPersonPtr &person : group->members())
            ids.insert(person->uniqueId());
    return ids;
}

QSet<QString> WABDavContactSide::changedSince(const QString &mirrorId, const QDateTime &time)
{
    QSet<QString> ids;
    if (platform::ABGroupPtr group = groupFor(m_book, mirrorId))
        for (const platform::ABPersonPtr &person : group->members())
            if (person->valueForProperty(platform::kABModificationDateProperty).toDateTime() >= time)
                ids.insert(person->uniqueId());
    return ids;
}

void WABDavContactSide::watch(const QString &mirrorId, std::function<void(const Saved &)> saved)
{
    platform::NotificationCenter &center = platform::NotificationCenter::defaultCenter();
    center.removeObserver(&m_watcher);
    if (!m_book || !saved)
        return;
    // Saves of this process and, read back from the file, of other ones.
    const auto noticed = [this, mirrorId, saved = std::move(saved)](const platform::Notification &note) {
        Saved touched;
        for (const QString &key : { platform::kABInsertedRecords, platform::kABUpdatedRecords }) {
            for (const QString &id : note.userInfo.value(key).toStringList()) {
                if (id == mirrorId) {
                    touched.membersChanged = true;
                    continue;
                }
                const auto person = std::dynamic_pointer_cast<platform::ABPerson>(m_book->recordForUniqueId(id));
                if (!person)
                    continue;
                bool member = false;
                for (const platform::ABGroupPtr &group : person->parentGroups())
                    member = member || group->uniqueId() == mirrorId;
                if (member)
                    touched.written.append(id);
                else if (key == platform::kABUpdatedRecords)
                    touched.removed.append(id); // perhaps taken out of the group
            }
        }
        touched.removed += note.userInfo.value(platform::kABDeletedRecords).toStringList();
        if (!touched.isEmpty())
            saved(touched);
    };
    for (const QString &name : { platform::kABDatabaseChangedNotification, platform::kABDatabaseChangedExternallyNotification })
        center.addObserver(&m_watcher, name, m_book.data(), noticed);
}

QByteArray WABDavContactSide::exportRecord(const QString &localId, const QString &uid)
{
    const auto person = m_book ? std::dynamic_pointer_cast<platform::ABPerson>(m_book->recordForUniqueId(localId))
                               : nullptr;
    if (!person)
        return {};
    QString identity = uid;
    if (identity.isEmpty()) {
        identity = localId;
        if (identity.endsWith(kPersonSuffix))
            identity.chop(kPersonSuffix.size());
    }
    // The writer has no UID line of its own: the server's identity goes in.
    const QByteArray card = person->vCardRepresentation();
    const qsizetype version = card.indexOf("VERSION:");
    const qsizetype lineEnd = version < 0 ? -1 : card.indexOf('\n', version);
    if (lineEnd < 0)
        return card;
    return card.left(lineEnd + 1) + "UID:" + identity.toUtf8() + "\r\n" + card.mid(lineEnd + 1);
}

QString WABDavContactSide::applyBody(const QString &mirrorId, const QByteArray &body, const QString &localId)
{
    platform::ABGroupPtr group = groupFor(m_book, mirrorId);
    const platform::ABPersonPtr read = platform::ABPerson::fromVCardRepresentation(body);
    if (!group || !read)
        return {};
    const QString id = localId.isEmpty() ? localIdForUid(uidOf(body)) : localId;
    auto person = std::dynamic_pointer_cast<platform::ABPerson>(m_book->recordForUniqueId(id));
    const QVariantMap values = static_cast<const platform::ABRecord &>(*read).properties();
    if (person) {
        for (const QString &property : static_cast<const platform::ABRecord &>(*person).properties().keys())
            if (!isBookOwn(property) && !values.contains(property))
                person->removeValueForProperty(property);
    } else {
        person = platform::ABPerson::createWithUniqueId(id);
        if (!m_book->addRecord(person))
            return {};
    }
    QVariantMap taken;
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        if (!isBookOwn(it.key()))
            taken.insert(it.key(), it.value());
    person->setValuesForProperties(taken);
    // The picture is no property of the record: it comes, or goes, apart.
    if (person->imageData() != read->imageData())
        person->setImageData(read->imageData());
    // A member already is left as it is (the group is not marked changed).
    group->addMember(person);
    return person->uniqueId();
}

bool WABDavContactSide::removeRecord(const QString &localId)
{
    const auto record = m_book ? m_book->recordForUniqueId(localId) : nullptr;
    return record && m_book->removeRecord(record);
}

bool WABDavContactSide::save(QString *error)
{
    return m_book && m_book->saveAndReturnError(error);
}

QString WABDavContactSide::localIdForUid(const QString &uid) const
{
    // A card first written here carries the person's own id.
    static const QRegularExpression uuid(QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"));
    if (uuid.match(uid).hasMatch())
        return uid + kPersonSuffix;
    static const QUuid space(QStringLiteral("3f6b1c52-8d0e-4a57-b1e2-6c9d0a4f7e13"));
    return QUuid::createUuidV5(space, uid).toString(QUuid::WithoutBraces).toUpper() + kPersonSuffix;
}

QByteArray WABDavContactSide::contentType() const
{
    return "text/vcard; charset=utf-8";
}

QString WABDavContactSide::fileExtension() const
{
    return QStringLiteral(".vcf");
}
