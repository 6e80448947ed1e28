#pragma once

#include <QImage>
#include <QStyledItemDelegate>

#include <functional>

class WABProjectGroup;

// Draws the rows of the project filter sidebar: headings in small grey
// capitals, the icon of "All Projects", of a smart filter or of a contact
// (person, company or unknown), a category's colour dot (an empty ring for
// "No Category") before the name, the count of "All Projects" at the right,
// and on person and company rows a button that opens the contact.
class WABProjectFilterCell : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit WABProjectFilterCell(QObject *parent = nullptr);

    // What a click on a contact row's button does with the row.
    void setRowButtonAction(std::function<void(WABProjectGroup *)> action) { m_rowButtonAction = std::move(action); }

    // Where a row's picture shows its mark (a category's dot, a contact's
    // figure), in a row of that rectangle.
    static QRect dotRect(const QRect &row);
    // The 16-point picture of a category row: the projects' picture with
    // the category's dot, or the no-category picture.
    static QImage categoryImage(const QColor &color, bool noCategory);
    // The contact button of a row of that rectangle.
    static QRect buttonRect(const QRect &row);
    // Whether a row shows the contact button: person and company rows.
    static bool hasRowButton(const WABProjectGroup *group);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

private:
    std::function<void(WABProjectGroup *)> m_rowButtonAction;
};
