#pragma once

#include <QDateTime>
#include <QPair>
#include <QString>

// The decisions of the communication card window, as plain functions.
namespace WCMKCardRules {

// The title-bar icon of a kind by entity name; empty for an unknown kind.
QString iconNameForEntity(const QString &entity);
// The summaries of a task or an event made from a communication of a kind
// (strings-table keys).
QString taskSummaryKey(const QString &entity);
QString eventSummaryKey(const QString &entity);
// An event made now runs from the next full hour for one hour.
QPair<QDateTime, QDateTime> eventSpanFrom(const QDateTime &now);

// What closing a window with unsaved edits does.
enum class CloseAction { Close, SaveAndClose, Ask };
CloseAction closeAction(bool windowEdited, bool dontWarnDefault);
// The answer to the close prompt: save, close, or stay in edition.
enum class PromptOutcome { SaveAndClose, CloseWithoutSaving, Stay };
PromptOutcome promptOutcome(int button);

// The card's menu items by what they do, and whether each is enabled.
enum class CardAction { Save, QuickEdit, Edit, MarkWithLabel, Other };
bool isActionEnabled(CardAction action, bool recordEditable, bool editing, bool delegateAllowsEdition);

} // namespace WCMKCardRules
