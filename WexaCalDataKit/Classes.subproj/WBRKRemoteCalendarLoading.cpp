#include "WBRKRemoteCalendarLoading.h"

#include "WBRKCalendarElement.h"
#include "WBRKCalendarElementStore.h"
#include "WBRKIcalReadSession.h"
#include "WBRKIcalTimeAdditions.h"

#include "platform/foundation/Log.h"

#include <QScopeGuard>
#include <QStringDecoder>

namespace WBRKRemoteCalendarLoading {

namespace {

QString decodedText(const QByteArray &data)
{
    QStringDecoder utf8(QStringConverter::Utf8);
    const QString text = utf8.decode(data);
    if (!utf8.hasError())
        return text;
    QStringDecoder roman("macintosh");
    return roman.isValid() ? roman.decode(data) : QString::fromLatin1(data);
}

// The text libical is given: UTF-8 (other bytes read as Mac Roman) with
// SCHEDULE-STATUS parameters renamed, which the parser refuses. Valid UTF-8
// without a byte order mark or the parameter, what peers send, is parsed as
// it came rather than decoded and encoded again.
QByteArray parseableText(const QByteArray &data)
{
    static const QByteArray kScheduleStatus = QByteArrayLiteral("SCHEDULE-STATUS=");
    if (!data.startsWith("\xEF\xBB\xBF") && !data.contains(kScheduleStatus) && QByteArrayView(data).isValidUtf8())
        return data;
    QString text = decodedText(data);
    text.replace(QLatin1String(kScheduleStatus), QStringLiteral("X-SCHEDULE-STATUS="));
    return text.toUtf8();
}

// Reads the components of the store's kind into new elements and detached
// occurrences; answers the new elements that were kept.
QList<WBRKCalendarElement *> readComponents(WBRKCalendarElementStore &store, icalcomponent *root)
{
    // Zones and contacts the records name are looked up once for the file.
    const WBRKIcalReadSession session;
    const icalcomponent_kind kind = store.componentKind();
    QList<WBRKCalendarElement *> newSources;
    for (icalcomponent *c = icalcomponent_get_first_component(root, kind); c;
         c = icalcomponent_get_next_component(root, kind)) {
        if (!icalcomponent_get_first_property(c, ICAL_RECURRENCEID_PROPERTY)) {
            WBRKCalendarElement *element = store.insertNewElementToRead(c);
            if (!element)
                continue;
            store.loadFromComponent(element, c, false, true);
            if (store.keepIfValid(element))
                newSources.append(element);
            else if (kind == ICAL_VEVENT_COMPONENT)
                platform::log(QStringLiteral("*** Cannot be added to the shared Events: %1 ***")
                                  .arg(QString::fromUtf8(icalcomponent_get_uid(c))));
            continue;
        }
        const char *uid = icalcomponent_get_uid(c);
        if (!uid || !*uid)
            continue;
        WBRKCalendarElement *source = store.findSourceWithUniqueId(QString::fromUtf8(uid));
        if (store.loadIntoDetachedOccurrence(source, c, false, true))
            continue;
        if (WBRKCalendarElement *occurrence = store.insertDetachedOccurrence(source, c, false, true))
            store.keepIfValid(occurrence);
    }
    return newSources;
}

} // namespace

bool loadComponents(WBRKCalendarElementStore &store, const QByteArray &data, const WBRKDayWindows &windows)
{
    if (data.isEmpty())
        return false;
    icalerror_set_errors_are_fatal(0);
    icalcomponent *root = icalparser_parse_string(parseableText(data).constData());
    if (!root)
        return false;
    const auto freeRoot = qScopeGuard([root] { icalcomponent_free(root); });

    const QList<WBRKCalendarElement *> newSources = readComponents(store, root);

    if (windows.kind == WBRKDayWindows::Kind::NoExpansion)
        return true;
    const QDateTime latest = windows.latest();
    const QDateTime reference = latest.isValid() ? latest : QDateTime::currentDateTime();
    for (WBRKCalendarElement *source :
        store.findInfiniteSourcesBeforeDate(WBRKIcalTimeAdditions::rightDateFromDate(reference)))
        source->setRecurrenceRefDate(reference);
    for (WBRKCalendarElement *source : newSources) {
        // Only elements with a rule have occurrences to make.
        if (!source->isDeleted() && WBRKCalendarElement::isRuleSet(source->recurrence()))
            store.resetRecurrence(source, source->isInvitation() ? 2 : 1, false, windows);
    }
    return true;
}

} // namespace WBRKRemoteCalendarLoading
