#include "RecordImporter.h"

#include "MetadataAttributes.h"

#include "platform/foundation/PropertyList.h"

#include <QList>

namespace RecordImporter {

namespace {

struct KeyMapping
{
    const char *key;
    const char *attribute;
};

// After "summary" (title and display name) and before "note" (description).
QList<KeyMapping> table(Kind kind)
{
    switch (kind) {
    case Kind::Task:
        return {{"priority", "priority"}, {"dtstart", "dtstart"},     {"due", "due"},
                {"completedDate", "completed"}, {"status", "status"}, {"percentComplete", "percent"},
                {"location", "location"}, {"url", "url"},             {"organizer", "organizer"},
                {"type", "type"},         {"smallstatus", "smallstatus"}, {"attendees", "attendees"}};
    case Kind::Event:
        return {{"dtstart", "dtstart"}, {"dtend", "dtend"}, {"status", "status"},   {"location", "location"},
                {"url", "url"},         {"organizer", "organizer"}, {"type", "type"}, {"smallstatus", "smallstatus"},
                {"attendees", "attendees"}};
    case Kind::Project:
        return {{"dtstart", "dtstart"}, {"completedDate", "completedDate"}, {"dtend", "dtend"},
                {"status", "status"},   {"location", "location"},           {"url", "url"},
                {"percentComplete", "percentComplete"}, {"priority", "priority"}};
    }
    return {};
}

} // namespace

QString kindText(Kind kind)
{
    switch (kind) {
    case Kind::Task:
        return QStringLiteral("NV4Task");
    case Kind::Event:
        return QStringLiteral("NV4Event");
    case Kind::Project:
        return QStringLiteral("NV4Project");
    }
    return {};
}

bool importDictionary(Kind kind, const QVariant &plist, QVariantMap *attributes)
{
    if (plist.typeId() != QMetaType::QVariantMap)
        return false;
    const QVariantMap file = plist.toMap();
    const auto summary = file.constFind(QStringLiteral("summary"));
    if (summary != file.constEnd()) {
        attributes->insert(QString::fromLatin1(MetadataAttributes::title), summary.value());
        attributes->insert(QString::fromLatin1(MetadataAttributes::displayName), summary.value());
    }
    for (const KeyMapping &mapping : table(kind)) {
        const auto value = file.constFind(QString::fromLatin1(mapping.key));
        if (value != file.constEnd())
            attributes->insert(QString::fromLatin1(mapping.attribute), value.value());
    }
    const auto note = file.constFind(QStringLiteral("note"));
    if (note != file.constEnd())
        attributes->insert(QString::fromLatin1(MetadataAttributes::description), note.value());
    attributes->insert(QString::fromLatin1(MetadataAttributes::kind), kindText(kind));
    return true;
}

bool importFile(Kind kind, const QString &path, QVariantMap *attributes)
{
    return importDictionary(kind, platform::PropertyList::readFile(path), attributes);
}

} // namespace RecordImporter
