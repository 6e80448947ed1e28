#include "RecordImporter.h"

#include "MetadataAttributes.h"

#include "platform/foundation/PropertyList.h"

#include <QList>

namespace RecordImporter {

namespace {

struct KeyMapping
{
    QString key;
    QString attribute;
};

QList<KeyMapping> mappings(std::initializer_list<std::pair<const char *, const char *>> pairs)
{
    QList<KeyMapping> out;
    out.reserve(qsizetype(pairs.size()));
    for (const auto &[key, attribute] : pairs)
        out.append({QString::fromLatin1(key), QString::fromLatin1(attribute)});
    return out;
}

// After "summary" (title and display name) and before "note" (description).
// Made once: every file of a scan goes through the same table.
const QList<KeyMapping> &table(Kind kind)
{
    static const QList<KeyMapping> task = mappings(
        {{"priority", "priority"}, {"dtstart", "dtstart"},     {"due", "due"},
         {"completedDate", "completed"}, {"status", "status"}, {"percentComplete", "percent"},
         {"location", "location"}, {"url", "url"},             {"organizer", "organizer"},
         {"type", "type"},         {"smallstatus", "smallstatus"}, {"attendees", "attendees"}});
    static const QList<KeyMapping> event = mappings(
        {{"dtstart", "dtstart"}, {"dtend", "dtend"}, {"status", "status"},   {"location", "location"},
         {"url", "url"},         {"organizer", "organizer"}, {"type", "type"}, {"smallstatus", "smallstatus"},
         {"attendees", "attendees"}});
    static const QList<KeyMapping> project = mappings(
        {{"dtstart", "dtstart"}, {"completedDate", "completedDate"}, {"dtend", "dtend"},
         {"status", "status"},   {"location", "location"},           {"url", "url"},
         {"percentComplete", "percentComplete"}, {"priority", "priority"}});
    switch (kind) {
    case Kind::Task:
        return task;
    case Kind::Event:
        return event;
    case Kind::Project:
        break;
    }
    return project;
}

const QString kSummary = QStringLiteral("summary");
const QString kNote = QStringLiteral("note");
const QString kTitle = QString::fromLatin1(MetadataAttributes::title);
const QString kDisplayName = QString::fromLatin1(MetadataAttributes::displayName);
const QString kDescription = QString::fromLatin1(MetadataAttributes::description);
const QString kKind = QString::fromLatin1(MetadataAttributes::kind);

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
    const auto summary = file.constFind(kSummary);
    if (summary != file.constEnd()) {
        attributes->insert(kTitle, summary.value());
        attributes->insert(kDisplayName, summary.value());
    }
    for (const KeyMapping &mapping : table(kind)) {
        const auto value = file.constFind(mapping.key);
        if (value != file.constEnd())
            attributes->insert(mapping.attribute, value.value());
    }
    const auto note = file.constFind(kNote);
    if (note != file.constEnd())
        attributes->insert(kDescription, note.value());
    attributes->insert(kKind, kindText(kind));
    return true;
}

bool importFile(Kind kind, const QString &path, QVariantMap *attributes)
{
    return importDictionary(kind, platform::PropertyList::readFile(path), attributes);
}

} // namespace RecordImporter
