#pragma once

#include "WTKDelegatePointer.h"
#include "WTKDetailsViewDelegate.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

class WABProject;
class WABProjectCustomValueSetRowView;
class WABProjectOverDueRowView;
class WABProjectOwnerDetailsView;
class QLineEdit;
class WCLKPriorityRowView;
class WTKScrollView;

// The scrolling inspector of one project: the overdue banner, title and
// picture, modification date, process, priority, status, completion date,
// category, percentage, location, web address, start and due dates, custom
// fields and note. Each row's control (or the row, for the date rows and
// the custom fields) is filed under a fixed key in viewsDictionary(),
// through which the details controller binds them.
class WABProjectDetailsView : public QWidget
{
    Q_OBJECT

public:
    explicit WABProjectDetailsView(const QSize &size = QSize(280, 84), QWidget *parent = nullptr);
    ~WABProjectDetailsView() override;

    // The keys, in the order the rows are built.
    static QStringList viewKeys();
    const QHash<QString, QWidget *> &viewsDictionary() const { return m_views; }
    QWidget *viewForKey(const QString &key) const { return m_views.value(key); }
    WABProjectOwnerDetailsView *detailsView() const { return m_detailsView; }
    WTKScrollView *scrollView() const { return m_scrollView; }
    WABProjectOverDueRowView *overDueRow() const { return m_overDueRow; }
    WABProjectCustomValueSetRowView *customFieldsRow() const { return m_customFields; }
    // The text naming the priority, beside the priority row's slider.
    QLineEdit *priorityTextField() const;

    // The inner inspector's delegate (not owned).
    void setDelegate(WTKDetailsViewDelegate *delegate);
    WTKDetailsViewDelegate *delegate() const { return m_delegate.get(); }

    WABProject *object() const;
    void setObject(WABProject *project);
    WABProject *editedObject() const;
    void setEditedObject(WABProject *project);
    void setEdited(bool flag);
    bool isEdited() const;

    // Enters or leaves edit mode: the shown project is the edited one while
    // editing, none after.
    void quickEdit();
    void edit() { quickEdit(); }
    // title, process, priority, status, category, percent, location, web
    // address, start and due dates, the custom fields, note, back to title.
    void resetKeyViews();
    // The chain resetKeyViews() builds, first view first (tests).
    QList<QWidget *> keyViewChain() const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    // Tab from the note comes back to the title, back-tab from the title
    // goes to the note.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildRows();

    WTKScrollView *m_scrollView = nullptr;
    WABProjectOwnerDetailsView *m_detailsView = nullptr;
    WABProjectOverDueRowView *m_overDueRow = nullptr;
    WABProjectCustomValueSetRowView *m_customFields = nullptr;
    WCLKPriorityRowView *m_priorityRow = nullptr;
    QHash<QString, QWidget *> m_views;
    WTKDelegatePointer<WTKDetailsViewDelegate> m_delegate;
};
