// What the content build checks across the records and views of the daily bonus, the daily free item and the
// piggy bank: each list must fit the view that shows it, the piggy levels must run from 0 without gaps, each
// taking its price through one crystals reward, and the views' animations must call the hooks the views wait for.
#include "game/ui/popups/PopupTypes.h"

#include "engine/anim/AnimatorController.h"
#include "engine/assets/ContentRules.h"
#include "engine/assets/Resources.h"
#include "engine/scene/Template.h"
#include "game/economy/EconomyConfigs.h"
#include "game/economy/IDailyBonusService.h"
#include "game/economy/PiggyBank.h"
#include "game/framework/IDataService.h"
#include "game/ui/framework/ViewRefs.h"
#include "game/ui/popups/DailyBonusPopup.h"
#include "game/ui/popups/PiggyBankPopup.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <string>

namespace {

constexpr const char* kStaticData = "config/StaticData";
// The first and last free items are never offered, so one more on each side of the one that is.
constexpr int kLeastFreeItems = 3;

// The length of a list field of the first component of that type in a packed template; -1 without one.
int ListLength(const engine::Json& node, const std::string& type, const std::string& field) {
    for (const auto& component : node.value("components", engine::Json::array())) {
        if (component.value("type", "") != type) continue;
        const engine::Json& fields = component.value("fields", engine::Json::object());
        auto it = fields.find(field);
        return it != fields.end() && it->is_array() ? static_cast<int>(it->size()) : 0;
    }
    for (const auto& child : node.value("children", engine::Json::array())) {
        const int found = ListLength(child, type, field);
        if (found >= 0) return found;
    }
    return -1;
}

// The controller of the first animator in a packed template; empty without one.
std::string ControllerPath(const engine::Json& node) {
    for (const auto& component : node.value("components", engine::Json::array())) {
        if (component.value("type", "") != "Animator") continue;
        const engine::Json& fields = component.value("fields", engine::Json::object());
        return fields.value("controller", "");
    }
    return "";
}

const engine::AnimatorState* FindState(const engine::AnimatorController& controller, const std::string& name) {
    for (const engine::AnimatorLayer& layer : controller.layers)
        for (const engine::AnimatorState& state : layer.states)
            if (state.name == name) return &state;
    return nullptr;
}

// The operations a state's clip calls, in the order of their times.
std::vector<std::string> Calls(const engine::AnimatorState& state) {
    std::vector<engine::AnimationEvent> events = state.Clip().events;
    std::stable_sort(events.begin(), events.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
    std::vector<std::string> calls;
    for (const engine::AnimationEvent& event : events) calls.push_back(event.operation);
    return calls;
}

std::string Joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
    return text.empty() ? "nothing" : text;
}

// The animator controller of a popup's view; null (and a message when the view has one but it does not load).
const engine::AnimatorController* ViewController(const ViewsConfig& views, PopupType popup, std::string& path) {
    auto it = views.popupRefsByType.find(popup);
    if (it == views.popupRefsByType.end()) return nullptr;
    const engine::Template* view = engine::Resources::Load<engine::Template>(it->second.path);
    path = view ? ControllerPath(view->Data()) : "";
    return path.empty() ? nullptr : engine::Resources::Load<engine::AnimatorController>(path);
}

void CheckAnimations(const ViewsConfig& views, std::vector<std::string>& errors) {
    std::string path;
    if (const engine::AnimatorController* piggy = ViewController(views, PopupType::PiggyBank, path)) {
        const std::vector<std::string> expected{"UpdateLevelText", "StartFlyingItems", "UpdatePiggyStateScreen"};
        const engine::AnimatorState* state = FindState(*piggy, PiggyBankPopupView::kEmptyingState);
        const std::vector<std::string> calls = state ? Calls(*state) : std::vector<std::string>{};
        if (calls != expected)
            errors.push_back(path + ": " + PiggyBankPopupView::kEmptyingState + " calls " + Joined(calls) +
                             "; the piggy bank popup waits for " + Joined(expected) + ", in that order");
    }
    if (const engine::AnimatorController* daily = ViewController(views, PopupType::DailyBonus, path)) {
        // The states the trigger leads to, and those they pass on to by their end.
        std::vector<std::string> reached;
        for (const engine::AnimatorLayer& layer : daily->layers)
            for (const engine::AnimatorTransition& transition : layer.transitions)
                if (transition.trigger == DailyBonusPopupView::receiveRewardTrigger) reached.push_back(transition.to);
        bool calls = false;
        for (size_t i = 0; i < reached.size() && i < 16 && !calls; ++i) {
            const engine::AnimatorState* state = FindState(*daily, reached[i]);
            const std::vector<std::string> made = state ? Calls(*state) : std::vector<std::string>{};
            calls = std::find(made.begin(), made.end(), "HandleRewardClaimedAnim") != made.end();
            for (const engine::AnimatorLayer& layer : daily->layers)
                for (const engine::AnimatorTransition& transition : layer.transitions)
                    if (transition.hasExitTime && transition.from == reached[i]) reached.push_back(transition.to);
        }
        if (!calls)
            errors.push_back(path + ": " + DailyBonusPopupView::receiveRewardTrigger +
                             " never calls HandleRewardClaimedAnim; the daily bonus popup would not show the reward");
    }
}

// The view template of a popup and the length of its list, or -1 when the popup has no view.
int ViewListLength(const ViewsConfig& views, PopupType popup, const std::string& type, const std::string& field,
                   std::string& path) {
    auto it = views.popupRefsByType.find(popup);
    if (it == views.popupRefsByType.end()) return -1;
    path = it->second.path;
    const engine::Template* view = engine::Resources::Load<engine::Template>(path);
    return view ? std::max(0, ListLength(view->Data(), type, field)) : -1;
}

void CheckDailyBonus(StaticData& data, ViewsConfig& views, std::vector<std::string>& errors) {
    constexpr int kDays = IDailyBonusService::kDays;
    const int days = data.DailyRewards() ? static_cast<int>(data.DailyRewards()->Rewards.size()) : 0;
    if (days < kDays)
        errors.push_back(data.DailyRewards()->Path() + ": Rewards holds " + std::to_string(days) +
                         " days; the daily bonus walks through " + std::to_string(kDays));
    std::string view;
    const int panels = ViewListLength(views, PopupType::DailyBonus, "DailyBonusPopupView", "dailyBonusPanels", view);
    if (panels >= 0 && panels < kDays)
        errors.push_back(view + ": DailyBonusPopupView.dailyBonusPanels holds " + std::to_string(panels) +
                         " days; the daily bonus walks through " + std::to_string(kDays));
}

void CheckFreeItems(StaticData& data, std::vector<std::string>& errors) {
    if (!data.FreeDailyStoreReward()) return;
    const int items = static_cast<int>(data.FreeDailyStoreReward()->Rewards.size());
    if (items < kLeastFreeItems)
        errors.push_back(data.FreeDailyStoreReward()->Path() + ": Rewards holds " + std::to_string(items) +
                         " items; the daily free item needs " + std::to_string(kLeastFreeItems) +
                         ", the first and the last are never offered");
}

void CheckPiggyBank(ViewsConfig& views, std::vector<std::string>& errors) {
    const std::vector<PiggyBankData*> piggys = engine::Resources::LoadAll<PiggyBankData>(PiggyBankData::kFolder);
    std::map<int, const PiggyBankData*> byLevel;
    size_t mostRewards = 0;
    for (const PiggyBankData* piggy : piggys) {
        if (!byLevel.emplace(piggy->PiggyLevel, piggy).second)
            errors.push_back(piggy->Path() + ": PiggyLevel " + std::to_string(piggy->PiggyLevel) + " is also " +
                             byLevel[piggy->PiggyLevel]->Path() + "'s");
        const auto crystals = std::count_if(piggy->Rewards.begin(), piggy->Rewards.end(),
                                            [](const EventReward& r) { return r.rewardType == RewardType::Crystals; });
        if (crystals != 1)
            errors.push_back(piggy->Path() + ": Rewards holds " + std::to_string(crystals) +
                             " Crystals rewards; the price is taken through exactly one");
        mostRewards = std::max(mostRewards, piggy->Rewards.size());
    }
    int expected = 0;
    for (const auto& [level, piggy] : byLevel) {
        if (level != expected) {
            errors.push_back(piggy->Path() + ": PiggyLevel " + std::to_string(level) + " stands where level " +
                             std::to_string(expected) + " is due; the levels run from 0 without gaps");
            break;
        }
        ++expected;
    }
    std::string view;
    const int slots = ViewListLength(views, PopupType::PiggyBank, "PiggyBankPopupView", "m_RewardIcons", view);
    if (slots >= 0 && static_cast<size_t>(slots) < mostRewards)
        errors.push_back(view + ": PiggyBankPopupView.m_RewardIcons holds " + std::to_string(slots) +
                         " slots; a piggy level pays " + std::to_string(mostRewards) + " rewards");
}

}  // namespace

void RegisterPopupContentRules() {
    engine::ContentRules::Add("popups", [](std::vector<std::string>& errors) {
        // Content without the game's configuration (a test's scratch folder) has nothing of these to check.
        if (!engine::Resources::Exists<StaticData>(kStaticData)) return;
        StaticData* data = engine::Resources::Load<StaticData>(kStaticData);
        if (!data || !data->ViewsConfig()) return;
        ViewsConfig& views = *data->ViewsConfig();
        views.Init();
        CheckDailyBonus(*data, views, errors);
        CheckFreeItems(*data, errors);
        CheckPiggyBank(views, errors);
        CheckAnimations(views, errors);
    });
}
