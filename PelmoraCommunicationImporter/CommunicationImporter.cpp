#include "CommunicationImporter.h"

#include "MetadataAttributes.h"

#include "platform/addressbook/ABAddressBook.h"
#include "platform/addressbook/ABGlobals.h"
#include "platform/addressbook/ABPerson.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PropertyList.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QLocale>

#include <cstdio>

namespace CommunicationImporter {

using namespace platform;

namespace {

enum class RecordKind { Call, Chat, Document, Fax, None };

QString text(const char *source)
{
    return QCoreApplication::translate("WCMKStrings", source);
}

QString attr(const char *name)
{
    return QString::fromLatin1(name);
}

QString dateText(const QVariant &value)
{
    return QLocale().toString(value.toDateTime().toLocalTime(), QLocale::ShortFormat);
}

void copyIfPresent(const QVariantMap &file, const char *key, QVariantMap *attributes, const char *attribute)
{
    const auto value = file.constFind(QString::fromLatin1(key));
    if (value != file.constEnd())
        attributes->insert(attr(attribute), value.value());
}

void dateIfPresent(const QVariantMap &file, const char *key, QVariantMap *attributes, const char *attribute)
{
    const auto value = file.constFind(QString::fromLatin1(key));
    if (value != file.constEnd())
        attributes->insert(attr(attribute), dateText(value.value()));
}

void phoneIfPresent(const QVariantMap &file, QVariantMap *attributes)
{
    const auto value = file.constFind(QStringLiteral("phoneNumber"));
    if (value != file.constEnd())
        attributes->insert(attr(MetadataAttributes::phoneNumbers), QVariantList{value.value()});
}

// A coded number's text: the value for 2, for 1, or for anything else or none.
QString coded(const QVariantMap &file, const char *key, const char *two, const char *one, const char *other)
{
    const int value = file.value(QString::fromLatin1(key)).toInt();
    return text(value == 2 ? two : value == 1 ? one : other);
}

RecordKind kindOf(const QString &contentType)
{
    const QStringList &types = contentTypes();
    const qsizetype index = types.indexOf(contentType);
    return index < 0 ? RecordKind::None : RecordKind(index);
}

} // namespace

const QStringList &contentTypes()
{
    static const QStringList types{QStringLiteral("com.norvale.nv4call"), QStringLiteral("com.norvale.nv4chat"),
                                   QStringLiteral("com.norvale.nv4document"), QStringLiteral("com.norvale.nv4fax")};
    return types;
}

bool fillRecordMetadata(QVariantMap *attributes, const QVariant &plist, const PeopleResolver &people)
{
    if (plist.typeId() != QMetaType::QVariantMap)
        return false;
    const QVariantMap file = plist.toMap();
    copyIfPresent(file, "uniqueId", attributes, MetadataAttributes::identifier);
    copyIfPresent(file, "subject", attributes, MetadataAttributes::displayName);
    copyIfPresent(file, "creationDate", attributes, MetadataAttributes::contentCreationDate);
    copyIfPresent(file, "modificationDate", attributes, MetadataAttributes::contentModificationDate);
    dateIfPresent(file, "date", attributes, "date");
    attributes->insert(QStringLiteral("direction"),
                       text(file.value(QStringLiteral("direction")).toInt() == 0 ? "In" : "Out"));
    copyIfPresent(file, "comment", attributes, MetadataAttributes::comment);

    // The records write "relatedPeopleUniqueIds"; "related.uniqueId" is read too.
    QVariant related = file.value(QStringLiteral("relatedPeopleUniqueIds"));
    if (!related.isValid())
        related = file.value(QStringLiteral("related.uniqueId"));
    if (related.isValid()) {
        QStringList names;
        for (const QVariant &id : related.toList()) {
            const QString uniqueId = id.toString();
            if (!uniqueId.contains(QLatin1String("ABPerson")) || !people)
                continue;
            const QString name = people(uniqueId);
            if (!name.isEmpty())
                names.append(name);
        }
        if (names.isEmpty())
            names.append(text("Nobody"));
        attributes->insert(attr(MetadataAttributes::contactKeywords), names);
    }
    return true;
}

bool importFile(const QString &contentType, const QString &path, QVariantMap *attributes, const PeopleResolver &people)
{
    const RecordKind kind = kindOf(contentType);
    if (kind == RecordKind::None) {
        std::printf("Pelmora Communication mdImporter: can not get metadata for file:%s , UTI:%s\n",
                    path.toUtf8().constData(), contentType.toUtf8().constData());
        std::fflush(stdout);
        return false;
    }
    const QVariant plist = platform::PropertyList::readFile(path);
    if (plist.typeId() != QMetaType::QVariantMap)
        return false;
    QVariantMap out;
    fillRecordMetadata(&out, plist, people);
    const QVariantMap file = plist.toMap();
    switch (kind) {
    case RecordKind::Call:
        out.insert(QStringLiteral("deviceType"), coded(file, "deviceType", "Bluetooth", "Fax/Modem", "Phone"));
        phoneIfPresent(file, &out);
        copyIfPresent(file, "mode", &out, "mode");
        copyIfPresent(file, "duration", &out, MetadataAttributes::durationSeconds);
        dateIfPresent(file, "end", &out, "end");
        copyIfPresent(file, "deviceName", &out, "deviceName");
        break;
    case RecordKind::Chat:
        out.insert(QStringLiteral("type"), coded(file, "type", "Video", "Audio", "Text"));
        copyIfPresent(file, "duration", &out, MetadataAttributes::durationSeconds);
        dateIfPresent(file, "end", &out, "end");
        break;
    case RecordKind::Document:
        copyIfPresent(file, "title", &out, MetadataAttributes::title);
        copyIfPresent(file, "recipientAddresses_address", &out, "recipientAddresses_address");
        copyIfPresent(file, "files_path_lastPathComponent", &out, "files_path_lastPathComponent");
        break;
    case RecordKind::Fax:
        copyIfPresent(file, "title", &out, MetadataAttributes::title);
        phoneIfPresent(file, &out);
        copyIfPresent(file, "type", &out, "type");
        out.insert(QStringLiteral("deviceName"),
                   coded(file, "deviceName", "Cellular Phone", "Modem/Fax", "Dedicated Fax"));
        copyIfPresent(file, "files_path_lastPathComponent", &out, "files_path_lastPathComponent");
        break;
    case RecordKind::None:
        break;
    }
    attributes->insert(out);
    return true;
}

QString displayName(const platform::ABPerson &person)
{
    const bool company = (person.valueForProperty(kABPersonFlags).toInt() & kABShowAsMask) == kABShowAsCompany;
    if (company)
        return person.valueForProperty(kABOrganizationProperty).toString().trimmed();
    // The full name, first name first, the middle name between.
    QStringList parts;
    for (const QString &property : {kABFirstNameProperty, kABMiddleNameProperty, kABLastNameProperty})
        if (const QString part = person.valueForProperty(property).toString().trimmed(); !part.isEmpty())
            parts.append(part);
    return parts.join(QLatin1Char(' '));
}

PeopleResolver contactStoreResolver(const QString &path)
{
    auto book = std::make_shared<std::unique_ptr<ABAddressBook>>();
    const QString storePath = path.isEmpty() ? ABAddressBook::defaultPath() : path;
    return [book, storePath](const QString &uniqueId) -> QString {
        if (!QFile::exists(storePath))
            return {};
        if (!*book)
            *book = std::make_unique<ABAddressBook>(storePath);
        else
            // The book lives as long as the index; the journal brings the
            // people added or renamed since, whether or not their notice
            // has come over the bus yet.
            (*book)->checkForExternalChanges();
        const auto person = std::dynamic_pointer_cast<ABPerson>((*book)->recordForUniqueId(uniqueId));
        return person ? displayName(*person) : QString();
    };
}

} // namespace CommunicationImporter
