#include "WABProjectValueTransformers.h"

#include "WABPluginStrings.h"
#include "WABProjectBrowserRules.h"
#include "WABProjectLabels.h"
#include "WABProjectProcess.h"
#include "WABProjectStep.h"

namespace {

// A translated format with one "%d" or "%@" in it, filled.
QString fill(const QString &format, const QString &value)
{
    QString text = format;
    for (const QString &token : {QStringLiteral("%d"), QStringLiteral("%@")}) {
        const qsizetype at = text.indexOf(token);
        if (at >= 0)
            return text.replace(at, token.size(), value);
    }
    return text;
}

} // namespace

QVariant WABProjectStatusValueTransformer::transformedValue(const QVariant &value) const
{
    if (!value.isValid() || value.isNull())
        return {};
    const QString text = WABHumanReadableProjectStatus(value.toInt());
    return text.isNull() ? QVariant() : QVariant(text);
}

QVariant WABProjectStatusValueTransformer::reverseTransformedValue(const QVariant &value) const
{
    if (value.metaType().id() == QMetaType::QVariantMap)
        return value.toMap().value(QStringLiteral("value"));
    return value;
}

QVariant WABWarningStatusValueTransformer::transformedValue(const QVariant &value) const
{
    switch (value.toInt()) {
    case 1:
    case 4:
    case 16:
    case 32:
        return true;
    default:
        return false;
    }
}

QString WABProjectProcessValueTransformer::processDescription(const QString &name, const QString &domain,
                                                              bool isDefaultProcess, qsizetype stepCount)
{
    QString text = isDefaultProcess ? WABProjectString("No Defined Process") : name;
    if (!domain.isEmpty())
        text += fill(WABProjectString(" (%@)"), domain);
    if (stepCount == 0)
        text += WABProjectString(" - No step");
    else if (stepCount == 1)
        text += WABProjectString(" - 1 step");
    else
        text += fill(WABProjectString(" - %d steps"), QString::number(stepCount));
    return text;
}

QVariant WABProjectProcessValueTransformer::transformedValue(const QVariant &value) const
{
    auto *process = qobject_cast<WABProjectProcess *>(value.value<QObject *>());
    if (!process)
        return {};
    return processDescription(process->name(), process->domain(), process->isDefaultProcess(),
                              process->orderedSteps().size());
}

WABProjectOverdueValueTransformer::WABProjectOverdueValueTransformer(Clock clock) : m_clock(std::move(clock)) {}

int WABProjectOverdueValueTransformer::wholeDaysBetween(const QDateTime &now, const QDateTime &date)
{
    const QDateTime from = now.toLocalTime();
    const QDateTime to = date.toLocalTime();
    qint64 days = from.date().daysTo(to.date());
    if (days > 0 && from.addDays(days) > to)
        --days;
    else if (days < 0 && from.addDays(days) < to)
        ++days;
    return int(days);
}

QString WABProjectOverdueValueTransformer::dueText(const QDateTime &now, const QDateTime &due)
{
    if (!due.isValid())
        return {};
    const int days = wholeDaysBetween(now, due);
    if (days >= 2)
        return fill(WABPluginString("Project due in %d days"), QString::number(days));
    if (days == 1)
        return WABPluginString("Project due in 1 day");
    if (days == -1)
        return WABPluginString("Project overdue since 1 day");
    if (days <= -2)
        return fill(WABPluginString("Project overdue since %d days"), QString::number(-days));
    return {};
}

QVariant WABProjectOverdueValueTransformer::transformedValue(const QVariant &value) const
{
    const QDateTime due = value.toDateTime();
    if (!due.isValid())
        return {};
    return dueText(m_clock ? m_clock() : QDateTime::currentDateTime(), due);
}

QVariant WABProjectRelativeDateValueTransformer::transformedValue(const QVariant &value) const
{
    const QString text = WABProjectBrowserRules::dateCellTitle(value.toDateTime());
    return text.isEmpty() ? QVariant() : QVariant(text);
}

// The details pane binds its rows through the binder, which finds
// transformers by name; each binding gets its own.
namespace {
template <typename T>
std::shared_ptr<platform::ValueTransformer> make()
{
    return std::make_shared<T>();
}
const bool transformersRegistered = [] {
    using platform::ValueTransformer;
    ValueTransformer::setValueTransformerFactoryForName(make<WABProjectStatusValueTransformer>,
                                                        QStringLiteral("WABProjectStatusValueTransformer"));
    ValueTransformer::setValueTransformerFactoryForName(make<WABWarningStatusValueTransformer>,
                                                        QStringLiteral("WABWarningStatusValueTransformer"));
    ValueTransformer::setValueTransformerFactoryForName(make<WABProjectProcessValueTransformer>,
                                                        QStringLiteral("WABProjectProcessValueTransformer"));
    ValueTransformer::setValueTransformerFactoryForName(make<WABProjectOverdueValueTransformer>,
                                                        QStringLiteral("WABProjectOverdueValueTransformer"));
    ValueTransformer::setValueTransformerFactoryForName(make<WABProjectRelativeDateValueTransformer>,
                                                        QStringLiteral("WABProjectRelativeDateValueTransformer"));
    return true;
}();
} // namespace
