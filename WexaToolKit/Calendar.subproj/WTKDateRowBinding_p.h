#pragma once

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>

// Remembers an object's start as it changes; when a binder of the start row
// has written the start, moves the end by the shift that write made.
class WTKDurationKeeper : public QObject
{
    Q_OBJECT
public:
    WTKDurationKeeper(QObject *parent, QObject *object, QString startKey, QString endKey);

public Q_SLOTS:
    void keyChanged(const QString &key);
    void startWritten();

private:
    QDateTime value(const QString &key) const;

    QPointer<QObject> m_object;
    QString m_startKey;
    QString m_endKey;
    QDateTime m_start;
    qint64 m_shift = 0;
};
