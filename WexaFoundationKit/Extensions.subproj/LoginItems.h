#pragma once

#include <QString>
#include <QStringList>

#include <cstdio>
#include <optional>

// The applications opened at login, kept as XDG autostart entries: one
// "<name>.desktop" file per item in the user's "$XDG_CONFIG_HOME/autostart"
// (kLoginItemsCurrentUser) or in the first system folder of
// "$XDG_CONFIG_DIRS" (kLoginItemsAnyUser, writable by the administrator
// only). Items are listed in file-name order; entries marked "Hidden=true"
// are deleted ones and are not listed. Any other user value is refused: the
// functions then answer 0, false or nothing.
//
// The list is read again at every call, so changes made by other programs
// are seen. Texts are UTF-8, as the file format wants.
enum : int {
    kLoginItemsCurrentUser = 0,
    kLoginItemsAnyUser = 1,
};

// What ReturnLoginItemPropertyAtIndex answers.
enum : int {
    kLoginItemFullPath = 1,      // the full path of the application
    kLoginItemName = 2,          // its last path component
    kLoginItemHideInfo = 3,      // "true" or "false": hidden after launch
};

long GetCountOfLoginItems(int user);

// Nothing when the property is not one of the three, the index is outside
// the list or the item lacks the property.
std::optional<QString> ReturnLoginItemPropertyAtIndex(int user, int property, long index);

// Appends an item opening the path at login, with the arguments after it
// (the desktop hides nothing by itself: a program that can start hidden is
// told so by one of them); false when the path or an argument cannot be
// written as a login item (empty path, control characters) or the file
// cannot be written. Items with the same path are not looked for.
bool AddLoginItemWithPropertiesToUser(int user, const QString &path, bool hide,
                                      const QStringList &arguments = {});

bool RemoveLoginItemAtIndex(int user, long index);

// The printing helpers write to standard output unless told otherwise.
int PrintOutLoginItemAtIndex(int user, long index, FILE *out = stdout);
int PrintOutAllLoginItems(int user, FILE *out = stdout);
int PrintNumberOfLoginItems(int user, FILE *out = stdout);
