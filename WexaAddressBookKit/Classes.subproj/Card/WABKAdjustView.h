#pragma once

#include <QPointer>
#include <QWidget>

// The Card pane's container: the details view over the presence strip.
// The strip asks it to adjust when it shows or hides; the details view
// then leaves a band at the bottom for it or takes the whole pane.
class WABKAdjustView : public QWidget
{
    Q_OBJECT
public:
    explicit WABKAdjustView(QWidget *parent = nullptr);

    void setDetailsView(QWidget *view);
    QWidget *detailsView() const { return m_details; }
    // The presence strip (reparented here), placed along the bottom edge.
    void setStatusView(QWidget *view);
    QWidget *statusView() const { return m_status; }

    Q_INVOKABLE void adjustSubviews();

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> m_details;
    QPointer<QWidget> m_status;
};
