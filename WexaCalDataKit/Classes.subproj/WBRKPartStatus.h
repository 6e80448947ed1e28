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
    QString displayValue() const;

    // The strings-table key of a participation code's label; empty for a
    // code without a label.
    static QString labelKey(int code);
};
