#pragma once

#include <QPointer>
#include <QWidget>

class QTabWidget;
class WTKTRNavigationBar;

// The background of a record's edition form: light grey, under a band that
// fades from grey at its foot to white at the top behind the form's title
// and tab bar, closed by a grey line. In the odd draw modes (the pages of
// links, comments and attachments; the project editor's comments and custom
// fields) a light grey line also runs a fixed rise (227 points unless set)
// above the bottom edge.
class WCMKRecordView : public QWidget
{
public:
    explicit WCMKRecordView(QWidget *parent = nullptr);

    // The tabs whose bar the band reaches down to (not owned); without them
    // there is no band.
    void setTabs(QTabWidget *tabs);
    // The bar the band reaches down to in place of the tabs' own (a button
    // strip that switches pages whose tab bar is hidden); not owned.
    void setBandBar(QWidget *bar);
    // Makes the Leopard button strip (mode 6, 22 points high) that switches
    // the pages of `tabs` in place of their own bar, which it hides; the band
    // reaches down to the strip, and the strip lights the button of whichever
    // page is shown. One button per page present now (pages added later come
    // with the strip's setTabView). The caller places the strip.
    WTKTRNavigationBar *makePageStrip(QTabWidget *tabs);
    // Even modes plain, odd modes with the line above the bottom.
    void setDrawMode(int mode);
    int drawMode() const { return m_drawMode; }
    // How far above the bottom edge that line runs.
    void setLineRise(int points);
    int lineRise() const { return m_lineRise; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int bandHeight() const;

    QPointer<QTabWidget> m_tabs;
    QPointer<QWidget> m_bandBar;
    int m_drawMode = 0;
    int m_lineRise = 227;
};
