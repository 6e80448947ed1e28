#pragma once

#include "platform/objectstore/ManagedObject.h"

// A participation status record (entity "PartStatus") with its label.
class WBRKPartStatus : public platform::ManagedObject
{
    Q_OBJECT

public:
    explicit WBRKPartStatus(QObject *parent = nullptr);

    int value() const; // 20025 (none) when unset
    void setValue(int value);
    // The shared label of the code (WBRKLocalizedPropertyOrLabel).
    QString displayValue() const;
};
