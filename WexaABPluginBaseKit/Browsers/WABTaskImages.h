#pragma once

#include <QImage>
#include <QString>

// The pictures the task and event lists, their browsers and the modules
// share, made once per process: the alarm marks, the note mark and the
// type pictures. A picture the application installs under the same name
// (its "Alarm.tiff" and so on) wins over the one drawn here.
namespace WABTaskImages {

// A bell; greyed for an alarm that can no longer ring.
const QImage &alarmImage();
const QImage &alarmOffImage();
// A sheet with a folded corner.
const QImage &hasNoteImage();
// A yellow warning triangle: a task whose due (or start) date has come.
const QImage &alertImage();
// The recurrence marks of the lists: an occurrence, a detached occurrence,
// and a record with a recurrence rule.
const QImage &recurrenceImage();
const QImage &recurDetachedImage();
const QImage &recurrenceSourceImage();
// The type picture of that name ("TypePhoneCall" ... "TypeDocParcel",
// "TypeNoneStar" ... "TypeNoneFive"; "TaskNoType" for no type,
// "InvitTaskFlag" for an invitation); a null image for another name.
QImage typeImage(const QString &name);

// The picture a list cell names: "alarmImage", "alarmOffImage",
// "hasNoteImage" (or "HasNote.tiff"), "Alert.tiff", "recurrenceFlag",
// "recurDetachedFlag", "recurrenceSource", or a type picture's name; a null
// image for another name.
QImage imageForName(const QString &name);

} // namespace WABTaskImages
