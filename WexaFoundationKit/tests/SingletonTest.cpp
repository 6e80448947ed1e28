#include "WFKSingleton.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

class Registry : public WFKSingleton<Registry>
{
    friend class WFKSingleton<Registry>;
    Registry() { ++constructions; }

public:
    static inline std::atomic<int> constructions = 0;
};

// A base that hands out a concrete subclass of its choosing.
class Store : public WFKSingleton<Store>
{
    friend class WFKSingleton<Store>;

public:
    virtual ~Store() = default;
    virtual const char *kind() const { return "base"; }

protected:
    Store() = default;
    static Store *createSharedInstance();
};

class LocalStore : public Store
{
public:
    const char *kind() const override { return "local"; }
};

Store *Store::createSharedInstance()
{
    return new LocalStore;
}

struct Plain {};

} // namespace

TEST(WFKSingleton, concurrentFirstCallsMakeOneInstance)
{
    std::vector<Registry *> seen(8, nullptr);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&seen, i] { seen[i] = Registry::sharedInstance(); });
    for (auto &thread : threads)
        thread.join();
    for (Registry *instance : seen)
        EXPECT_EQ(instance, Registry::sharedInstance());
    EXPECT_EQ(Registry::constructions.load(), 1);
}

TEST(WFKSingleton, classMayChooseTheConcreteInstanceAndOthersAnswerNothing)
{
    EXPECT_STREQ(Store::sharedInstance()->kind(), "local");
    EXPECT_EQ(sharedInstanceOf<Store>(), Store::sharedInstance());
    EXPECT_EQ(sharedInstanceOf<Plain>(), nullptr);
}
