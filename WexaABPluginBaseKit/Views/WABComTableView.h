#pragma once

#include "WABCategoryPanelRecord.h"
#include "WTKTableView.h"

namespace platform {
class FilePreviewPanel;
}

// The communications list: its menu actions go on to its delegate, and the
// category panel shows its selection while it has the focus.
//
// The delegate (or, failing that, the data source) supplies the selected
// records when it is a WABCategoryPanelClient; one that is also a
// WABCategoryPanelCompatibility says whether the panel applies at all.
class WABComTableView : public WTKTableView, public WABCategoryPanelClient
{
    Q_OBJECT

public:
    explicit WABComTableView(QWidget *parent = nullptr);

    // The delegate's answer, else the data source's, else yes.
    bool isCompatibleWithCategoryPanel() const;

    // The preview panel may take the table as its controller; the delegate
    // supplies the items it shows (through quicklook:), so beginning and
    // ending the control change nothing here.
    bool acceptsPreviewPanelControl(platform::FilePreviewPanel *panel) const;
    void beginPreviewPanelControl(platform::FilePreviewPanel *panel);
    void endPreviewPanelControl(platform::FilePreviewPanel *panel);

    QList<WABCategoryPanelRecordPtr> categoryPanelSelectedRecords() const override;
    void categoryPanelDidChangeRecords() override;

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

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void sendToDelegate(const char *operation, QObject *sender);
    WABCategoryPanelClient *recordSource() const;
};

// What a list's delegate says of the category panel.
class WABCategoryPanelCompatibility
{
public:
    virtual ~WABCategoryPanelCompatibility() = default;
    virtual bool responderIsCompatibleWithCategoryPanel(QObject *responder) const = 0;
};
