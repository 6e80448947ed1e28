#pragma once

#include <QList>
#include <QObject>

// Stands in for the program's task and event window controllers (found by
// class name) in tests, recording the records they were asked to open.
class RecordWindowsStub : public QObject
{
    Q_OBJECT
public:
    Q_INVOKABLE void openInSeparateWindowWithTask(QObject *task) { opened << task; }
    Q_INVOKABLE void openInSeparateWindowWithEvent(QObject *event) { opened << event; }
    QList<QObject *> opened;
};
