#pragma once

#include <QSpinBox>

// The page stepper of the print windows with its page field: its arrows step
// through the pages, and any whole number may be typed into it. A typed
// number outside the pages is taken by WCLKTypedPage: the first page when
// firstPageWhenOutside is set, else the nearest end.
class WCLKPageStepper : public QSpinBox
{
    Q_OBJECT

public:
    explicit WCLKPageStepper(QWidget *parent = nullptr);

    void setFirstPageWhenOutside(bool first);
    bool firstPageWhenOutside() const;
    // The page a typed number stands for, by the rule above.
    int pageForTypedNumber(int typed) const;

protected:
    QValidator::State validate(QString &input, int &pos) const override;
    int valueFromText(const QString &text) const override;

private:
    bool m_firstWhenOutside = false;
};
