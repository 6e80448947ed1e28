#pragma once

#include "WABContactRecordsTab.h"

#include <QList>
#include <QStringList>

#include <optional>

class WBRKEvent;
class WBRKEventManager;

// Which events the Events tab of a contact shows: the stored events and
// the occurrences in which the selected contacts take part, themselves or
// through their source, within a period (none: all time). Replies are not
// listed.
namespace WABEventForContactQuery {

inline const QString periodKey = QStringLiteral("3_EventForContactFilter");

QList<WBRKEvent *> events(WBRKEventManager *store, const QStringList &contactIds,
                          const std::optional<WABContactRecordsTab::Bounds> &bounds);

} // namespace WABEventForContactQuery
