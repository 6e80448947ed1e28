#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

class QTableView;

// A list's column headers as the toolkit's header cells with a top line, and
// the pictures they show in place of a title (the status flag, the bell, the
// paper clip...): each column whose identifier names a header picture gets
// it, centred; the other columns keep their titles. For the toolkit's tables
// (a plain table is left as it is).
namespace WABHeaderPictures {

// identifiers are the columns' in the model's order; pictureName gives the
// header picture of an identifier (WABHeaderArtwork's names), empty for
// none.
void apply(QTableView *table, const QStringList &identifiers,
           const std::function<QString(const QString &identifier)> &pictureName, int size = 14);

// The header picture of a task list's column (the status flag, the bell,
// the repeat arrows, the paper clip, the note, the person, the warning, the
// type); empty for a column that shows its title.
QString taskColumnPicture(const QString &identifier);

// For a plain table, whose header draws what its model gives: the header
// picture of that name as a model's header decoration, in the lightness of
// the application's palette; invalid for a name without picture.
QVariant decoration(const QString &pictureName, int size = 14);

} // namespace WABHeaderPictures
