#pragma once

#include <QObject>

#include <memory>

class QWidget;
class WABAboutWindow;

// The About window: the program's icon, name and version, links to the web
// site and the support address, and the credits scrolling by. Made once, on
// first use; shown as often as asked. Found by name as "WABAboutController".
class WABAboutController : public QObject
{
    Q_OBJECT

public:
    static WABAboutController *sharedInstance();
    ~WABAboutController() override;

    // Centres the window on its screen and brings it to the front.
    Q_INVOKABLE void displayAboutWindow();
    WABAboutWindow *aboutWindow() const;

    static QString supportAddress();
    static QString webSite();

private:
    WABAboutController();
    std::unique_ptr<WABAboutWindow> m_window;
};
