#pragma once

#include <QObject>
#include <QVariantMap>

// The merge of event and task keys as callers that do not link this library
// reach it: the shared instance registered under the class names
// "EventMerge" and "TodoMerge", asked by method name.
class WCLKMergeService : public QObject
{
    Q_OBJECT

public:
    explicit WCLKMergeService(QObject *parent = nullptr);

    // The text with the keys under the prefix replaced from the dictionary
    // form of an event or a task; unknown keys stay.
    Q_INVOKABLE QString eventMergeFromTemplate(const QVariantMap &record, const QString &text,
                                               const QString &prefix) const;
    Q_INVOKABLE QString todoMergeFromTemplate(const QVariantMap &record, const QString &text,
                                              const QString &prefix) const;
    // The same for HTML texts: each value is escaped.
    Q_INVOKABLE QString eventMergeHtmlFromTemplate(const QVariantMap &record, const QString &text,
                                                   const QString &prefix) const;
    Q_INVOKABLE QString todoMergeHtmlFromTemplate(const QVariantMap &record, const QString &text,
                                                  const QString &prefix) const;
};
