#pragma once

#include <QString>
#include <QStringList>

// The titles offered while a title is typed: the user's own ("Preferences",
// edited in the Titles pane) and every title offered ("All", which also
// learns each title saved in an editor). Both stay sorted by case-insensitive
// comparison without duplicates; the file "WABTaskTitles.plist" is written
// after every change, so a crash loses nothing.
class WABTaskTitles
{
public:
    static constexpr const char *fileName = "WABTaskTitles.plist";
    static constexpr const char *placeholder = "Title";

    // The store of the data folder folder (read; reset when unreadable).
    explicit WABTaskTitles(const QString &folder);

    const QStringList &preferences() const { return m_preferences; }
    const QStringList &all() const { return m_all; }
    QString path() const;

    // Case-insensitive order of the lists (localized).
    static int compare(const QString &a, const QString &b);
    // The titles a fresh store starts with.
    static QStringList templateTitles();

    // Reads "taskTitles.plist" (else the template), deletes both legacy files
    // and rebuilds both lists from it; what was learnt is dropped.
    void reset();
    // Inserts a title into "All" at its place unless an equal one is there.
    bool addTitleToCombo(const QString &title);

    // Pane edits of "Preferences".
    int appendPlaceholder();       // the new row
    void removeRows(QList<int> rows);
    // A title entered in the pane is refused when another row already holds
    // it (any case); an empty one and the placeholder are always taken.
    bool isValidTitle(const QString &title, int editedRow = -1) const;
    enum class Edit { Inserted, Removed, Refused };
    // Setting a row: an empty title or the placeholder removes it; an existing title is
    // refused and the row keeps its old value; otherwise the row's title is
    // replaced and re-sorted (*newRow is its place).
    Edit setTitle(int row, const QString &title, int *newRow = nullptr);
    void cleanCache();                // empties "All"
    // Drops the rows Add made and nobody edited (a "Title" the user's list
    // held already stays), then merges "Preferences" into "All".
    void savePreferences();

    // The combo boxes' answers over "All" for the typed text.
    QString comboItem(int index, const QString &typed) const;
    int indexOfItem(const QString &string) const;
    QString completedString(const QString &typed) const;

    bool save() const;

private:
    bool load();
    static int insertionIndex(const QStringList &list, const QString &title);
    static int find(const QStringList &list, const QString &title, Qt::CaseSensitivity cs);
    static bool insertSorted(QStringList &list, const QString &title);
    bool isAddedPlaceholder(const QString &entry) const;

    QString m_folder;
    QStringList m_preferences;
    QStringList m_all;
    // The very strings Add put in "Preferences": a row still sharing one of
    // them was never edited.
    QStringList m_placeholders;
};
