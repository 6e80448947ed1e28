#pragma once

#include <QListView>

class QDrag;

// The template manager's table: its drags carry the selected templates
// under the "MailRich" picture, whatever rows they are.
class CWTemplateTableView : public QListView
{
    Q_OBJECT
public:
    using QListView::QListView;

    // The drag of the selected rows (null without a selection or without
    // data to carry); its owner is this view.
    QDrag *makeDrag();

protected:
    void startDrag(Qt::DropActions supportedActions) override;
};
