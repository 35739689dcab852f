// What the content build checks of the season pass: every season has thirty levels on each track, numbered 1 to
// 30 once each and marked for their track, each with a reward; one positive XP threshold per level, the first 1
// (so that the first win opens the first level); the raised life cap only on the paid track; and the pass popup's
// animations end by handing over to the popup (its opening with OnOpenAnimationFinished, its closing with
// OnCloseAnimationFinished), without which the popup would never take its rows down.
#include "game/ui/popups/PopupTypes.h"

#include "engine/anim/AnimatorController.h"
#include "engine/assets/ContentRules.h"
#include "engine/assets/Resources.h"
#include "engine/scene/Template.h"
#include "game/economy/VIPController.h"
#include "game/framework/IDataService.h"
#include "game/ui/framework/ViewRefs.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <set>
#include <string>

namespace {

// Problems are collected as messages and none of them ends the check, so one run can report a
// wrong count, a bad number and a missing reward together. The track name serves both as the
// folder name and in the messages, while vip is the mark the levels must carry.
void CheckTrack(const ScriptableVIPSeason& season, const std::string& track, bool vip,
                std::vector<std::string>& errors) {
    // A calendar season's tracks lie under its name; the record a schedule repeats keeps them beside itself.
    std::string folder = season.Name() + "/" + track;
    std::vector<ScriptableVIPLevel*> levels = engine::Resources::LoadAll<ScriptableVIPLevel>(folder);
    // The second place is tried only when the first holds no levels at all; a partly filled first
    // folder is judged as it stands. folder keeps the last place tried, so the count message below
    // names that one.
    if (levels.empty()) {
        folder = season.Path() + "/" + track;
        levels = engine::Resources::LoadAll<ScriptableVIPLevel>(folder);
    }
    if (static_cast<int>(levels.size()) != kSeasonLevels) {
        errors.push_back(season.Path() + ": the " + track + " track holds " + std::to_string(levels.size()) +
                         " levels under " + folder + "; a season has " + std::to_string(kSeasonLevels));
    }
    std::set<int> numbers;
    for (const ScriptableVIPLevel* level : levels) {
        // The range is tested before the insert, so a number out of range is reported without
        // entering the set. If two levels both carry 7, the second insert returns false and that
        // second record is reported. With the right count and no message from here, the numbers
        // cover the whole range without a gap.
        if (level->levelNumber < 1 || level->levelNumber > kSeasonLevels || !numbers.insert(level->levelNumber).second)
            errors.push_back(level->Path() + ": levelNumber " + std::to_string(level->levelNumber) +
                             " is out of 1 to " + std::to_string(kSeasonLevels) + " or taken twice");
        if (level->vip != vip)
            errors.push_back(level->Path() + ": vip is " + (level->vip ? "true" : "false") + " on the " + track +
                             " track");
        if (level->rewards.empty()) errors.push_back(level->Path() + ": a level has at least one reward");
        const bool raisesCap = std::any_of(level->rewards.begin(), level->rewards.end(), [](const EventReward& r) {
            return r.rewardType == RewardType::IncreasedLifeCap;
        });
        if (raisesCap && !vip) errors.push_back(level->Path() + ": IncreasedLifeCap belongs on the paid track only");
    }
}

void CheckSeason(const ScriptableVIPSeason& season, std::vector<std::string>& errors) {
    CheckTrack(season, "Free", false, errors);
    CheckTrack(season, "VIP", true, errors);
    const std::vector<int>& xp = season.xpForLevel;
    if (static_cast<int>(xp.size()) != kSeasonLevels)
        errors.push_back(season.Path() + ": xpForLevel holds " + std::to_string(xp.size()) +
                         " thresholds; one a level");
    // An empty list is already reported by the size test, and front() on it would be undefined,
    // hence the guard.
    if (!xp.empty() && xp.front() != 1)
        errors.push_back(season.Path() + ": the first threshold is " + std::to_string(xp.front()) +
                         "; it is 1, so that the first win opens the first level");
    // One message covers the whole list, however many thresholds are zero or below.
    if (std::any_of(xp.begin(), xp.end(), [](int n) { return n <= 0; }))
        errors.push_back(season.Path() + ": every threshold is positive");
}

// The operations the states a trigger leads to call, the last one last.
std::vector<std::string> CallsOnTrigger(const engine::AnimatorController& controller, const std::string& trigger) {
    std::vector<std::string> calls;
    for (const engine::AnimatorLayer& layer : controller.layers) {
        for (const engine::AnimatorTransition& transition : layer.transitions) {
            if (transition.trigger != trigger) continue;
            // The target state is looked up by name in the transition's own layer.
            for (const engine::AnimatorState& state : layer.states) {
                if (state.name != transition.to) continue;
                // The events are copied, so sorting leaves the clip as it was. The stable sort
                // keeps events of equal time in their stored order: B at 0.5, A at 0.2 and C at
                // 0.5 come out as A, B, C. The caller relies on this, since it looks at the last
                // call.
                std::vector<engine::AnimationEvent> events = state.Clip().events;
                std::stable_sort(events.begin(), events.end(),
                                 [](const auto& a, const auto& b) { return a.time < b.time; });
                for (const engine::AnimationEvent& event : events) calls.push_back(event.operation);
            }
        }
    }
    return calls;
}

// Looks at the components of the root node only, not at its children; the result is empty when the
// animator is missing or names no controller.
std::string ControllerOf(const engine::Json& node) {
    for (const auto& component : node.value("components", engine::Json::array()))
        if (component.value("type", "") == "Animator")
            return component.value("fields", engine::Json::object()).value("controller", "");
    return "";
}

// A configuration without this popup has nothing to check, but a configured view whose animator
// cannot be found or loaded is an error, because opening and closing both depend on it.
void CheckPopupAnimations(ViewsConfig& views, std::vector<std::string>& errors) {
    auto it = views.popupRefsByType.find(PopupType::VIP);
    if (it == views.popupRefsByType.end()) return;
    const engine::Template* view = engine::Resources::Load<engine::Template>(it->second.path);
    const std::string path = view ? ControllerOf(view->Data()) : "";
    const engine::AnimatorController* controller =
        path.empty() ? nullptr : engine::Resources::Load<engine::AnimatorController>(path);
    if (!controller) {
        errors.push_back(it->second.path + ": the season pass popup needs an animator that opens and closes it");
        return;
    }
    const struct {
        const char* trigger;
        const char* last;
    } ends[] = {{"Open", "OnOpenAnimationFinished"}, {"Close", "OnCloseAnimationFinished"}};
    for (const auto& end : ends) {
        const std::vector<std::string> calls = CallsOnTrigger(*controller, end.trigger);
        // The emptiness test must come first, as back() needs an element. Calls made earlier are
        // allowed: a closing that plays a door sound and then calls OnCloseAnimationFinished
        // passes, the reverse order does not.
        if (calls.empty() || calls.back() != end.last)
            errors.push_back(path + ": the state " + end.trigger + " leads to ends without calling " + end.last +
                             "; the season pass popup waits for it");
    }
}

}  // namespace

void RegisterSeasonContentRules() {
    engine::ContentRules::Add("season", [](std::vector<std::string>& errors) {
        // The seasons are checked before the configuration is looked for, so their records are
        // covered even where the static data is absent and the animation check is skipped.
        for (const ScriptableVIPSeason* season : VIPController::LoadSeasons()) CheckSeason(*season, errors);
        constexpr const char* kStaticData = "config/StaticData";
        if (!engine::Resources::Exists<StaticData>(kStaticData)) return;
        StaticData* data = engine::Resources::Load<StaticData>(kStaticData);
        if (!data || !data->ViewsConfig()) return;
        data->ViewsConfig()->Init();
        CheckPopupAnimations(*data->ViewsConfig(), errors);
    });
}
