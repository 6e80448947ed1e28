#pragma once

// Lays phone numbers out by the user's ordered list of formats
// ("phoneFormatters"): the first format that fits a number gives its layout,
// else the number stays as typed. Also searches the offered formats by
// number length for the "Phone Formats" pane.
//
// A format: "#" takes one digit; a digit takes one digit that must be that
// very digit; "+" marks an international format (it fits only numbers with a
// "+"); every other character is copied.
//
// The contact kits reach the shared model by class name "WABPhoneFormatModel"
// (autoFormatPhoneNumber is invokable).

#include <QObject>
#include <QStringList>
#include <QVariantMap>

#include <optional>

class WABPhoneFormatModel : public QObject
{
    Q_OBJECT

public:
    // Keys of a format record (also the pane's column identifiers).
    static inline const QString formatKey = QStringLiteral("FORMAT_FORMATTERS_COLUMN");
    static inline const QString sampleKey = QStringLiteral("FORMAT_SAMPLE_COLUMN");
    static inline const QString indexKey = QStringLiteral("FORMAT_INDEX_COLUMN");
    static inline const QString defaultsKey = QStringLiteral("phoneFormatters");

    // The user's list is read from the defaults; the offered formats by
    // length ("plus" and "noPlus", each indexed by digit count) are given.
    explicit WABPhoneFormatModel(const QVariantMap &formatsByLength = {}, QObject *parent = nullptr);

    static WABPhoneFormatModel *sharedInstance();

    // The number laid out by the first fitting format, or the number itself.
    Q_INVOKABLE QString autoFormatPhoneNumber(const QString &number) const;
    // One "LL entry sample" line per offered format fitting the number's
    // length, "+" and fixed digits.
    QStringList findFormatsMatchingNumber(const QString &number) const;
    // Re-reads the user's list from the defaults.
    void formattersChanged();

    QStringList formats() const { return m_formats; }
    void setFormats(const QStringList &formats) { m_formats = formats; }

    // Plain functions of the layout.
    // The layout of number by format, or nothing when it does not fit.
    static std::optional<QString> apply(const QString &format, const QString &number);
    // The pane's sample: each "#" becomes a counting digit 0..9, 0.. again.
    static QString sampleForFormat(const QString &format);
    // A search result line back into a record (format and sample).
    static QVariantMap recordFromSearchResult(const QString &line);

private:
    QVariantMap m_byLength;
    QStringList m_formats;
};
