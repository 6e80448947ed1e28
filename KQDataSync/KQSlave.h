#pragma once

#include "KQPairingSide.h"

// The paired device's side of a pairing.
class KQSlave : public KQPairingSide
{
    Q_OBJECT

public:
    using KQPairingSide::KQPairingSide;

    QString kqDevice_type() const;
    void setKqDevice_type(const QString &type);
    // The device's own identifier, by which a pairing is found.
    QString kqDevice_uid() const;
    void setKqDevice_uid(const QString &uid);

protected:
    QString sideName() const override { return QStringLiteral("Slave"); }
};
