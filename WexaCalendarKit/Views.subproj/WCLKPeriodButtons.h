#pragma once

#include <QList>
#include <QObject>

class WTKPLSButton;
class QWidget;

// The Previous, Today and Next buttons at the right end of a calendar
// view's title line: the day header and the month views carry them. They
// are one segmented control of three pieces (an arrow, "Today", an arrow),
// children of the view; the view places them when its width changes.
class WCLKPeriodButtons : public QObject
{
    Q_OBJECT

public:
    explicit WCLKPeriodButtons(QWidget *view);

    // Right-aligned in the title line of a view `width` wide.
    void place(int width);
    void setVisible(bool visible);

Q_SIGNALS:
    void previousActivated();
    void todayActivated();
    void nextActivated();

private:
    QList<WTKPLSButton *> m_buttons; // previous, today, next
};
