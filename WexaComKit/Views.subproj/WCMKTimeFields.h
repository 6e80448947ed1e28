#pragma once

#include <QDateTime>
#include <QObject>

class WCMKDatePopUp;
class WTKTimeTextField;

// The day, start, end and length fields of a call or a chat, kept in step:
// changing the start or the end recomputes the length, changing the length
// moves the end. The times are the toolkit's time controls, with seconds for
// a call and without for a chat; the length is always on the 24-hour clock.
// The stored length is written back as it was while the user left the
// fields alone.
class WCMKTimeFields : public QObject
{
    Q_OBJECT
public:
    explicit WCMKTimeFields(bool withSeconds, QObject *parent = nullptr);
    ~WCMKTimeFields() override;

    WCMKDatePopUp *date() const { return m_date; }
    WTKTimeTextField *start() const { return m_start; }
    WTKTimeTextField *end() const { return m_end; }
    WTKTimeTextField *duration() const { return m_duration; }

    // Shows a start (now when invalid) and a length in whole seconds.
    void load(const QDateTime &start, int seconds);
    QDateTime startDate() const;
    int durationSeconds() const;
    // Empty while the fields hold a day and times; else the message to show.
    QString problem() const;
    // Whether the user changed any of the fields since the last load.
    bool isTouched() const { return m_touched; }

    // The time a control shows (seconds 0 without a seconds field), and
    // the time written into one; writing posts no change.
    static QTime timeOf(const WTKTimeTextField *field);
    static void setTime(WTKTimeTextField *field, const QTime &time);

Q_SIGNALS:
    // The user changed a time (the day pop-up tells its own changes).
    void edited();

private:
    void startOrEndChanged();
    void durationChanged();

    WCMKDatePopUp *m_date;
    WTKTimeTextField *m_start;
    WTKTimeTextField *m_end;
    WTKTimeTextField *m_duration;
    bool m_withSeconds;
    QDateTime m_storedStart;
    int m_storedSeconds = 0;
    bool m_touched = false;
    bool m_updating = false;
};
