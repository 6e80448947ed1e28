#pragma once

#include "WABTitledPane.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

// A pane with a drawn, engraved title in a 16-point gradient row, small
// views at both ends of that row, an optional header strip under it and the
// main view below.
class WABNMGroupView : public QWidget, public WABTitledPane
{
    Q_OBJECT

public:
    WABNMGroupView(const QString &title, QWidget *content, QWidget *parent = nullptr);
    ~WABNMGroupView() override;

    QString title() const override { return m_title; }
    void setTitle(const QString &title) override;
    void setDrawBackground(bool draw);
    void setBgColor(const QColor &color);
    QColor bgColor() const { return m_bgColor; }
    void setEdited(bool edited);
    bool isEdited() const { return m_edited; }

    // The row views are placed at the next change of size.
    void addLeftSubview(QWidget *view);
    void addRightSubview(QWidget *view);
    // Both must already be child views.
    void setMainView(QWidget *view) { m_mainView = view; }
    QWidget *mainView() const { return m_mainView; }
    void setHeaderView(QWidget *view) { m_headerView = view; }
    // Adds the strip under the title row and makes it the header view.
    void addHeaderView(QWidget *view);
    QWidget *headerView() const { return m_headerView; }

    void adjustEmbeddedViews();

protected:
    // Whether the window looks active (dark title text); tests override it.
    virtual bool windowLooksActive() const;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_title;
    bool m_drawBackground = false;
    QColor m_bgColor;
    bool m_edited = false;
    QList<QPointer<QWidget>> m_leftSubviews;
    QList<QPointer<QWidget>> m_rightSubviews;
    QPointer<QWidget> m_mainView;
    QPointer<QWidget> m_headerView;
};
