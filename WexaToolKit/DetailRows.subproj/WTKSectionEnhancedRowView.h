#pragma once

#include "WTKRowView.h"
#include "WTKSectionEnhancedRowDelegate.h"
#include "WTKDelegatePointer.h"

#include <QPointer>

class WTKRollOverButton;
class WTKRolloverLabelButton;

// The header of a group of repeating values: a disclosure title that
// collapses and expands the group (outside edit mode) and an add button (in
// edit mode). The delegate (not owned, normally the set row) is told of both
// and says whether the header may hide; without a delegate it may not.
class WTKSectionEnhancedRowView : public WTKRowView
{
    Q_OBJECT
public:
    explicit WTKSectionEnhancedRowView(const QRect &frame, QWidget *parent = nullptr);

    WTKRolloverLabelButton *titleButton() const;
    WTKRollOverButton *addButton() const;
    // A delegate that is also a QObject is followed: once it is destroyed
    // the header has none.
    void setDelegate(WTKSectionEnhancedRowDelegate *delegate) { m_delegate = delegate; }
    WTKSectionEnhancedRowDelegate *delegate() const { return m_delegate.get(); }
    void setMainTitleView(QWidget *view) { m_mainTitleView = view; }
    QWidget *mainTitleView() const { return m_mainTitleView; }

    void setExpanded(bool flag) override;
    void hideAddButton();
    void showAddButton();
    bool isAddButtonHidden() const { return m_addButtonHidden; }

    void setEdited(bool flag) override;
    bool canBeHidden() const override;
    void setMaxWidth(qreal width) override;
    void adjustFrameUsingRightControl() override;

public Q_SLOTS:
    void leftButtonActivated();
    void addButtonActivated();

protected:
    void enterEvent(QEnterEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void updateHover(qreal x);

    WTKDelegatePointer<WTKSectionEnhancedRowDelegate> m_delegate;
    QPointer<QWidget> m_mainTitleView;
    bool m_addButtonHidden = false;
    bool m_edited = false;
};
