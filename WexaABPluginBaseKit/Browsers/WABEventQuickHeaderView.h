#pragma once

#include <QRect>
#include <QString>
#include <QWidget>

// The dark header of a quick day pane: the day's title across the width,
// and a blank cell in the 14 points at the right above the list's scroller.
class WABEventQuickHeaderView : public QWidget
{
    Q_OBJECT

public:
    explicit WABEventQuickHeaderView(QWidget *parent = nullptr);

    QString dayTitle() const { return m_title; }
    void setDayTitle(const QString &title);

    // Where the two cells go for a width and height.
    static QRect mainCellRect(const QSize &size);
    static QRect scrollCellRect(const QSize &size);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_title;
};
