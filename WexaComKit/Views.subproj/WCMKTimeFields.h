#pragma once

#include <QDateTime>
#include <QObject>

class QDateEdit;
class QTimeEdit;

// The day, start, end and length fields of a call or a chat, kept in step:
// changing the start or the end recomputes the length, changing the length
// moves the end. The stored length is written back as it was while the user
// left the fields alone.
class WCMKTimeFields : public QObject
{
    Q_OBJECT
public:
    explicit WCMKTimeFields(QObject *parent = nullptr);

    QDateEdit *date() const { return m_date; }
    QTimeEdit *start() const { return m_start; }
    QTimeEdit *end() const { return m_end; }
    QTimeEdit *duration() const { return m_duration; }

    // Shows a start (now when invalid) and a length in whole seconds.
    void load(const QDateTime &start, int seconds);
    QDateTime startDate() const;
    int durationSeconds() const;
    // Empty while the fields hold a day and times; else the message to show.
    QString problem() const;
    // Whether the user changed any of the fields since the last load.
    bool isTouched() const { return m_touched; }

private:
    void startOrEndChanged();
    void durationChanged();

    QDateEdit *m_date;
    QTimeEdit *m_start;
    QTimeEdit *m_end;
    QTimeEdit *m_duration;
    int m_storedSeconds = 0;
    bool m_touched = false;
    bool m_updating = false;
};
