#pragma once

#include "KQPairingSide.h"

// This computer's side of a pairing.
class KQMaster : public KQPairingSide
{
    Q_OBJECT

public:
    using KQPairingSide::KQPairingSide;

protected:
    QString sideName() const override { return QStringLiteral("Master"); }
};
