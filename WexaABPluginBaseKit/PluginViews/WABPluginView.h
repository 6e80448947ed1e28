#pragma once

#include <QPointer>
#include <QWidget>

// The frame of a module's pane: a gradient title band with a centred,
// engraved title over the content, and an optional view in the band's
// right corner.
class WABPluginView : public QWidget
{
    Q_OBJECT

public:
    WABPluginView(const QString &title, QWidget *content, QWidget *parent = nullptr);
    ~WABPluginView() override;

    QString title() const { return m_title; }
    void setTitle(const QString &title) { m_title = title; }
    // Kept for the owner; not drawn.
    QString secondTitle() const { return m_secondTitle; }
    void setSecondTitle(const QString &title) { m_secondTitle = title; }
    // Placed at the next change of size.
    void setRightCornerView(QWidget *view);
    QWidget *rightCornerView() const { return m_cornerView; }
    QWidget *contentView() const { return m_content; }
    // 0 for a content that scrolls by itself (it fills the width), else 1.
    int delta() const { return m_delta; }
    // Places the content and the corner view for the current size.
    void layoutViews();

protected:
    virtual bool windowLooksActive() const;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_title;
    QString m_secondTitle;
    QPointer<QWidget> m_content;
    QPointer<QWidget> m_cornerView;
    int m_delta = 1;
};
