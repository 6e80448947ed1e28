#pragma once

#include "WABKWebViewDragDelegate.h"
#include "WTKDelegatePointer.h"

#include <QTextBrowser>

// A browser view for web pages shown by the contact views. It has no web
// engine of its own: it shows the rich text Qt renders. Dropped items go to
// its drag delegate (not owned; followed when it is a QObject; a drop without
// one is refused), and a reload first takes the keyboard focus off its
// document.
class WABKWebView : public QTextBrowser
{
    Q_OBJECT
public:
    explicit WABKWebView(QWidget *parent = nullptr);
    ~WABKWebView() override;

    // The delegate must not be nil; it is not owned.
    void setDragDelegate(WABKWebViewDragDelegate *delegate);
    WABKWebViewDragDelegate *dragDelegate() const { return m_dragDelegate.get(); }

    // A drop as the view takes it: true when the delegate took it.
    bool performDragOperation(const QMimeData *data);
    // Moves the focus off the document, then reloads.
    void reload() override;
    // When the document holds the keyboard focus, the window takes it.
    void antiCrashMethod();

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    // The pointer entering is taken here and not passed on to the browser.
    void enterEvent(QEnterEvent *event) override;

private:
    WTKDelegatePointer<WABKWebViewDragDelegate> m_dragDelegate;
};
