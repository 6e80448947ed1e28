#include "WABSourceButtons.h"

#include "WABListCellPainter.h"

#include "WBRKEvent.h"

#include <QMouseEvent>
#include <QTableView>

namespace {

// Presses of the left button on a list's viewport, offered to a handler
// that answers whether it took the press.
class SourceButtonFilter : public QObject
{
public:
    SourceButtonFilter(std::function<bool(const QPoint &)> pressed, QObject *parent)
        : QObject(parent)
        , m_pressed(std::move(pressed))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonPress) {
            auto *press = static_cast<QMouseEvent *>(event);
            if (press->button() == Qt::LeftButton && m_pressed(press->position().toPoint()))
                return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<bool(const QPoint &)> m_pressed;
};

} // namespace

void WABSourceButtons::watch(QTableView *table, std::function<QString(int column)> columnAt,
                             std::function<WBRKEvent *(int row)> eventAt,
                             std::function<void(WBRKEvent *source)> openSource)
{
    watch(
        table, std::move(columnAt), [eventAt = std::move(eventAt)](int row) -> WBRKCalendarElement * { return eventAt(row); },
        [openSource = std::move(openSource)](WBRKCalendarElement *source) {
            if (auto *event = qobject_cast<WBRKEvent *>(source))
                openSource(event);
        },
        QStringLiteral("summary"));
}

void WABSourceButtons::watch(QTableView *table, std::function<QString(int column)> columnAt,
                             std::function<WBRKCalendarElement *(int row)> recordAt,
                             std::function<void(WBRKCalendarElement *source)> openSource, const QString &titleColumn)
{
    table->viewport()->installEventFilter(new SourceButtonFilter(
        [table, columnAt = std::move(columnAt), recordAt = std::move(recordAt), openSource = std::move(openSource),
         titleColumn](const QPoint &at) {
            const QModelIndex index = table->indexAt(at);
            if (!index.isValid() || columnAt(index.column()) != titleColumn)
                return false;
            WBRKCalendarElement *record = recordAt(index.row());
            if (!record || !record->isRecurrence()
                || !WABListCellPainter::actionButtonRect(table->visualRect(index)).contains(at))
                return false;
            if (WBRKCalendarElement *source = record->sourceCalendarElement())
                openSource(source);
            return true;
        },
        table->viewport()));
}
