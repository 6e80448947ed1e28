#pragma once

#include <QCompleter>
#include <QString>

namespace platform {

// Where completion works in a text: the last comma-separated item, trimmed
// of spaces and tabs, found again from the end. No range (start -1) when
// that item is empty, so nothing is offered.
struct CompletionRange
{
    qsizetype start = -1;
    qsizetype length = 0;
    bool isValid() const { return start >= 0; }
};
CompletionRange userCompletionRange(const QString &text);
// The text with its completion range replaced by the chosen completion (the
// text unchanged when it has no range).
QString textWithCompletion(const QString &text, const QString &completion);

// A completer of a line edit that completes only the last item of a
// comma-separated list ("ann@x.org, bo" offers what starts with "bo" and
// choosing "bob@y.org" keeps "ann@x.org, "). Every list completion of the
// program uses it, so the rule holds everywhere. Return with the list open
// and no row highlighted takes the first completion.
class ListCompleter : public QCompleter
{
    Q_OBJECT
public:
    using QCompleter::QCompleter;

    QStringList splitPath(const QString &path) const override;
    QString pathFromIndex(const QModelIndex &index) const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace platform
