#pragma once

#include <QReadWriteLock>

#include <mutex>

// Dictionary access under a caller's lock: the lock is any lock shared by every
// user of that dictionary (QMutex, QRecursiveMutex, std::mutex, or a
// QReadWriteLock, read-locked for lookups and write-locked for changes). Each
// operation holds the lock for one dictionary operation.
namespace WFKThreadSafety {

// The value under the key, or a default value. The answer is a copy (for
// shared objects, another owner), so it stays valid after another thread
// removes the entry.
template<class Map, class Lock>
typename Map::mapped_type threadSafeObjectForKey(const Map &map, const typename Map::key_type &key, Lock &lock)
{
    std::lock_guard<Lock> guard(lock);
    return map.value(key);
}

template<class Map, class Lock>
void threadSafeSetObject(Map &map, const typename Map::mapped_type &object, const typename Map::key_type &key,
                         Lock &lock)
{
    std::lock_guard<Lock> guard(lock);
    map.insert(key, object);
}

template<class Map, class Lock>
void threadSafeRemoveObjectForKey(Map &map, const typename Map::key_type &key, Lock &lock)
{
    std::lock_guard<Lock> guard(lock);
    map.remove(key);
}

template<class Map>
typename Map::mapped_type threadSafeObjectForKey(const Map &map, const typename Map::key_type &key,
                                                 QReadWriteLock &lock)
{
    QReadLocker guard(&lock);
    return map.value(key);
}

template<class Map>
void threadSafeSetObject(Map &map, const typename Map::mapped_type &object, const typename Map::key_type &key,
                         QReadWriteLock &lock)
{
    QWriteLocker guard(&lock);
    map.insert(key, object);
}

template<class Map>
void threadSafeRemoveObjectForKey(Map &map, const typename Map::key_type &key, QReadWriteLock &lock)
{
    QWriteLocker guard(&lock);
    map.remove(key);
}

} // namespace WFKThreadSafety
