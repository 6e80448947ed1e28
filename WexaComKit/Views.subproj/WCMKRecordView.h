#pragma once

#include <QPointer>
#include <QWidget>

class QTabWidget;

// The background of a record's edition form: light grey, under a band that
// fades from grey at its foot to white at the top behind the form's title
// and tab bar, closed by a grey line. In the second draw mode (the pages of
// links, comments and attachments) a light grey line also runs 227 points
// above the bottom edge.
class WCMKRecordView : public QWidget
{
public:
    explicit WCMKRecordView(QWidget *parent = nullptr);

    // The tabs whose bar the band reaches down to (not owned); without them
    // there is no band.
    void setTabs(QTabWidget *tabs);
    // 0 normal, 1 with the line above the bottom.
    void setDrawMode(int mode);
    int drawMode() const { return m_drawMode; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int bandHeight() const;

    QPointer<QTabWidget> m_tabs;
    int m_drawMode = 0;
};
