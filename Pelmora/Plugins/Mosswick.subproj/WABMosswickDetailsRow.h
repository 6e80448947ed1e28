#pragma once

#include "WCLKDetailsView.h"
#include "WTKRowView.h"

#include <QString>

// The row of a details view for a key, null when it has none of that kind.
inline WTKRowView *rowView(WCLKDetailsView *details, const QString &key)
{
    return qobject_cast<WTKRowView *>(details->rowForKey(key));
}
