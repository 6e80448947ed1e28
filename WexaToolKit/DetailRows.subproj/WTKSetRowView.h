#pragma once

#include "WTKRowView.h"
#include "WTKSectionEnhancedRowDelegate.h"

#include <QPointer>
#include <QVariantList>

class WTKLabelAndMarkerRowView;

// Stands in the inspector for a group of repeating labelled values (phones,
// e-mails, attendees, alarms): an invisible row, one point high, bound to a
// list whose elements answer "label" and "value". For every element it makes
// one visible row in the inspector directly after itself, in list order,
// under its title view (the group's section header).
//
// It observes the bound list through the binder (a container's
// valueChanged(key) or an array controller): a change of the number of
// elements rebuilds the rows; a change that keeps the number updates the
// rows in place, so a field being edited keeps its focus and text.
// Subclasses replace buildRollOverRows with rows of their own kinds.
//
// It is the delegate of its section header: the subclasses answer the
// header's add button and disclosure title as they need.
class WTKSetRowView : public WTKRowView, public WTKSectionEnhancedRowDelegate
{
    Q_OBJECT
    Q_PROPERTY(QVariantList multivalues READ oldMultivalues WRITE setMultivaluesFromBinding)
public:
    explicit WTKSetRowView(const QRect &frame, QWidget *parent = nullptr);
    ~WTKSetRowView() override;

    // Binds the "multivalues" of the row to the list at the key path of the
    // container; any other name does nothing.
    void bind(const QString &binding, const QVariant &container, const QString &keyPath);
    void unbind(const QString &binding);
    QVariant multivaluesContainer() const { return m_container; }
    QString multivaluesKeyPath() const { return m_keyPath; }
    // The list now, read from the container.
    QVariantList multivalues() const;

    QVariantList oldMultivalues() const { return m_oldMultivalues; }
    void setOldMultivalues(const QVariantList &values) { m_oldMultivalues = values; }
    QList<WTKRowView *> internalSubviews() const;

    void setTitleView(WTKRowView *view) { m_titleView = view; }
    WTKRowView *titleView() const { return m_titleView; }
    void setDetailsView(QObject *view) { m_detailsView = view; }
    QObject *detailsView() const { return m_detailsView; }
    void setCurrentTitle(const QString &title) { m_currentTitle = title; }
    QString currentTitle() const { return m_currentTitle; }

    // The group may hide in read mode when it has no rows (or when the owner
    // says so); the section header asks the same question of its delegate.
    Q_INVOKABLE bool canBeHidden() const override;
    void setMustBeHidden(bool flag) override;
    bool mustBeEditedWhenEdited() const override { return false; }
    void setMaxWidth(qreal width) override;

    // Rebuilds the rows from the stored list now.
    virtual void refreshView();

    // While it lives, the rows of an inspector come and go out of sight: it
    // is hidden, when shown and holding no focus, and shown again at the
    // end. A row shown or hidden on its own in a shown window costs a search
    // of the widget under the pointer and a repaint of its own against all
    // the rows above it, both through the inspector's rows, so a card's
    // thousands of rows cost their number squared; shown with the
    // inspector, the rows cost neither.
    class [[nodiscard]] RowsChanging
    {
    public:
        explicit RowsChanging(QWidget *inspector);
        ~RowsChanging();
        RowsChanging(const RowsChanging &) = delete;
        RowsChanging &operator=(const RowsChanging &) = delete;

    private:
        QPointer<QWidget> m_inspector;
    };

protected:
    // Makes the rows for the stored list; the base makes label-and-marker
    // rows, or updates them in place when the number is unchanged.
    virtual void buildRollOverRows();
    // Inserts a generated row into the inspector after the set row and the
    // rows inserted before it.
    void insertGeneratedRow(WTKRowView *row);
    void removeGeneratedRows();
    // Takes a generated row out of the inspector and deletes it once control
    // is back in the event loop (it may be the row whose control asked).
    static void retireGeneratedRow(WTKRowView *row);
    // A generated row and its controls skip the repaints asked while they
    // are out of sight.
    static void dropRepaintsOutOfSight(QWidget *row);

    QList<QPointer<WTKRowView>> m_internalSubviews;

private:
    void setMultivaluesFromBinding(const QVariantList &values);
    void fillRow(WTKLabelAndMarkerRowView *row, const QVariant &element);

    QVariant m_container;
    QString m_keyPath;
    QVariantList m_oldMultivalues;
    QPointer<WTKRowView> m_titleView;
    QPointer<QObject> m_detailsView;
    QString m_currentTitle;
};
