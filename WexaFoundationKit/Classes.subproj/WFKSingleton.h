#pragma once

#include <concepts>

// The singleton pattern of the library's stores, managers and controllers.
//
//     class Store : public WFKSingleton<Store> {
//         friend class WFKSingleton<Store>;
//         Store();
//     };
//     Store::sharedInstance()->...
//
// The instance is made on the first call of sharedInstance(), once even when
// several threads ask at the same time, and lives until the process ends (it
// is deliberately never destroyed, so late users during shutdown stay safe).
// A class that hands out a concrete subclass declares its own
//     static Store *createSharedInstance();
// which hides the default below.
template <class T>
class WFKSingleton
{
public:
    static T *sharedInstance()
    {
        // A function-local static is initialised exactly once, thread-safely.
        static T *const instance = T::createSharedInstance();
        return instance;
    }

    WFKSingleton(const WFKSingleton &) = delete;
    WFKSingleton &operator=(const WFKSingleton &) = delete;

protected:
    WFKSingleton() = default;
    ~WFKSingleton() = default;

    static T *createSharedInstance() { return new T; }
};

// The process-wide instance of a class, or nullptr for a class that is no
// singleton: the class-level default every class answers when looked up.
template <class T>
T *sharedInstanceOf()
{
    if constexpr (requires { { T::sharedInstance() } -> std::convertible_to<T *>; })
        return T::sharedInstance();
    else
        return nullptr;
}
