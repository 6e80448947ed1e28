#pragma once

#include <QDateTime>
#include <QStyledItemDelegate>

#include <functional>

class WABProject;

// The project browser's own drawing of its list's cells, for a list that
// does not draw them itself: the "summary" title in the bold font of the
// row size, the start, due and completion dates as relative dates
// ("Today", "Tomorrow"...), and the note picture of "hasNote". Every other
// column is drawn as the list's model gives it. The decisions are
// WABProjectBrowserRules::cellLook().
class WABProjectCellDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit WABProjectCellDelegate(QObject *parent = nullptr);

    // The clock relative dates are told against (tests fix it).
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }
    QDateTime now() const { return m_clock ? m_clock() : QDateTime::currentDateTime(); }

    // The bold title font of a list: the toolkit's bold details font of the
    // pixel size the row size gave the list (its "boldFontSize" property), else
    // the regular font made bold.
    static QFont titleFont(const QWidget *table, const QFont &regular);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    std::function<QDateTime()> m_clock;
};
