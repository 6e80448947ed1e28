#include "WCMKCardRules.h"

#include <QHash>
#include <QTimeZone>

namespace WCMKCardRules {

namespace {

QString byEntity(const QString &entity, const QHash<QString, QString> &table, const QString &fallback)
{
    return table.value(entity, fallback);
}

} // namespace

QString iconNameForEntity(const QString &entity)
{
    static const QHash<QString, QString> icons{
        {QStringLiteral("Call"), QStringLiteral("ComCenterPhone")}, {QStringLiteral("Fax"), QStringLiteral("ComCenterFax")},
        {QStringLiteral("Email"), QStringLiteral("ComCenterEmail")},
        {QStringLiteral("Document"), QStringLiteral("ComCenterDoc")},
        {QStringLiteral("Chat"), QStringLiteral("ComCenterChat")}, {QStringLiteral("Sms"), QStringLiteral("ComCenterSms")}};
    return icons.value(entity);
}

QString taskSummaryKey(const QString &entity)
{
    static const QHash<QString, QString> keys{
        {QStringLiteral("Call"), QStringLiteral("New task from phone call communication")},
        {QStringLiteral("Email"), QStringLiteral("New task from email communication")},
        {QStringLiteral("Document"), QStringLiteral("New task from mailing communication")},
        {QStringLiteral("Fax"), QStringLiteral("New task from fax communication")},
        {QStringLiteral("Chat"), QStringLiteral("New task from chat communication")},
        {QStringLiteral("Sms"), QStringLiteral("New task from SMS communication")}};
    return byEntity(entity, keys, QStringLiteral("New task from communication"));
}

QString eventSummaryKey(const QString &entity)
{
    static const QHash<QString, QString> keys{
        {QStringLiteral("Call"), QStringLiteral("New appointment from phone call communication")},
        {QStringLiteral("Email"), QStringLiteral("New appointment from email communication")},
        {QStringLiteral("Document"), QStringLiteral("New appointment from mailing communication")},
        {QStringLiteral("Fax"), QStringLiteral("New appointment from fax communication")},
        {QStringLiteral("Chat"), QStringLiteral("New appointment from chat communication")},
        {QStringLiteral("Sms"), QStringLiteral("New appointment from SMS communication")}};
    return byEntity(entity, keys, QStringLiteral("New appointment from communication"));
}

QPair<QDateTime, QDateTime> eventSpanFrom(const QDateTime &now)
{
    const QDateTime hour(now.date(), QTime(now.time().hour(), 0), now.timeZone());
    const QDateTime start = hour.addSecs(3600);
    return {start, start.addSecs(3600)};
}

CloseAction closeAction(bool windowEdited, bool dontWarnDefault)
{
    if (!windowEdited)
        return CloseAction::Close;
    return dontWarnDefault ? CloseAction::SaveAndClose : CloseAction::Ask;
}

PromptOutcome promptOutcome(int button)
{
    switch (button) {
    case 0:
        return PromptOutcome::SaveAndClose;
    case 1:
        return PromptOutcome::CloseWithoutSaving;
    default:
        return PromptOutcome::Stay;
    }
}

bool isActionEnabled(CardAction action, bool recordEditable, bool editing, bool delegateAllowsEdition)
{
    switch (action) {
    case CardAction::Save:
        return editing;
    case CardAction::QuickEdit:
        return false;
    case CardAction::Edit:
        return recordEditable && !editing && delegateAllowsEdition;
    case CardAction::MarkWithLabel:
    case CardAction::Other:
        return true;
    }
    return true;
}

} // namespace WCMKCardRules
