#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

class WABCategory;

// The order of categories everywhere: by name (case-insensitive, in the
// user's language) or by the manual index. "No Category" always comes
// first; ties are ordered by unique id so the order is stable.
class WABCategorySorter
{
public:
    enum class Key { Name, Index };

    WABCategorySorter() = default;
    explicit WABCategorySorter(Key key) : m_key(key) {}

    static WABCategorySorter nameSorter() { return WABCategorySorter(Key::Name); }
    static WABCategorySorter indexSorter() { return WABCategorySorter(Key::Index); }

    Key key() const { return m_key; }
    QString keyName() const { return m_key == Key::Name ? QStringLiteral("name") : QStringLiteral("index"); }

    // <0, 0 or >0.
    int compare(const WABCategory *a, const WABCategory *b) const;
    void sort(QList<WABCategory *> &categories) const;

    // The archived form (key, ascending flag and comparison); nothing comes
    // back for data that is not a sorter archive.
    QByteArray archived() const;
    static std::optional<WABCategorySorter> fromArchive(const QByteArray &data);

    bool operator==(const WABCategorySorter &other) const { return m_key == other.m_key; }

private:
    Key m_key = Key::Name;
};
