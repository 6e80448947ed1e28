#include "ListCompleter.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QLineEdit>

namespace platform {

namespace {

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

} // namespace

CompletionRange userCompletionRange(const QString &text)
{
    const qsizetype comma = text.lastIndexOf(QLatin1Char(','));
    qsizetype start = comma + 1;
    qsizetype end = text.size();
    while (start < end && isBlank(text.at(start)))
        ++start;
    while (end > start && isBlank(text.at(end - 1)))
        --end;
    if (start == end)
        return {};
    // The last occurrence of the trimmed item is the item itself: nothing
    // after it but blanks.
    return { start, end - start };
}

QString textWithCompletion(const QString &text, const QString &completion)
{
    const CompletionRange range = userCompletionRange(text);
    if (!range.isValid())
        return text;
    QString out = text;
    return out.replace(range.start, range.length, completion);
}

QStringList ListCompleter::splitPath(const QString &path) const
{
    const CompletionRange range = userCompletionRange(path);
    // An empty item matches nothing: U+FFFF never starts an entry.
    return { range.isValid() ? path.mid(range.start, range.length) : QString(QChar(0xFFFF)) };
}

QString ListCompleter::pathFromIndex(const QModelIndex &index) const
{
    const QString chosen = QCompleter::pathFromIndex(index);
    const auto *edit = qobject_cast<const QLineEdit *>(widget());
    return edit ? textWithCompletion(edit->text(), chosen) : chosen;
}

bool ListCompleter::eventFilter(QObject *watched, QEvent *event)
{
    // Return or Enter with the list open and no row highlighted takes the
    // first completion offered, not the typed beginning of one.
    if (event->type() == QEvent::KeyPress && popup() && watched == popup() && popup()->isVisible()) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        QAbstractItemModel *offered = popup()->model();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !popup()->currentIndex().isValid() && offered
            && offered->rowCount() > 0)
            popup()->setCurrentIndex(offered->index(0, 0));
    }
    return QCompleter::eventFilter(watched, event);
}

} // namespace platform
