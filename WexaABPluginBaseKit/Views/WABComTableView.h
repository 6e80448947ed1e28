#pragma once

#include "WABCategoryPanelListView.h"

namespace platform {
class FilePreviewPanel;
}

// The communications list: its menu actions go on to its delegate, and the
// category panel shows its selection while it has the focus.
//
// The delegate (or, failing that, the data source) answers the category
// panel for the table as a WABCategoryPanelResponderDelegate: whether the
// panel applies at all, the selected records, and what to do once the
// panel changed them.
class WABComTableView : public WABCategoryPanelListView<WTKTableView>
{
    Q_OBJECT

public:
    explicit WABComTableView(QWidget *parent = nullptr);

    // The preview panel may take the table as its controller; the delegate
    // supplies the items it shows (through quicklook:), so beginning and
    // ending the control change nothing here.
    bool acceptsPreviewPanelControl(platform::FilePreviewPanel *panel) const;
    void beginPreviewPanelControl(platform::FilePreviewPanel *panel);
    void endPreviewPanelControl(platform::FilePreviewPanel *panel);

    // No records while the table does not take part in the panel.
    QList<WABCategoryPanelRecordPtr> categoryPanelSelectedRecords() const override;
    // The delegate (or data source) hears of the change; the rows are redrawn.
    void categoryPanelDidChangeRecords() override;

    // The edit command leaves the view's own edit() visible.
    using QAbstractItemView::edit;

public Q_SLOTS:
    // Sent on to the delegate under the same name (print as printRecord).
    void markComWithLabelActivated(QObject *sender);
    void todayActivated(QObject *sender);
    void openInSeparateWindow(QObject *sender);
    void quicklook(QObject *sender);
    void edit(QObject *sender);
    void quickEdit(QObject *sender);
    void delete_(QObject *sender);
    void nextYear(QObject *sender);
    void previousYear(QObject *sender);
    void nextMonth(QObject *sender);
    void previousMonth(QObject *sender);
    void print(QObject *sender);

private:
    void sendToDelegate(const char *operation, QObject *sender);
};
