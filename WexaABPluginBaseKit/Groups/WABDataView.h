#pragma once

#include <QWidget>

// Two views: a bar along the bottom (the first child view) and the content
// above it (the second). Its title is the content's, when the content is a
// titled pane.
class WABDataView : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;

    QString title() const;
    void setTitle(const QString &title);

    // Lays the two views out; a view of 24 points or less keeps them where they are.
    void layoutViews();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QList<QWidget *> childViews() const;
};
