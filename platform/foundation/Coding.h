#pragma once

#include <QMetaType>
#include <QString>
#include <QStringList>

#include <memory>

namespace platform {

class KeyedArchiver;

// An object that writes itself into keyed archives.
//
// Writing: encodeWithCoder stores the object's values in the coder by key (or in
// order, see KeyedArchiver). Reading: each class registers a decoder under its
// archive class name with KeyedUnarchiver::registerClass; the decoder builds the
// object from the values of the KeyedUnarchiver it is given.
class Coding : public std::enable_shared_from_this<Coding>
{
public:
    virtual ~Coding() = default;

    // The class name written into the archive, e.g. "WFKNode".
    virtual QString archiveClassName() const = 0;
    // Written in "$classes" after the class name, followed by "NSObject".
    virtual QStringList archiveSuperclassNames() const { return {}; }
    virtual void encodeWithCoder(KeyedArchiver &coder) const = 0;
};

using CodingPtr = std::shared_ptr<Coding>;

} // namespace platform

// A CodingPtr can travel inside a QVariant.
Q_DECLARE_METATYPE(platform::CodingPtr)
