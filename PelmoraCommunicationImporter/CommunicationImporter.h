#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <memory>

namespace platform {
class ABPerson;
}

// Turns the metadata file of a communication record into attributes of the
// metadata index. The kind comes from the content type ("com.norvale.nv4call",
// "...nv4chat", "...nv4document", "...nv4fax"); coded values become readable
// texts, dates become text in the short formats of the locale, and the
// related people's ids ("relatedPeopleUniqueIds", or "related.uniqueId")
// become their names.
namespace CommunicationImporter {

// The name of a person with that unique id; empty when there is none or it has no name.
using PeopleResolver = std::function<QString(const QString &uniqueId)>;

const QStringList &contentTypes();

// The common attributes; false when the value is no dictionary.
bool fillRecordMetadata(QVariantMap *attributes, const QVariant &plist, const PeopleResolver &people);

// False (and nothing set) for a type of no handled kind, or a file that is
// no property-list dictionary; a line on the standard output says which file
// of which type was refused.
bool importFile(const QString &contentType, const QString &path, QVariantMap *attributes,
                const PeopleResolver &people);

// The name the importer gives a person: the organisation when the card shows
// a company, else the full name (first, middle, last); empty without a name.
QString displayName(const platform::ABPerson &person);

// Names from the contact store at path (the user's by default), read-only.
PeopleResolver contactStoreResolver(const QString &path = {});

} // namespace CommunicationImporter
