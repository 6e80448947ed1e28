#pragma once

#include <QMainWindow>

#include <functional>

// The preferences window: a toolbar over the content area. Closing it asks
// its controller first (which saves every client); it is hidden, not
// destroyed.
class WPKPreferencesWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit WPKPreferencesWindow(QWidget *parent = nullptr);

    void setShouldClose(std::function<bool()> shouldClose) { m_shouldClose = std::move(shouldClose); }

    // The window's frame for a content height, the top edge kept in place
    // and the width unchanged.
    static QRect frameKeepingTopEdge(const QRect &frame, int newHeight);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    std::function<bool()> m_shouldClose;
};
