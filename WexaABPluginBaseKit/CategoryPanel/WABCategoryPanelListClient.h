#pragma once

#include "WABCategoryPanelRecord.h"

#include <Qt>

#include <optional>

class QObject;

// What the delegate or the data source of a list may answer for it about
// the category panel. Every answer is optional.
class WABCategoryPanelResponderDelegate
{
public:
    virtual ~WABCategoryPanelResponderDelegate() = default;
    // Whether the list takes part in the panel now; nothing: no answer.
    virtual std::optional<bool> responderIsCompatibleWithCategoryPanel(QObject * /*responder*/) { return {}; }
    // The records selected in the list.
    virtual QList<WABCategoryPanelRecordPtr> categoryPanelRecordsForResponder(QObject * /*responder*/) { return {}; }
    virtual void categoryPanelDidChangeRecordsOfResponder(QObject * /*responder*/) {}
};

// The category panel side of the browsers' lists: the list asks its
// delegate, then its data source, whether it takes part (yes when neither
// answers), takes its records from the first of them that gives any, and
// reloads the panel when it gains or loses the focus.
class WABCategoryPanelListClient : public WABCategoryPanelClient
{
public:
    QList<WABCategoryPanelRecordPtr> categoryPanelSelectedRecords() const override;
    void categoryPanelDidChangeRecords() override;
    bool isCompatibleWithCategoryPanel() const override;

    // The panel shows the list's selection, or nothing when the focus
    // moves to another view of the window. A window that goes to the
    // background (the panel itself coming forward among them) keeps its
    // focused list, so the panel keeps showing it.
    static void listDidGainFocus(QObject *list);
    static void listDidLoseFocus(Qt::FocusReason reason);

protected:
    virtual QObject *panelResponder() const = 0;
    virtual WABCategoryPanelResponderDelegate *panelDelegate() const = 0;
    virtual WABCategoryPanelResponderDelegate *panelDataSource() const = 0;
};
