#pragma once

#include "WABTaskSourceRows.h"

#include <QHash>
#include <QImage>
#include <QStyledItemDelegate>

#include <functional>

// Draws the rows of the task and event source lists: the section headings by
// their order, the row images, the badges. Each module gives its own images
// (label dots in the category's colour over its own leaf).
class WBRKTodoGroup;

class WABTaskSourceListRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    // The row's image from its kind and its reference (the category's
    // unique id of a category row, the address of a subscription row).
    using RowImages = std::function<QImage(WABTaskSourceRows::RowImage image, const QString &reference)>;

    explicit WABTaskSourceListRowDelegate(RowImages images, QObject *parent = nullptr);

    // A heading of this list that reads otherwise than the shared one (a peer's
    // categories are "SHARED CATEGORIES").
    void setHeadingText(int order, const QString &text) { m_headingTexts.insert(order, text); }
    // The title of a row that reads otherwise than its name (the events'
    // birthday subscription is "Birthdays"); an empty text keeps the name.
    void setTitles(std::function<QString(const WBRKTodoGroup *)> titles) { m_titles = std::move(titles); }
    // What the row at index shows: its source-row display with this list's headings.
    WABTaskSourceRows::Display displayAt(const QModelIndex &index) const;

    // The tool tip of a row (none: an empty text), as the list decides it.
    void setToolTips(std::function<QString(const WBRKTodoGroup *)> toolTips) { m_toolTips = std::move(toolTips); }
    QString toolTipAt(const QModelIndex &index) const;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    RowImages m_images;
    QHash<int, QString> m_headingTexts;
    std::function<QString(const WBRKTodoGroup *)> m_toolTips;
    std::function<QString(const WBRKTodoGroup *)> m_titles;
};
