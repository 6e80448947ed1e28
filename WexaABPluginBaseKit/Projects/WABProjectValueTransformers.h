#pragma once

#include "platform/ui/ValueTransformer.h"

#include <QDateTime>

#include <functional>

// What the project rows and columns show for a project's status, process
// and due date. Their users make their own; the details pane's binder,
// which finds transformers by name, makes one per binding.

// Status code ⇄ its text; reverse: a status entry ({"value", "displayValue"})
// or a code gives back the code.
class WABProjectStatusValueTransformer : public platform::ValueTransformer
{
public:
    QVariant transformedValue(const QVariant &value) const override;
    bool allowsReverseTransformation() const override { return true; }
    QVariant reverseTransformedValue(const QVariant &value) const override;
};

// Status → whether the due-date warning is hidden: yes for Delayed,
// Completed, On Hold and Cancelled (a missing status counts as 0).
class WABWarningStatusValueTransformer : public platform::ValueTransformer
{
public:
    QVariant transformedValue(const QVariant &value) const override;
};

// Process (a WABProjectProcess) → "Name (Domain) - 3 steps".
class WABProjectProcessValueTransformer : public platform::ValueTransformer
{
public:
    QVariant transformedValue(const QVariant &value) const override;
    static QString processDescription(const QString &name, const QString &domain, bool isDefaultProcess,
                                      qsizetype stepCount);
};

// Due date → "Project due in 3 days", "Project overdue since 1 day"; no
// text on the due day itself or without a date.
class WABProjectOverdueValueTransformer : public platform::ValueTransformer
{
public:
    using Clock = std::function<QDateTime()>;
    explicit WABProjectOverdueValueTransformer(Clock clock = {});
    void setClock(Clock clock) { m_clock = std::move(clock); }
    QVariant transformedValue(const QVariant &value) const override;

    // Whole days from now to the date, a partial day not counting (toward zero).
    static int wholeDaysBetween(const QDateTime &now, const QDateTime &date);
    static QString dueText(const QDateTime &now, const QDateTime &due);

private:
    Clock m_clock;
};

// Date → its relative short form without the time ("Today", "12/3/26").
class WABProjectRelativeDateValueTransformer : public platform::ValueTransformer
{
public:
    QVariant transformedValue(const QVariant &value) const override;
};
