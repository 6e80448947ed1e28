#pragma once

#include "WABListHeaderView.h"

#include <QPointer>

#include <optional>

class WABProject;
class WABTaskLocalController;
class WBRKTodoGroup;
class WTKFilterSegmentedControl;

// The box of the tasks pane's list: its title ("Tasks" and the period the
// filter shows while the table is shown) and the project header between
// the status segments and the list, shown while a project source is
// selected, with a "Show Project" button.
class WABTaskListBox
{
public:
    explicit WABTaskListBox(WABTaskLocalController &pane);

    void makeProjectHeader();
    WABListHeaderView *projectHeader() const { return m_projectHeader; }
    static std::optional<WABListHeaderView::Content> projectHeaderContent(const WBRKTodoGroup *source,
                                                                          const WABProject *project);
    void updateHeaderView();
    void updateTitle();
    void showProject();
    // In the Month mode the list shows the month view when it was last left
    // on it, else the table (after each change of the list's content).
    void followMonthMode();
    // The add, remove and actions buttons and the status segments say what
    // they do.
    void setButtonToolTips();
    // The six status segments take their labels and widths from the tasks
    // strings table, the width being the table's text read as a number.
    void labelStatusSegments();
    // Gives a segmented control the given status segments (0 all, 1
    // uncompleted, 2 not started, 3 in process, 4 completed, 5 cancelled) in
    // that order, labelled and sized from the tasks strings table; answers
    // their total width.
    static qreal fillStatusSegments(WTKFilterSegmentedControl *control, const QList<int> &statuses);

private:
    WABTaskLocalController &m_pane;
    QPointer<WABListHeaderView> m_projectHeader;
};
