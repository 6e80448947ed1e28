#pragma once

#include <QColor>
#include <QString>

// One collection of a CalDAV or CardDAV server that is kept in step with a
// local calendar, task source or contact group.
struct WABDavCollection
{
    enum class Kind { Events, Tasks, Contacts };

    // The collection's path on the session's host (as discovery gave it,
    // e.g. "/ann/work/"), or an absolute URL on the same host.
    QString path;
    Kind kind = Kind::Events;
    // The server's name and colour, given to the local mirror when it is made
    // and when they change on the server.
    QString displayName;
    QColor color;

    // A colour as servers write it, "#RRGGBB" or "#RRGGBBAA"; invalid for
    // an empty or unreadable text.
    static QColor colorFromServer(const QString &text)
    {
        // QColor reads "#AARRGGBB": the alpha moves to the front.
        if (text.size() == 9 && text.startsWith(QLatin1Char('#')))
            return QColor(QLatin1Char('#') + text.mid(7, 2) + text.mid(1, 6));
        return text.isEmpty() ? QColor() : QColor(text);
    }
};
