#pragma once

#include "WABProjectLocalModel.h"

#include "platform/foundation/Predicate.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QVariant>

#include <memory>

class QCheckBox;
class QLabel;
class QListWidget;
class QWidget;
class QWidgetAction;
class WABProject;
class WABProjectStep;
class WTKImageTextCell;
class WTKImageTextCellDelegate;
#include "WTKDetailsPopUpButton.h"

// The pop-up of the record editors that lists every project with its steps,
// each step with a check box: the steps the record belongs to are ticked,
// and saving makes the record a resource of exactly the ticked steps.
// Projects the filter hides keep their memberships.
class WABProjectSelectorController : public QObject
{
    Q_OBJECT

public:
    explicit WABProjectSelectorController(WABProjectLocalModel *model, QObject *parent = nullptr);
    ~WABProjectSelectorController() override;

    // The rows: each project (sorted by title) followed by its whole-process
    // step and its steps in process order.
    QList<QObject *> rows() const { return m_rows; }
    QList<WABProjectStep *> selectedSteps() const { return m_selected; }
    void setSelectedSteps(const QList<WABProjectStep *> &steps);
    // Toggles a step row; project rows are not ticked.
    void toggleRow(int row);
    // The check button of a step row: toggles the row it was pressed in.
    Q_INVOKABLE void stepClicked();

    // Only the active box (true) or every box but the trash: the choice kept
    // in the defaults, and the filter the list shows now (the other one for
    // an opening with Alt held).
    bool hidesArchived() const { return m_hideArchived; }
    bool hidesArchivedNow() const { return m_hideArchived != m_inverted; }
    void setHidesArchived(bool hide);
    // The pop-up's menu opens: the rows again, under the inverted filter when
    // asked (the kept choice does not change).
    void willOpen(bool inverted);
    void reloadRows();

    // Whether a toggle marks the pop-up's window as having unsaved changes.
    Q_INVOKABLE void setShouldDirtyWindow(bool dirty) { m_shouldDirtyWindow = dirty; }
    // Takes the pull-down over: its menu becomes the selector's list (its
    // items are replaced) and follows the project list at each opening, and
    // its title names the ticked steps. Not owned; it may go first.
    Q_INVOKABLE void setPopUpButton(WTKDetailsPopUpButton *popUp);
    QString popUpTitle() const;
    // The list's height for n rows: 16 points a row plus the spacing, at most 220.
    static int listHeight(int rows, int spacing = 0);

    // Makes the record a resource of the ticked steps and of no other listed
    // step, then saves. The record is what steps take (a file path, a contact,
    // a task, an event, a communication).
    Q_INVOKABLE void saveStepsToObject(const QVariant &record);

    // The list shown in the pop-up.
    QWidget *selectorView();

Q_SIGNALS:
    void selectionChanged();

private:
    // The list's items from the rows, then the ticks.
    void rebuildList();
    // The pop-up's title and the list's ticks.
    void refreshView();
    // A row's look: picture, indent, weight, colour and check button.
    void willDisplayCell(WTKImageTextCell &cell, int row) const;

    QPointer<WABProjectLocalModel> m_model;
    QList<QObject *> m_rows;
    QList<WABProjectStep *> m_selected;
    bool m_hideArchived = false;
    bool m_inverted = false; // for this opening of the menu only
    bool m_shouldDirtyWindow = false;
    int m_buttonToggledRow = -1; // the row whose check button took the last click
    QPointer<WTKDetailsPopUpButton> m_popUp;
    // The pop-up menu's item that shows the list; it owns the list's view
    // once made.
    std::unique_ptr<QWidgetAction> m_menuItem;
    QPointer<QWidget> m_view;
    QLabel *m_heading = nullptr; // in m_view
    QListWidget *m_list = nullptr; // in m_view
    WTKImageTextCellDelegate *m_cells = nullptr; // the list's
    QCheckBox *m_hideArchivedBox = nullptr; // in m_view
};
