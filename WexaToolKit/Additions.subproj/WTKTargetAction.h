#pragma once

#include <QByteArray>

class QObject;

// Sends a target-action message: the method of that name of the target is
// called with the sender as its one QObject * argument when it takes one,
// else with none. Answers whether a target took it.
bool wtkSendAction(QObject *target, const QByteArray &action, QObject *sender);
