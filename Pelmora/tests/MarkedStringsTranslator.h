#pragma once

#include <QByteArray>
#include <QString>
#include <QTranslator>

// Answers one strings table only, each text with a mark before it, so a
// test sees which table a shown text was read from.
class MarkedStringsTranslator : public QTranslator
{
public:
    MarkedStringsTranslator(QByteArray table, QString mark)
        : m_table(std::move(table))
        , m_mark(std::move(mark))
    {
    }

    QString translate(const char *context, const char *source, const char *, int) const override
    {
        return m_table == context ? m_mark + QLatin1String(source) : QString();
    }
    bool isEmpty() const override { return false; }

private:
    QByteArray m_table;
    QString m_mark;
};
