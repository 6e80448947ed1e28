#pragma once

#include <QPointer>
#include <QTextBrowser>

// A browser view for web pages shown by the contact views. It has no web
// engine of its own: it shows the rich text Qt renders. Dropped items go to
// its drag delegate (a drop without one is refused), and a reload first
// takes the keyboard focus off its document.
//
// The drag delegate answers, when it takes drops,
//   Q_INVOKABLE bool webViewPerformDragOperation(QTextBrowser *, const QMimeData *)
class WABKWebView : public QTextBrowser
{
    Q_OBJECT
public:
    explicit WABKWebView(QWidget *parent = nullptr);
    ~WABKWebView() override;

    // The delegate must not be nil; it is not owned.
    void setDragDelegate(QObject *delegate);
    QObject *dragDelegate() const { return m_dragDelegate; }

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

private:
    QPointer<QObject> m_dragDelegate;
};
