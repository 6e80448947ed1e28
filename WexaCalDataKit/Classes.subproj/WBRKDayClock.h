#pragma once

#include <QDate>
#include <QDateTime>
#include <QObject>

#include <functional>
#include <memory>

// The current moment and day as the calendar records see them, with a
// signal when the local day changes. The moment can be replaced (tests,
// previews); a timer on the main event loop checks for a new day at each
// local midnight, and `checkDayChange` checks at once (after a resume from
// sleep, or when a test has moved the clock).
class WBRKDayClock : public QObject
{
    Q_OBJECT

public:
    static WBRKDayClock *sharedInstance();
    ~WBRKDayClock() override;

    QDateTime now() const;
    QDate today() const; // the local day of now()

    using NowProvider = std::function<QDateTime()>;
    // The system clock when `provider` is empty. Checks for a day change.
    void setNowProvider(NowProvider provider);

    // Emits dayChanged when the local day differs from the one last seen.
    void checkDayChange();

    // Milliseconds from `now` to a second after the next local midnight,
    // at most an hour (so a changed wall clock is noticed within the hour).
    static int millisecondsToNextCheck(const QDateTime &now);

Q_SIGNALS:
    void dayChanged(const QDate &today);

private:
    WBRKDayClock();
    void armTimer();

    struct Private;
    std::unique_ptr<Private> d;
};
