#pragma once

#include "WABCategoryPanelListView.h"

#include <QPointer>

// The list of contacts. It takes part in the category panel and passes the
// contact commands of the menus and toolbars on to its command target, or
// to its data source when it has none.
class WABContactTableView : public WABCategoryPanelListView<WTKTableView>
{
    Q_OBJECT

public:
    explicit WABContactTableView(QWidget *parent = nullptr);
    ~WABContactTableView() override;

    // The edit command leaves the view's own edit() visible.
    using QAbstractItemView::edit;

    // The controller of a list that has no data source of its own (not owned).
    void setCommandTarget(QObject *target) { m_commandTarget = target; }

public Q_SLOTS:
    void export_(QObject *sender);
    void exportAll(QObject *sender);
    void print(QObject *sender);
    void edit(QObject *sender);
    void quickEdit(QObject *sender);
    void delete_(QObject *sender);
    void showAsEnterprise(QObject *sender);
    void showAsPerson(QObject *sender);
    void changeRating(QObject *sender);
    void myCard(QObject *sender);
    void sendMailTo(QObject *sender);
    void mergeDocument(QObject *sender);
    void dial(QObject *sender);
    void fax(QObject *sender);
    void _largeTypeActivated(QObject *sender);
    void sendContactToPaperwell(QObject *sender);
    void showActivities(QObject *sender);
    void markContactWithLabelActivated(QObject *sender);
    void openInSeparateWindow(QObject *sender);
    // A command this view passes on to its command target is enabled as the
    // target says; any other as the table decides.
    bool validateMenuItem(QAction *item);

private:
    // Whether this class itself passes the command of that selector on.
    bool forwards(const QByteArray &selector) const;

    void forward(const char *selector, QObject *sender);

    QPointer<QObject> m_commandTarget;
};
