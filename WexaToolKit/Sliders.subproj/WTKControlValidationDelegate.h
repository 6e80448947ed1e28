#pragma once

class QVariant;
class QWidget;

// What a slider (or a slider column) asks before it keeps a value the user
// set: whether the value is valid for the control. A refused value is put
// back.
class WTKControlValidationDelegate
{
public:
    virtual ~WTKControlValidationDelegate();

    virtual bool control(QWidget *control, const QVariant &value) = 0;
};
