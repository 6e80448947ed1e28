#pragma once

#include "platform/ui/Alert.h"

#include <QFile>
#include <QList>

#include <sqlite3.h>

// Makes the fetches of one entity of the saved store fail while it lives,
// by moving its table aside, and keeps the alerts shown meanwhile.
class HiddenTable
{
public:
    HiddenTable(const QString &storePath, const char *table)
        : m_table(table)
    {
        platform::Alert::setResponder([this](const platform::AlertRequest &request) {
            shown.append(request);
            return platform::AlertAnswer { 0, false };
        });
        if (sqlite3_open(QFile::encodeName(storePath).constData(), &m_db) == SQLITE_OK)
            hidden = rename(m_table, "aside");
    }
    ~HiddenTable() { restore(); }
    // Puts the table back; the alerts are the program's again.
    void restore()
    {
        if (hidden)
            hidden = !rename("aside", m_table);
        if (m_db)
            sqlite3_close(m_db);
        m_db = nullptr;
        platform::Alert::setResponder({});
    }

    bool hidden = false;
    QList<platform::AlertRequest> shown;

private:
    bool rename(const QByteArray &from, const QByteArray &to)
    {
        const QByteArray statement = "ALTER TABLE \"" + from + "\" RENAME TO \"" + to + "\"";
        return sqlite3_exec(m_db, statement.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    }

    QByteArray m_table;
    sqlite3 *m_db = nullptr;
};
