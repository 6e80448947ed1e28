#pragma once

#include "WDVKError.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class WDVKCalendarCollection;
class WDVKResource;
class WDVKXMLNode;

// What each discovery step reads from a parsed answer. Elements are found by
// local name in document order.
namespace WDVKAnswers {

// The texts of the children of the first principal-collection-set; an error
// with the document when there is none.
QStringList principalCollectionSet(const std::shared_ptr<const WDVKXMLNode> &document, WDVKError &error);
// The text of the one child of the first current-user-principal (never
// null); an error with the document unless there is exactly one.
QString currentUserPrincipal(const std::shared_ptr<const WDVKXMLNode> &document, WDVKError &error);

// What a principal's properties hold; each field only when present.
struct PrincipalFields
{
    std::optional<QString> displayName;
    std::optional<QString> calendarHome; // first child of calendar-home-set
    std::optional<QString> mailto;       // first "mailto:" address, scheme removed in any case
    std::shared_ptr<const WDVKXMLNode> document;
};
PrincipalFields principalFields(const std::shared_ptr<const WDVKXMLNode> &document);

// The calendar one response of a Depth 1 answer on a calendar home
// describes; null when it is not a calendar.
std::shared_ptr<WDVKCalendarCollection> calendarCollection(const WDVKXMLNode &response);
// The calendars of a Depth 1 answer on a calendar home, in response order.
QList<std::shared_ptr<WDVKCalendarCollection>> calendarCollections(const WDVKXMLNode &document);
// The resource one response of a Depth 1 answer on a calendar describes;
// null for the calendar's own entry and for a response without a path.
// Calendar data only when asked for.
std::shared_ptr<WDVKResource> resource(const WDVKXMLNode &response,
                                       const std::shared_ptr<WDVKCalendarCollection> &calendar, bool withData);
// The resources of a Depth 1 answer on a calendar, without its own entry.
QList<std::shared_ptr<WDVKResource>> resources(const WDVKXMLNode &document,
                                               const std::shared_ptr<WDVKCalendarCollection> &calendar,
                                               bool withData);

// An error of code -1 carrying the document.
WDVKError documentError(const QString &description, const std::shared_ptr<const WDVKXMLNode> &document);

} // namespace WDVKAnswers
