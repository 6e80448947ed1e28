#pragma once

#include "WABTaskSourceRows.h"

#include "WTKImageTextCellDelegate.h"

#include <QHash>
#include <QImage>

#include <functional>

// Draws the rows of the task and event source lists: the section headings by
// their order, the row images, the counts and the button of person and
// company rows. Each module gives its own images (label dots in the
// category's colour over its own leaf).
//
// It draws its rows itself; being an image-text cell delegate lets the
// toolkit's tables hand it the presses on a row's button and remember that
// row as their last tracked row.
class WBRKTodoGroup;

class WABTaskSourceListRowDelegate : public WTKImageTextCellDelegate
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
    // Which rows show their count (every list but the local tasks one shows
    // a count of 1 or more whatever "ShowItems" says).
    void setCountRule(WABTaskSourceRows::CountRule rule) { m_countRule = rule; }
    // The strings table of the headings' titles (the tasks module's unless set).
    void setStringsTable(const char *table) { m_stringsTable = table; }
    // What a press on the row button of a person or company row does (the
    // list's clickActionActivated:, given the table); without one the
    // button is not drawn.
    void setRowButtonAction(std::function<void(QObject *sender)> action) { m_rowButtonAction = std::move(action); }
    // What the row at index shows: its source-row display with this list's headings.
    WABTaskSourceRows::Display displayAt(const QModelIndex &index) const;

    // The image a row of that kind and key shows: the module's, else for a
    // person, company or unknown person the filter lists' own icon; null
    // for none.
    QImage rowImage(WABTaskSourceRows::RowImage image, const QString &key) const;

    // The tool tip of a row (none: an empty text), as the list decides it.
    void setToolTips(std::function<QString(const WBRKTodoGroup *)> toolTips) { m_toolTips = std::move(toolTips); }
    QString toolTipAt(const QModelIndex &index) const;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    // A press on a shown row button runs the button's action and is taken,
    // and so is a double click there; anything else is left to the table.
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

private:
    RowImages m_images;
    WABTaskSourceRows::CountRule m_countRule = WABTaskSourceRows::CountRule::OneOrMore;
    const char *m_stringsTable = "TasksStrings";
    std::function<void(QObject *sender)> m_rowButtonAction;
    QHash<int, QString> m_headingTexts;
    std::function<QString(const WBRKTodoGroup *)> m_toolTips;
    std::function<QString(const WBRKTodoGroup *)> m_titles;
};
