#pragma once

#include "WTKRowView.h"

class QLabel;
class WTKCheckBoxButton;

// A label and a check box that is usable in edit mode (or always, for an
// always-edited row from its next mode change).
class WTKCheckButtonRowView : public WTKRowView
{
    Q_OBJECT
public:
    explicit WTKCheckButtonRowView(const QRect &frame, qreal leftWidth = 90, bool largeHeight = false,
                                   QWidget *parent = nullptr);

    QLabel *label() const;
    WTKCheckBoxButton *checkBox() const;
    void setCanBeHiddenWhenNotEditable(bool flag) { m_canBeHiddenWhenNotEditable = flag; }

    void setEdited(bool flag) override;
    void setAlwaysEdited(bool flag) override;
    bool canBeHidden() const override { return m_canBeHiddenWhenNotEditable; }

private:
    bool m_canBeHiddenWhenNotEditable = false;
};
