#pragma once
// Whether the device has a network at all, as the operating system reports it; the connectivity monitor combines
// it with a probe (a failed probe on a reachable network still counts as online). The platform owns it.
namespace platform {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

class Reachability {
public:
    virtual ~Reachability() = default;
    virtual NetworkReachability Status() const = 0;
    bool Reachable() const { return Status() != NetworkReachability::NotReachable; }
};

struct FaultPlan;

// A desktop has no carrier network: it is reachable through any interface that is up and not the loopback, unless
// the plan says the network is down.
class SystemReachability final : public Reachability {
public:
    explicit SystemReachability(const FaultPlan& faults) : faults_(faults) {}
    NetworkReachability Status() const override;

private:
    const FaultPlan& faults_;
};

}  // namespace platform
