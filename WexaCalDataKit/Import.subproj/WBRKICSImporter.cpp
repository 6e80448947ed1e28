#include "WBRKICSImporter.h"

#include "WBRKCalendarElement.h"
#include "WBRKCalendarElementStore.h"
#include "WBRKEventManager.h"
#include "WBRKICSImporterDelegate.h"
#include "WBRKIcalReadSession.h"
#include "WBRKManagedObjectContext.h"
#include "WBRKVcsConversion.h"

#include "WFKStringAdditions.h"

#include "platform/foundation/Log.h"

#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStringDecoder>

using platform::log;

namespace {

WBRKICSImportError importError(const QString &description)
{
    WBRKICSImportError error;
    error.localizedDescription = description;
    return error;
}

// The text of a file: UTF-8 (or the encoding its byte-order mark names),
// else Mac OS Roman, which decodes any bytes.
std::optional<QString> readText(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    const auto bom = QStringConverter::encodingForData(bytes);
    QStringDecoder decoder(bom.value_or(QStringConverter::Utf8));
    const QString text = decoder.decode(bytes);
    if (!decoder.hasError())
        return text;
    // Mac OS Roman comes from ICU when Qt has it; Latin-1 otherwise. Both
    // decode any bytes.
    QStringDecoder roman("macintosh");
    if (roman.isValid())
        return roman.decode(bytes);
    return QString::fromLatin1(bytes);
}

// The id an element is read with: its X-UID when it has one, else its UID.
QString readUniqueId(icalcomponent *component)
{
    for (icalproperty *p = icalcomponent_get_first_property(component, ICAL_X_PROPERTY); p;
         p = icalcomponent_get_next_property(component, ICAL_X_PROPERTY)) {
        const char *name = icalproperty_get_x_name(p);
        const char *value = icalproperty_get_x(p);
        if (name && qstrcmp(name, "X-UID") == 0 && value && *value)
            return QString::fromUtf8(value);
    }
    const char *uid = icalcomponent_get_uid(component);
    return uid ? QString::fromUtf8(uid) : QString();
}

} // namespace

WBRKICSImporter::WBRKICSImporter(QObject *parent)
    : QObject(parent)
{
    // An unrecognised or malformed property does not stop the import.
    icalerror_set_errors_are_fatal(0);
}

WBRKICSImporter::~WBRKICSImporter() = default;

std::unique_ptr<WBRKICSImporter> WBRKICSImporter::newImporter()
{
    return std::make_unique<WBRKICSImporter>();
}

WBRKICSImporter::Contents WBRKICSImporter::contentsOf(icalcomponent *calendar)
{
    Contents contents;
    if (!calendar)
        return contents;
    contents.todos = icalcomponent_count_components(calendar, ICAL_VTODO_COMPONENT);
    contents.events = icalcomponent_count_components(calendar, ICAL_VEVENT_COMPONENT);
    icalproperty *method = icalcomponent_get_first_property(calendar, ICAL_METHOD_PROPERTY);
    contents.published = !method || icalproperty_get_method(method) == ICAL_METHOD_PUBLISH;
    return contents;
}

WBRKEventManager *WBRKICSImporter::eventManager() const
{
    return qobject_cast<WBRKEventManager *>(m_eventManager.data());
}

void WBRKICSImporter::setEventManager(WBRKEventManager *manager)
{
    m_eventManager = manager;
}

WBRKCalendarElement *WBRKICSImporter::importFileAtPath(const QString &path)
{
    if (m_delegate)
        m_delegate->importerWillImportFileAtPath(this, path);
    QString text;
    if (path.endsWith(QLatin1String(".vcs"))) {
        // Converted in memory: nothing is written beside the user's file.
        const std::optional<QString> converted = WBRKVcsConversion::convertVcsFileToString(path);
        if (!converted) {
            if (m_delegate)
                m_delegate->importerDidFailImportingFileAtPath(this, path,
                    importError(QStringLiteral("can't read vCalendar file at path:%1").arg(path)));
            return nullptr;
        }
        text = *converted;
    } else {
        QString error;
        const std::optional<QString> read = readText(path, &error);
        if (!read) {
            if (m_delegate)
                m_delegate->importerDidFailImportingFileAtPath(this, path, importError(error));
            return nullptr;
        }
        text = *read;
    }
    WBRKCalendarElement *result = importIcsString(text);
    if (result && m_delegate)
        m_delegate->importerDidImportFileAtPath(this, path);
    return result;
}

WBRKCalendarElement *WBRKICSImporter::importIcsString(const QString &text)
{
    QString prepared = text;
    // vCalendar character sets become a parameter the parser accepts, and the
    // scheduling status, which it does not know, an extension parameter.
    // A plain search first spares most files the rewrite of their whole text.
    if (prepared.contains(QLatin1String("CHARSET="), Qt::CaseInsensitive)) {
        static const QRegularExpression charset(
            QStringLiteral("CHARSET="), QRegularExpression::CaseInsensitiveOption);
        prepared.replace(charset, QStringLiteral("ENCODING="));
    }
    if (prepared.contains(QLatin1String("SCHEDULE-STATUS=")))
        prepared.replace(QStringLiteral("SCHEDULE-STATUS="), QStringLiteral("X-SCHEDULE-STATUS="));
    return _importIcsString(prepared);
}

WBRKCalendarElement *WBRKICSImporter::_importIcsString(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    if (text.isNull() || utf8.isNull()) {
        if (m_delegate)
            m_delegate->importerDidFailImportingIcsString(
                this, text, importError(QStringLiteral("ics string is not UTF8 compliant!")));
        return nullptr;
    }
    // Zones and contacts the records name are looked up once for the file.
    const WBRKIcalReadSession session;
    icalcomponent *root = icalparser_parse_string(utf8.constData());
    if (!root) {
        if (m_delegate)
            m_delegate->importerDidFailImportingIcsString(
                this, text, importError(QStringLiteral("ics string is not libical parsable!")));
        return nullptr;
    }
    const auto freeRoot = qScopeGuard([root] { icalcomponent_free(root); });
    if (m_delegate && !m_delegate->importerShouldImportCalendarElementComponent(this, root))
        return nullptr;
    if (icalproperty *method = icalcomponent_get_first_property(root, ICAL_METHOD_PROPERTY);
        method && icalproperty_get_method(method) != ICAL_METHOD_PUBLISH)
        return nullptr;

    std::unique_ptr<WBRKCalendarElementStore> stores[]
        = { WBRKCalendarElementStore::forTodoManager(m_todoManager),
              WBRKCalendarElementStore::forEventManager(eventManager()) };
    const icalcomponent_kind kinds[] = { ICAL_VTODO_COMPONENT, ICAL_VEVENT_COMPONENT };
    WBRKCalendarElement *running = nullptr;
    for (int k = 0; k < 2 && !m_shouldCancel; ++k) {
        // A store of the wrong kind (a task side that answers with events) is not used.
        WBRKCalendarElementStore *store
            = stores[k] && stores[k]->componentKind() == kinds[k] ? stores[k].get() : nullptr;
        if (!store)
            continue;
        // A cancel stops before the next component: every component read
        // is reported to the delegate, which may want to take it back.
        for (icalcomponent *c = icalcomponent_get_first_component(root, kinds[k]); c && !m_shouldCancel;
             c = icalcomponent_get_next_component(root, kinds[k])) {
            WBRKCalendarElement *element = importComponent(*store, c, running);
            running = element;
            if (element && m_delegate)
                m_delegate->importerDidImportElement(this, element);
        }
    }
    return running;
}

WBRKCalendarElement *WBRKICSImporter::importComponent(
    WBRKCalendarElementStore &store, icalcomponent *component, WBRKCalendarElement *running)
{
    const bool isTask = store.componentKind() == ICAL_VTODO_COMPONENT;
    icalproperty *recurrenceId = icalcomponent_get_first_property(component, ICAL_RECURRENCEID_PROPERTY);
    if (!recurrenceId) {
        // The same item imported before is read again into its element.
        WBRKCalendarElement *element = nullptr;
        if (const QString readId = readUniqueId(component); m_delegate && !readId.isEmpty()) {
            const QString earlierId = m_delegate->importerUniqueIdOfEarlierImportWithUniqueId(this, readId);
            if (!earlierId.isEmpty())
                element = store.findSourceWithUniqueId(earlierId);
            if (element && element->isDeleted())
                element = nullptr;
        }
        if (!element)
            element = store.insertNewElementToRead(component);
        if (!element)
            return nullptr;
        store.loadFromComponent(element, component, true, false);
        const QString newId = m_delegate
            ? m_delegate->importerDidCreateStandaloneOrSourceCalendarElement(this, element)
            : QString();
        element->setUniqueId(newId.isEmpty() ? WFKStringAdditions::uniqueString() : newId);
        if (m_delegate) {
            if (const QString category
                = m_delegate->categoryUniqueIdForImportedCalendarElement(element, this);
                !category.isEmpty())
                element->addCategoriesIds({ category });
        }
        if (!store.keepIfValid(element))
            return nullptr;
        store.startAlarms(element);
        return element;
    }

    // A detached occurrence: skipped without a UID or a known source.
    const char *uid = icalcomponent_get_uid(component);
    if (!uid || !*uid || !m_delegate)
        return running;
    const QString readId = QString::fromUtf8(uid);
    const QString sourceId = isTask
        ? m_delegate->importerSourceUniqueIdForDetachedTaskOccurenceWithUniqueId(this, readId)
        : m_delegate->importerSourceUniqueIdForDetachedEventOccurenceWithUniqueId(this, readId);
    if (sourceId.isEmpty())
        return running;
    WBRKCalendarElement *source = store.findSourceWithUniqueId(sourceId);
    if (WBRKCalendarElement *reused = store.loadIntoDetachedOccurrence(source, component, true, false)) {
        store.startAlarms(reused);
        return reused;
    }
    WBRKCalendarElement *occurrence = store.insertDetachedOccurrence(source, component, true, false);
    if (!occurrence)
        return nullptr;
    const QString newId = isTask
        ? m_delegate->importerUniqueIdForNewDetachedTaskOccurenceWithUniqueId(this, occurrence->uniqueId())
        : m_delegate->importerUniqueIdForNewDetachedEventOccurenceWithUniqueId(this, occurrence->uniqueId());
    occurrence->setUniqueId(newId.isEmpty() ? WFKStringAdditions::uniqueString() : newId);
    if (!store.keepIfValid(occurrence))
        return nullptr;
    store.startAlarms(occurrence);
    return occurrence;
}
