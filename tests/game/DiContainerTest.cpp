// The container builds services in binding order; each sees only what was bound before it.
#include "game/framework/BaseService.h"
#include "game/framework/DIBuilder.h"

#include <gtest/gtest.h>

namespace {

// Checks what the container hands to a service and when, using two services that each ask for the
// other. Binding builds the service at once: Inject fills its field with what is bound by then,
// and Initialize writes to this journal whether the field was filled. The journal is shared by the
// whole file, so a test that reads it clears it first.
std::vector<std::string> journal;

class IClock {
public:
    virtual ~IClock() = default;
    virtual int Hour() const = 0;
};
class IMail {
public:
    virtual ~IMail() = default;
    virtual void Send() = 0;
};

class Clock : public IClock, public BaseService {
public:
    // Stays null here, because Mail is bound after Clock.
    IMail* mail = nullptr;
    void Inject(Injection& in) {
        BaseService::Inject(in);
        in(mail);
    }
    void Initialize() override { journal.push_back(mail ? "clock sees mail" : "clock alone"); }
    int Hour() const override { return 9; }
};

class Mail : public IMail, public BaseService {
public:
    IClock* clock = nullptr;
    void Inject(Injection& in) {
        BaseService::Inject(in);
        in(clock);
    }
    void Initialize() override { journal.push_back(clock ? "mail sees clock" : "mail alone"); }
    void Send() override {}
};

class Helper {
public:
    // Numbers the objects as they are made, so two helpers differ in content as well as in
    // address.
    int id = ++made;
    static inline int made = 0;
};

TEST(DiContainerTest, ServicesComeIntoBeingInBindingOrderAndSeeOnlyEarlierOnes) {
    journal.clear();
    DiContainer container;
    container.BindSingleton<IClock, Clock>();
    container.BindSingleton<IMail, Mail>();
    EXPECT_EQ(journal, (std::vector<std::string>{"clock alone", "mail sees clock"}));
    // No second injection later: the clock's field stays empty for good.
    EXPECT_EQ(static_cast<Clock*>(container.Resolve<IClock>())->mail, nullptr);
}

TEST(DiContainerTest, UnboundClassIsNewOnEveryResolutionAndUnboundInterfaceIsNothing) {
    DiContainer container;
    auto* builder = container.BindSingleton<DIBuilder>();
    Helper* a = builder->Create<Helper>();
    Helper* b = builder->Create<Helper>();
    EXPECT_NE(a, b);
    // An interface cannot be built, so with nothing bound the answer is null instead of a new
    // object.
    EXPECT_EQ(builder->Create<IMail>(), nullptr);
    // The container resolves to itself without having been bound.
    EXPECT_EQ(container.Resolve<DiContainer>(), &container);
}

}  // namespace
