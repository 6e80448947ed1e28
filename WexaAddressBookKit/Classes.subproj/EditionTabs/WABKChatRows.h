#pragma once

// The chat accounts of a contact as the chat tab edits them: the accounts
// of six services (one multi-valued property each) merged into one list of
// rows sorted by service and account name, each row with its location
// title and a primary flag (one primary per service at most). Rows keep the
// label they were loaded with; only a row the user relabelled has its title
// turned back into a label when saving, so a save without changes changes
// no label.

#include <QList>
#include <QString>
#include <QStringList>

class WCKRecord;

struct WABKChatRow
{
    QString account;
    QString title;     // the location shown
    QString label;     // the stored label, kept until the user relabels
    bool relabelled = false;
    QString service;   // the contact property of the service
    bool primary = false;
    bool operator==(const WABKChatRow &) const = default;
};

class WABKChatRows
{
public:
    // The six service properties, in the order of the service pop-up (ICQ,
    // AIM, MSN, Yahoo, Jabber, Skype), and their names.
    static QStringList services();
    static QString serviceName(const QString &service);
    // The shown title of a stored label of a service.
    static QString titleForLabel(const QString &service, const QString &label);
    // The label a title stands for: home, work or other by their titles,
    // else the title itself.
    static QString labelForTitle(const QString &title);

    WABKChatRows();

    // recordedTitles: the label source's titles for "chat".
    void load(const WCKRecord &contact, const QStringList &recordedTitles = {});
    void save(WCKRecord &contact) const;
    void clear();

    const QList<WABKChatRow> &rows() const { return m_rows; }
    QStringList titles() const { return m_titles; }

    // Adds an account of the selected row's service (ICQ without one) at the
    // end, unsorted; answers its row.
    int add(int selectedRow = -1);
    void remove(QList<int> rows);
    // Edits; after each the rows are sorted again and the edited row's new
    // index is answered. An empty account keeps the previous one.
    int setAccount(int row, const QString &account);
    int setTitle(int row, const QString &title); // also a custom title (added to the list)
    int setService(int row, const QString &service);
    int setPrimary(int row, bool primary);
    void sort();

private:
    int sortKeeping(int row);

    QList<WABKChatRow> m_rows;
    QStringList m_titles;
};
