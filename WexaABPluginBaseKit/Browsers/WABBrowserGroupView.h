#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class QHBoxLayout;

// The framed block of a browser's list: a bar on top with a row of buttons
// at the left, a header view (the status segments) in the middle and a row
// of buttons at the right, and the content (the list or a calendar) under it.
class WABBrowserGroupView : public QWidget
{
    Q_OBJECT

public:
    explicit WABBrowserGroupView(const QString &title, QWidget *parent = nullptr);
    ~WABBrowserGroupView() override;

    QString title() const { return m_title; }
    // The block's title names what it shows (the events list: its period);
    // assistive tools read it as the block's name.
    void setTitle(const QString &title)
    {
        m_title = title;
        setAccessibleDescription(title);
    }
    static constexpr int kBarHeight = 24;

    // Views added here belong to the group view from then on.
    void addLeftButton(QWidget *button);
    void addRightButton(QWidget *button);
    void setHeaderView(QWidget *header);
    void setContentView(QWidget *content);

    QList<QWidget *> leftButtons() const { return m_left; }
    QList<QWidget *> rightButtons() const { return m_right; }
    QWidget *headerView() const { return m_header; }
    QWidget *contentView() const { return m_content; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_title;
    QHBoxLayout *m_bar;
    QList<QWidget *> m_left;
    QList<QWidget *> m_right;
    QWidget *m_header = nullptr;
    QWidget *m_content = nullptr;
};
