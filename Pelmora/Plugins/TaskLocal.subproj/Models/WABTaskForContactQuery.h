#pragma once

#include "platform/foundation/Predicate.h"
#include "platform/objectstore/FetchRequest.h"

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QStringList>

#include <optional>

class WBRKTodo;
class WBRKTodoManager;

namespace platform {
struct ContextNotification;
}

// Which tasks the Tasks tab of a contact shows: the tasks (and generated
// occurrences) in which the selected contacts take part, themselves or
// through their source, within a period (all, this month, this week of
// ISO 8601, today). Up to the contact tabs' limit of contacts
// (WABContactRecordsTab::maximumContacts) are looked at; more show nothing,
// like no contact at all.
namespace WABTaskForContactQuery {

enum Period { All = 0, ThisMonth = 1, ThisWeek = 2, Today = 3 };
inline const QString periodKey = QStringLiteral("3_TaskForContactFilter");

using Bounds = QPair<QDateTime, QDateTime>;

// 00:00:00 of the period's first day to 23:59:59 of its last, in the
// default time zone; none for All (and any other value).
std::optional<Bounds> periodBounds(int period, const QDate &today);

// The predicate of the tasks of the contacts; invalid for no contact or
// too many.
platform::Predicate predicate(const QStringList &contactIds, const std::optional<Bounds> &bounds);

// The request of the stored tasks shown; with bounds the occurrences of
// the period are generated first. None for no contact or too many.
std::optional<platform::FetchRequest> fetchRequest(WBRKTodoManager *store, const QStringList &contactIds,
                                                   const std::optional<Bounds> &bounds);
// The stored tasks of the request and the generated occurrences whose
// source has one of the contacts. A fetch that fails lists no task; the
// error is shown to the user and logged.
QList<WBRKTodo *> tasks(WBRKTodoManager *store, const QStringList &contactIds, const std::optional<Bounds> &bounds);

// Whether a save changes which tasks are shown: only a change of attendees
// does; other changes reach the rows through their bindings.
bool saveNeedsRefetch(const platform::ContextNotification &notification);

} // namespace WABTaskForContactQuery
