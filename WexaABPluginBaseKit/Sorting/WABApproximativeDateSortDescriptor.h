#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <functional>

// Orders records by a date key, treating dates of the same threshold-wide
// slot of time on the same calendar day as equal so that a secondary order
// can take over between records due at practically the same time.
//
// The slots are fixed (floor(seconds since the epoch / threshold)), not
// "closer than the threshold": closeness is not transitive and would not
// give the strict weak ordering a sort needs (a chain of dates each a little
// apart would be equal pairwise and ordered end to end). A record without a
// date goes after dated ones ascending, before them descending.
class WABApproximativeDateSortDescriptor
{
public:
    // Due dates of the task lists within a minute of each other, on one
    // day, count as equal.
    static constexpr double dueDateThreshold = 60;

    WABApproximativeDateSortDescriptor(const QString &key, bool ascending, double threshold = 0);

    // The order a list gives the key (WABArrayController::setKeyOrder): a
    // comparison of records in the direction asked.
    using ObjectComparison = std::function<int(const QVariant &a, const QVariant &b)>;
    static std::function<ObjectComparison(bool ascending)> keyOrder(const QString &key, double threshold);

    QString key() const { return m_key; }
    bool ascending() const { return m_ascending; }
    double threshold() const { return m_threshold; }
    // Seconds; a negative threshold is a programming error.
    void setThreshold(double threshold);

    // <0, 0 or >0 for the records' values of the key path.
    int compareObject(const QVariant &a, const QVariant &b) const;
    // The same for two dates (invalid: no date).
    int compareDates(const QDateTime &a, const QDateTime &b) const;

    WABApproximativeDateSortDescriptor reversedSortDescriptor() const;

    // The keyed archive: "key", "ascending", "selector" and "Threshold".
    QVariantMap encode() const;
    static WABApproximativeDateSortDescriptor decode(const QVariantMap &archive);
    // The sequential archive: key, ascending, selector, threshold.
    QVariantList encodeSequential() const;
    static WABApproximativeDateSortDescriptor decodeSequential(const QVariantList &archive);

private:
    QString m_key;
    bool m_ascending = true;
    double m_threshold = 0;
};
