#pragma once

#include <QString>

// What keeps custom-field labels for reuse (the projects module's model).
class WABProjectCustomLabelDataSource
{
public:
    virtual ~WABProjectCustomLabelDataSource() = default;
    virtual void addLabel(const QString &label) = 0;
};
