#pragma once

#include <QString>
#include <QUrl>

class WCLKPriorityRowView;
class WTKDetailsView;
class WTKRolloverLabelRowView;

// Rows the calendar inspectors add to the record inspector: each is made as
// wide as the inspector, added last and laid out.
namespace WCLKDetailsAccessors {

WCLKPriorityRowView *addPriorityRowView(WTKDetailsView *inspector, const QString &label, qreal leftWidth = 90);
// A roll-over row whose value is a link: a click opens it when
// openableLink allows it.
WTKRolloverLabelRowView *addRolloverURLRowView(WTKDetailsView *inspector, const QString &label,
                                               qreal leftWidth = 90);

// The link a URL row may open: http, https and mailto only; an empty URL
// for anything else (files, scripts, other schemes, text without scheme).
QUrl openableLink(const QString &text);

} // namespace WCLKDetailsAccessors
