#pragma once

#include "WABNMGroupView.h"

#include <QList>
#include <QPointer>
#include <QString>

class WABHeaderView;

// The titled block of a browser's list: the group view's 16-point title
// row with the drawn title (the list's period) between a row of buttons at
// the left and one at the right, a gradient strip under it holding the
// header (the status segments), and the content (the list or a calendar)
// below, over the bottom line.
class WABBrowserGroupView : public WABNMGroupView
{
    Q_OBJECT

public:
    explicit WABBrowserGroupView(const QString &title, QWidget *parent = nullptr);
    ~WABBrowserGroupView() override;

    // The block's title names what it shows (the events list: its period);
    // assistive tools read it as the block's name.
    void setTitle(const QString &title) override;
    // The strip under the title row.
    static constexpr int kHeaderHeight = 22;

    // Views added here belong to the group view from then on.
    void addLeftButton(QWidget *button);
    void addRightButton(QWidget *button);
    // Puts header at the left of the strip under the title row.
    void setHeaderView(QWidget *header);
    void setContentView(QWidget *content);

    QList<QWidget *> leftButtons() const { return m_left; }
    QList<QWidget *> rightButtons() const { return m_right; }
    QWidget *headerView() const { return m_header; }
    QWidget *contentView() const { return mainView(); }

private:
    QList<QWidget *> m_left;
    QList<QWidget *> m_right;
    QPointer<QWidget> m_header;
    WABHeaderView *m_strip = nullptr; // owned child
};
