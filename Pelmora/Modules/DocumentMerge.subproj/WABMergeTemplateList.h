#pragma once

#include <QList>
#include <QString>

#include <algorithm>
#include <optional>

// The user's merge templates: named template files, in display order, kept
// in the property list "mergeTemplatesPath.plist" (an array of dictionaries
// "templateName", "templateFile", "templateDisplay").
namespace WABMergeTemplateList {

struct Entry
{
    QString name;
    QString file;
    bool operator==(const Entry &other) const = default;
};

// "<application support>/mergeTemplatesPath.plist".
QString listFilePath();
// "$XDG_DATA_HOME/Pelmora/Document Merge Templates" (localized): the
// program's own folder, never the user's documents, which it writes into
// only where the user points it.
QString defaultTemplatesFolder();

// "name<!--NB-->file name": the two lines a row shows.
QString displayText(const Entry &entry);
// The name, or "Unnamed template" when it is empty.
QString nameOrUnnamed(const QString &name);

// The list of the file; nothing when the file is missing or is not a list
// (entries without a file are left out).
std::optional<QList<Entry>> read(const QString &path, QString *error = nullptr);
// Writes the list atomically; false with error set when it could not be written.
bool write(const QString &path, const QList<Entry> &entries, QString *error = nullptr);

// The list at start: the list file's, or (no file) the default set installed
// in defaultFolder; the list file is not written.
QList<Entry> loadOrInstallDefaults(const QString &listPath, const QString &defaultFolder);

// Writes the default documents into folder (made when missing; a document
// already there is kept as it is) and answers their 19 entries in order.
QList<Entry> installDefaultSet(const QString &folder);

// Moves the rows (indexes into list) together to the drop row, keeping their
// order, as a drag inside the list does; answers where the moved block now
// stands. Rows out of range or repeated are ignored.
struct Block
{
    int first = 0;
    int count = 0;
};
template<typename T>
Block moveRows(QList<T> &list, QList<int> rows, int dropRow)
{
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    rows.erase(std::remove_if(rows.begin(), rows.end(), [&list](int row) { return row < 0 || row >= list.size(); }),
               rows.end());
    dropRow = std::clamp(dropRow, 0, int(list.size()));
    int above = 0;
    for (int row : rows)
        above += row < dropRow ? 1 : 0;
    int target = dropRow;
    int offset = 0;
    for (auto it = rows.crbegin(); it != rows.crend(); ++it) {
        if (*it < target) {
            --target;
            list.move(*it, target);
        } else {
            list.move(*it + offset, target);
            ++offset;
        }
    }
    return {dropRow - above, int(rows.size())};
}

} // namespace WABMergeTemplateList
