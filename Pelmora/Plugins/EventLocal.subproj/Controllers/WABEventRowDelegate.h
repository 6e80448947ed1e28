#pragma once

#include "WABEventCellLook.h"

#include <QStyledItemDelegate>

#include <functional>

class WBRKEvent;

// Draws the cells of an event table (the events list, the events of a
// contact): rows in the colour of their category or subscription, texts in
// it or grey while the event is quick edited, the all-day flag and the
// type image with the category's dot, the alarm, recurrence and note pictures,
// the dates as the lists write them and the struck-out titles the
// preferences ask for.
class WABEventRowDelegate : public QStyledItemDelegate
{
public:
    // `columns`: the identifiers of the model's columns, in model order.
    WABEventRowDelegate(QStringList columns, QObject *parent = nullptr);

    // The unique id of the event being quick edited (none: empty).
    void setQuickEditedId(std::function<QString()> quickEdited) { m_quickEdited = std::move(quickEdited); }
    // The informative text of the alert that refuses an invitation's edit,
    // when the list words it its own way (empty: the events pane's).
    void setInvitationInformativeKey(const QString &key) { m_invitationInformativeKey = key; }
    // Whether the all-day and appointment flags take the event's category
    // colour whatever "WABLabelControllerColorIcon" says (a contact's
    // events); by default they follow it (the events pane).
    void setFlagsAlwaysColoured(bool always) { m_flagsAlwaysColoured = always; }
    // The colour settings a cell of the column is drawn with.
    WABEventCellLook::Settings cellSettings(const QString &column) const;

    // The text of a cell; empty for the image columns and for the flag
    // columns, which show the browser base's pictures.
    static QString cellText(const WBRKEvent *event, const QString &column, int width, const QDateTime &now,
                            const WABEventCellLook::Colour &colour);
    // The picture of an image column (a null image for none).
    static QImage cellImage(const WBRKEvent *event, const QString &column, const WABEventCellLook::Colour &colour,
                            const WABEventCellLook::Settings &settings);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    // The type's cell editor, once the list's guard lets the event be
    // edited there (an invitation is refused with an alert); none for the
    // event being quick edited.
    // The type column is edited with the pop-up of types (the fixed ones,
    // then the user's own); a choice is kept at once.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

protected:
    // The cell's text is the one paint() draws at the option's width, so
    // that what reads the option (type-select, sizes) sees what shows.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    QStringList m_columns;
    std::function<QString()> m_quickEdited;
    QString m_invitationInformativeKey;
    bool m_flagsAlwaysColoured = false;
};
