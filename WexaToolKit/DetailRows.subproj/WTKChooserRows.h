#pragma once

#include "WTKRowView.h"

class QLabel;
class WTKARPercentTextField;
class WTKDetailsFileButton;
class WTKDetailsPopUpButton;

// The common core of the rows whose value is a chooser button (pop-up,
// pull-down selector, file button): a label, and a button with a
// really-enabled state that only edit mode (or always-edited) switches.
class WTKChooserRowView : public WTKRowView
{
    Q_OBJECT
public:
    QLabel *label() const;

    void setEdited(bool flag) override;
    void setAlwaysEdited(bool flag) override;
    void setMaxWidth(qreal width) override;

protected:
    WTKChooserRowView(const QRect &frame, qreal leftWidth, bool largeHeight, QWidget *parent);
    virtual void setButtonReallyEnabled(bool flag) = 0;
    virtual void setButtonEnabled(bool flag) = 0;
    virtual void setButtonMaxWidth(qreal width) = 0;
    // Places the label and the button for the large height or not.
    void placeForHeight(bool large);
};

// A label and a details pop-up.
class WTKPopUpButtonRowView : public WTKChooserRowView
{
    Q_OBJECT
public:
    explicit WTKPopUpButtonRowView(const QRect &frame, qreal leftWidth = 90, bool largeHeight = false,
                                   QWidget *parent = nullptr);
    WTKDetailsPopUpButton *popUpButton() const;
    void setMaxWidth(qreal width) override;
    void setLargeHeight(bool flag) override { placeForHeight(flag); }

protected:
    void setButtonReallyEnabled(bool flag) override;
    void setButtonEnabled(bool flag) override;
    void setButtonMaxWidth(qreal width) override;
};

// A label and a file button.
class WTKPullDownButtonRowView : public WTKChooserRowView
{
    Q_OBJECT
public:
    explicit WTKPullDownButtonRowView(const QRect &frame, qreal leftWidth = 90, bool largeHeight = false,
                                      QWidget *parent = nullptr);
    WTKDetailsFileButton *fileButton() const;
    void setLargeHeight(bool flag) override { placeForHeight(flag); }
    // A hideable file row hides only while it names no file.
    bool canBeHidden() const override;

protected:
    void setButtonReallyEnabled(bool flag) override;
    void setButtonEnabled(bool flag) override;
    void setButtonMaxWidth(qreal width) override;
};

// A label and a pull-down whose menu the owner fills.
class WTKPullDownSelectorRowView : public WTKChooserRowView
{
    Q_OBJECT
public:
    explicit WTKPullDownSelectorRowView(const QRect &frame, qreal leftWidth = 90, bool largeHeight = false,
                                        QWidget *parent = nullptr);
    WTKDetailsPopUpButton *popUpButton() const;

protected:
    void setButtonReallyEnabled(bool flag) override;
    void setButtonEnabled(bool flag) override;
    void setButtonMaxWidth(qreal width) override;
};

// A label and a small percent field, shown through the percent formatter
// outside edit mode.
class WTKLabelPercentRowView : public WTKRowView
{
    Q_OBJECT
public:
    explicit WTKLabelPercentRowView(const QRect &frame, qreal leftWidth = 90, bool largeHeight = false,
                                    QWidget *parent = nullptr);
    QLabel *label() const;
    WTKARPercentTextField *percentField() const;

    void setEdited(bool flag) override;
    void setCanBeEdited(bool flag) override;
    bool canBeHidden() const override;
    void setMaxWidth(qreal width) override;
    void adjustFrameUsingRightControl() override;
};
