#pragma once

#include "WABTaskDetailsViewController.h"

#include <functional>

class WBRKTodo;

// The details pane of the shared tasks browser: the task pane of the
// browser base whose in-place edits (status, priority) go to the task's
// owner instead of a store file. A peer's categories are not edited here.
class WABMosswickDetailsViewController : public WABTaskDetailsViewController
{
    Q_OBJECT

public:
    explicit WABMosswickDetailsViewController(QObject *parent = nullptr);

    // Sends a task changed in the pane to its owner; answers whether it went.
    void setPublishing(std::function<bool(WBRKTodo *task)> publish) { m_publish = std::move(publish); }
    // Whether the shown task may be changed (its peer allows editing).
    void setEditable(std::function<bool(WBRKTodo *task)> editable) { m_editable = std::move(editable); }

protected:
    bool saveInPlaceEdit(WBRKCalendarElement *record) override;

private:
    std::function<bool(WBRKTodo *task)> m_publish;
    std::function<bool(WBRKTodo *task)> m_editable;
};
