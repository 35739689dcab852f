#pragma once
// The screens through which the platform's stand-ins show themselves on this desktop: the store's purchase sheet,
// marked as a test purchase that charges no money, answered by buying or cancelling; and, for the advertising network,
// the house advertisement, which counts its length down and may be closed early (then it was not watched to the
// end; its screen also shows the developers' inspector of the house advertisements as a short notice), and the
// consent form, answered by consenting, declining or closing it. Each is an object of the main scene
// that hands its show operation to the platform while it exists and takes it back when it goes; hidden until the
// platform asks.
#include "engine/scene/Component.h"

#include <functional>

namespace engine {
class Text;
}
namespace platform {
enum class ConsentChoice;
enum class SheetChoice;
struct PurchaseSheetRequest;
}  // namespace platform

class HouseAdScreen : public engine::Component {
    TILVARO_TYPE(HouseAdScreen, engine::Component)

public:
    engine::Ref<engine::Entity> screen;
    engine::Ref<engine::Text> countdown;
    engine::Ref<engine::Entity> rewardBadge;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    void Show(double seconds, std::function<void(bool watched)> closed);
    void Close();
    bool Showing() const { return static_cast<bool>(closed_); }

private:
    void ShowLeft();
    double left_ = 0;
    std::function<void(bool)> closed_;
};

class ConsentFormScreen : public engine::Component {
    TILVARO_TYPE(ConsentFormScreen, engine::Component)

public:
    engine::Ref<engine::Entity> screen;

    void Awake() override;
    void OnDestroy() override;

    void Show(std::function<void(platform::ConsentChoice)> answered);
    void Consent();
    void Decline();
    void Dismiss();

private:
    void Answer(platform::ConsentChoice choice);
    std::function<void(platform::ConsentChoice)> answered_;
};

class PurchaseSheetScreen : public engine::Component {
    TILVARO_TYPE(PurchaseSheetScreen, engine::Component)

public:
    engine::Ref<engine::Entity> screen;
    engine::Ref<engine::Text> title;
    engine::Ref<engine::Text> price;

    void Awake() override;
    void OnDestroy() override;

    void Show(const platform::PurchaseSheetRequest& request, std::function<void(platform::SheetChoice)> answered);
    void Buy();
    void Cancel();
    bool Showing() const { return static_cast<bool>(answered_); }

private:
    void Answer(platform::SheetChoice choice);
    std::function<void(platform::SheetChoice)> answered_;
};
