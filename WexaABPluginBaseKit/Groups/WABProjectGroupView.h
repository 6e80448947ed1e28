#pragma once

#include "WABGroupView.h"

class WABProjectMessageTextField;

// The project pane: a tall top area, the title bar under it with a control
// on its right half, the content, and a message strip near the bottom. The
// bottom 26 points are left to the owner's own views.
class WABProjectGroupView : public WABGroupView
{
    Q_OBJECT

public:
    WABProjectGroupView(const QString &title, QWidget *content, QWidget *topArea, QWidget *parent = nullptr);

    QWidget *topArea() const { return m_topArea; }
    double topHeight() const { return m_topHeight; }
    void setTopHeight(double height);
    double bottomHeight() const { return m_bottomHeight; }
    // 0 hides the message strip and its field.
    void setBottomHeight(double height);
    WABProjectMessageTextField *messageTextField() const { return m_messageField; }

    // Makes the missing parts and lays the pane out; a pane too short for
    // its top area is left alone.
    void adjustInternalSubviews();
    void layoutViews() override { adjustInternalSubviews(); }

protected:
    // The project pane's title follows the edited state in every bar mode.
    void applyTitleColours() override;
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *m_topArea = nullptr;
    WABProjectMessageTextField *m_messageField = nullptr;
    double m_topHeight = 135;
    double m_bottomHeight = 0;
};
