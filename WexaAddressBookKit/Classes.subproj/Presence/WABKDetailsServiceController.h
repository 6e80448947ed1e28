#pragma once

// The presence strip of one chat service beside a contact: a status image,
// a status text and buttons that start a text, audio or video chat. The
// host places statusView() in its own view and calls setPerson() whenever
// the contact shown changes; the strip hides itself when the contact has no
// screen name among the service's preferred people, is the user's own card,
// or the user is not logged in to the service. The strip's parent is asked
// to adjustSubviews() whenever it shows or hides.
//
// One core, a small adapter per service: WABKAIMDetailsServiceController
// and WABKSkypeDetailsServiceController choose the source and the service's
// rules.

#include "WABKPresenceLogic.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class QLabel;
class QToolButton;
class QWidget;
class WABKMultipleServiceController;

class WABKDetailsServiceController : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QWidget *statusView READ statusView)
    Q_PROPERTY(WCKPersonPtr person READ person WRITE setPerson)
public:
    // source: not owned (null: the strip stays hidden).
    WABKDetailsServiceController(WABKPresenceService service, WABKPresenceSource *source, QObject *parent = nullptr);
    ~WABKDetailsServiceController() override;

    QWidget *statusView() const;
    QLabel *statusImage() const;
    QLabel *statusTextField() const;
    QToolButton *textButton() const;
    QToolButton *audioButton() const;
    QToolButton *videoButton() const;

    WCKPersonPtr person() const { return m_person; }
    void setPerson(const WCKPersonPtr &person);
    QString screenName() const { return m_screenName; }
    void setScreenName(const QString &name) { m_screenName = name; }
    // The combined view this service writes its half into (not owned).
    void setMultipleService(WABKMultipleServiceController *multiple);

    void startTextButtonActivated();
    void startAudioButtonActivated();
    void startVideoButtonActivated();

    // The current time of the idle texts (tests set their own).
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }

protected:
    void setSource(WABKPresenceSource *source);
    void updateWidgets(const WABKPresenceInfo &info);

private:
    void startChat(WABKChatKind kind);
    void statusChanged(const QString &screenName);
    void setShown(bool shown);

    WABKPresenceService m_service;
    QPointer<WABKPresenceSource> m_source;
    QPointer<WABKMultipleServiceController> m_multiple;
    WCKPersonPtr m_person;
    QString m_screenName;
    std::function<QDateTime()> m_clock;
    struct Views;
    std::unique_ptr<Views> m_views;
};

// The instant-messaging strip. Linux has no system presence service, so it
// has no source unless one is installed (tests, or a future bridge).
class WABKAIMDetailsServiceController : public WABKDetailsServiceController
{
    Q_OBJECT
public:
    explicit WABKAIMDetailsServiceController(QObject *parent = nullptr);
    // The source new strips use (not owned; null: none).
    static void setDefaultSource(WABKPresenceSource *source);
    static WABKPresenceSource *defaultSource();
};

// The Skype strip, over the Skype bridge of the telephony kit.
class WABKSkypeDetailsServiceController : public WABKDetailsServiceController
{
    Q_OBJECT
public:
    explicit WABKSkypeDetailsServiceController(QObject *parent = nullptr);
    ~WABKSkypeDetailsServiceController() override;

private:
    std::unique_ptr<WABKPresenceSource> m_bridge;
};
