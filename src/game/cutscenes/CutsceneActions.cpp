/*
 * Carries out the instant steps of a cutscene and the group that runs several steps together. The
 * base Run keeps the end callback, calls the subclass's Act and reports the end, which lets the
 * runner go on within the same call. An Act raises a request on the events hub or works on the
 * game manager, the user record, the tutorial window or the cutscene service directly. Describe
 * names the fields that a record can fill. The group bypasses Act: it hands its children a shared
 * counter and ends through their callbacks.
 */
#include "game/cutscenes/CutsceneActions.h"

#include "engine/core/Log.h"
#include "engine/scene/Runtime.h"
#include "game/cutscenes/CutsceneActionCodec.h"
#include "game/cutscenes/CutscenesService.h"
#include "game/player/IUserNetHandler.h"
#include "game/player/IUserService.h"
#include "game/player/UserData.h"
#include "game/puzzle/level/GameManager.h"
#include "game/puzzle/tutorial/TutorialGamePopup.h"
#include "platform/Platform.h"
#include "platform/preferences/Preferences.h"

#include <memory>
#include <stdexcept>

using Types = ICutsceneEvents::EventTypes;

namespace cutscene_lookup {
// Searched for on each call, so no pointer to a hub is kept between actions. The throw leaves Run
// before the end callback is called, so the cutscene does not move on.
ICutsceneEvents& Hub() {
    auto* hub = engine::Runtime::Current().FindObjectOfType<CutsceneEvents>(true);
    if (!hub) throw std::runtime_error("the scene has no cutscene events hub");
    return *hub;
}
GameManager& Host() {
    GameManager* host = GameManager::Instance;
    if (!host) throw std::runtime_error("the scene has no game manager");
    return *host;
}
}  // namespace cutscene_lookup

namespace {
const char* Bool(bool value) { return value ? "True" : "False"; }
}  // namespace

TILVARO_DEFINE_TYPE(InstantCutsceneAction)
void InstantCutsceneAction::Describe(engine::TypeBuilder<InstantCutsceneAction>&) {}

void InstantCutsceneAction::Run(ICutsceneResources*, std::function<void()> callback) {
    // Kept after the end as well, because the inherited Skip calls it again. The runner ignores
    // that repeat, since its index has moved on or the play is over.
    endCallback = std::move(callback);
    Act();
    // The runner starts the next action inside this call, so five instant actions in a row nest
    // five Runs deep.
    CallEnd(endCallback);
}

TILVARO_DEFINE_TYPE(EventCutsceneAction)
void EventCutsceneAction::Describe(engine::TypeBuilder<EventCutsceneAction>&) {}

TILVARO_DEFINE_TYPE(MoveCameraToIntroPosition)
void MoveCameraToIntroPosition::Describe(engine::TypeBuilder<MoveCameraToIntroPosition>&) {}
void MoveCameraToIntroPosition::Act() {
    engine::Log::Info("MoveCameraToIntroPosition");
    Raise(Types::FlyCamToIntroEvent);
}

TILVARO_DEFINE_TYPE(MoveCameraToRig)
void MoveCameraToRig::Describe(engine::TypeBuilder<MoveCameraToRig>&) {}
void MoveCameraToRig::Act() { Raise(Types::FlyCamToRigEvent); }

TILVARO_DEFINE_TYPE(SelectVanAction)
void SelectVanAction::Describe(engine::TypeBuilder<SelectVanAction>& t) { t.Field("vanId", &SelectVanAction::vanId); }
void SelectVanAction::Act() { Raise(Types::SelectVan); }

TILVARO_DEFINE_TYPE(ShowUiAction)
void ShowUiAction::Describe(engine::TypeBuilder<ShowUiAction>& t) { t.Field("IsHide", &ShowUiAction::IsHide); }
void ShowUiAction::Act() { Raise(IsHide ? Types::HideUi : Types::ShowUi); }

TILVARO_DEFINE_TYPE(UpdateProgressAction)
void UpdateProgressAction::Describe(engine::TypeBuilder<UpdateProgressAction>&) {}
void UpdateProgressAction::Act() { Raise(Types::UpdateProgress); }

TILVARO_DEFINE_TYPE(OpenSettingsAction)
void OpenSettingsAction::Describe(engine::TypeBuilder<OpenSettingsAction>& t) {
    t.Field("IsCloseSettings", &OpenSettingsAction::IsCloseSettings);
}
void OpenSettingsAction::Act() { Raise(IsCloseSettings ? Types::CloseSettings : Types::OpenSettings); }

TILVARO_DEFINE_TYPE(ShowHideSkipButton)
void ShowHideSkipButton::Describe(engine::TypeBuilder<ShowHideSkipButton>& t) {
    t.Field("IsHide", &ShowHideSkipButton::IsHide);
}
void ShowHideSkipButton::Act() { Raise(IsHide ? Types::HideSkip : Types::ShowSkip); }

TILVARO_DEFINE_TYPE(ShowVanUiAction)
void ShowVanUiAction::Describe(engine::TypeBuilder<ShowVanUiAction>&) {}
void ShowVanUiAction::Act() {
    // Cleared before the request goes out, so whoever answers it finds building allowed again.
    cutscene_lookup::Host().CantShowVanUi = false;
    Raise(Types::BuildVanUi);
}

TILVARO_DEFINE_TYPE(HideVanUiAction)
void HideVanUiAction::Describe(engine::TypeBuilder<HideVanUiAction>& t) {
    t.Field("canShowLater", &HideVanUiAction::canShowLater);
}
void HideVanUiAction::Act() {
    GameManager& host = cutscene_lookup::Host();
    engine::Log::Info("HideVanUiAction {} instanced:{}", Bool(canShowLater), Bool(host.CantShowVanUi));
    // The flag is only set here, not cleared: a hide with canShowLater false followed by one with
    // true leaves it set until ShowVanUiAction runs.
    if (!canShowLater) host.CantShowVanUi = true;
    Raise(Types::HideVanUi);
}

TILVARO_DEFINE_TYPE(ShowChangeNameScreenAction)
void ShowChangeNameScreenAction::Describe(engine::TypeBuilder<ShowChangeNameScreenAction>&) {}
void ShowChangeNameScreenAction::Act() { Raise(Types::ChangeName); }

TILVARO_DEFINE_TYPE(ForceHideUIAction)
void ForceHideUIAction::Describe(engine::TypeBuilder<ForceHideUIAction>&) {}
void ForceHideUIAction::Act() { Raise(Types::ForceHideUI); }
void ForceHideUIAction::Skip() {
    auto callback = std::move(endCallback);
    // A moved-from std::function holds an unspecified value, so the member is emptied explicitly.
    // This happens before the call, so a Skip made from within the callback does not end the
    // action again; the next Run fills it anew.
    endCallback = {};
    CallEnd(callback);
}

TILVARO_DEFINE_TYPE(ShowTutorialWindowAction)
void ShowTutorialWindowAction::Describe(engine::TypeBuilder<ShowTutorialWindowAction>& t) {
    t.Field("id", &ShowTutorialWindowAction::id);
}
// The id travels with the request; the other actions here leave it at the default 0.
void ShowTutorialWindowAction::Act() { Raise(Types::ShowTutorial, id); }

TILVARO_DEFINE_TYPE(ForceCompleteTutorialStepAction)
void ForceCompleteTutorialStepAction::Describe(engine::TypeBuilder<ForceCompleteTutorialStepAction>&) {}
void ForceCompleteTutorialStepAction::Act() {
    engine::Log::Info("ForceCompleteTutorialStepAction");
    Raise(Types::ForceSkipTutorial);
}

TILVARO_DEFINE_TYPE(SetTutorialsIndexAction)
void SetTutorialsIndexAction::Describe(engine::TypeBuilder<SetTutorialsIndexAction>& t) {
    t.Field("Index", &SetTutorialsIndexAction::Index);
}
void SetTutorialsIndexAction::Act() {
    engine::Log::Info("SetTutorialsIndexAction");
    cutscene_lookup::Host().OnSetTutorialIndex(Index);
}

TILVARO_DEFINE_TYPE(ForceDestroyTutorialWindowAction)
void ForceDestroyTutorialWindowAction::Describe(engine::TypeBuilder<ForceDestroyTutorialWindowAction>&) {}
void ForceDestroyTutorialWindowAction::Act() {
    // The whole entity that carries the popup goes, not just the component. With no popup found,
    // the action still ends normally.
    if (auto* window = engine::Runtime::Current().FindObjectOfType<TutorialGamePopup>())
        engine::Runtime::Current().Destroy(&window->GetEntity());
}
// Gives up the callback on first use, as ForceHideUIAction does, and does not look for a window
// again.
void ForceDestroyTutorialWindowAction::Skip() {
    auto callback = std::move(endCallback);
    endCallback = {};
    CallEnd(callback);
}

TILVARO_DEFINE_TYPE(CompleteTutorialAction)
void CompleteTutorialAction::Describe(engine::TypeBuilder<CompleteTutorialAction>&) {}
void CompleteTutorialAction::Act() {
    engine::Log::Info("CompleteTutorialAction");
    platform::Platform* p = platform::Platform::Current();
    // Written before the game manager is looked up, so the mark on the device stands even when
    // that lookup throws.
    if (p && p->IsOpen()) p->Prefs().SetInt(TutorialCompleteKey, 1);
    GameManager& host = cutscene_lookup::Host();
    if (UserData* record = host.userService ? host.userService->CurrentUser() : nullptr)
        record->TutorialComplete = true;
}

TILVARO_DEFINE_TYPE(AddCurrencyAction)
void AddCurrencyAction::Describe(engine::TypeBuilder<AddCurrencyAction>& t) {
    t.Field("CoinsAmount", &AddCurrencyAction::CoinsAmount).Field("CrystalsAmount", &AddCurrencyAction::CrystalsAmount);
}
// Skip does not come here, so each Run grants once. Skipping the cutscene still grants, because
// the runner runs every action before skipping it.
void AddCurrencyAction::Act() {
    GameManager& host = cutscene_lookup::Host();
    // Checked ahead of both calls, so a missing writer grants neither currency.
    if (!host.userNetHandler) throw std::runtime_error("the game manager has no record writer");
    host.userNetHandler->AddCoins(CoinsAmount);
    host.userNetHandler->AddCrystals(CrystalsAmount);
}

TILVARO_DEFINE_TYPE(StopCutsceneSkipAction)
void StopCutsceneSkipAction::Describe(engine::TypeBuilder<StopCutsceneSkipAction>&) {}
void StopCutsceneSkipAction::Act() {
    auto* service = engine::Runtime::Current().FindObjectOfType<CutscenesService>(true);
    if (service && service->IsSkippingCutscene()) service->MarkStopSkipCutscene();
}
// Looks at the service again, so a skip that began after Run is marked too.
void StopCutsceneSkipAction::Skip() {
    Act();
    CallEnd(endCallback);
}

TILVARO_DEFINE_TYPE(SimultaneousCutsceneAction)
void SimultaneousCutsceneAction::Describe(engine::TypeBuilder<SimultaneousCutsceneAction>& t) {
    t.Field("actions", &SimultaneousCutsceneAction::actions);
}

void SimultaneousCutsceneAction::Run(ICutsceneResources* resources, std::function<void()> endCallback) {
    // The count and the end belong to this run: a later run of the group starts its own.
    struct Count {
        int ended = 0;
        int children = 0;
        std::function<void()> end;
    };
    // Each child's callback shares the counter, so it outlives this call for children that end
    // later.
    auto count = std::make_shared<Count>();
    count->end = std::move(endCallback);
    // Counted in full before any child starts. If it grew during the starting loop, a first child
    // that ends at once would match 1 with 1 and end the group early. Three slots with one empty
    // give 2.
    for (const auto& slot : actions) count->children += slot.CutsceneAction() ? 1 : 0;
    if (count->children == 0) {
        CallEnd(count->end);
        return;
    }
    for (const auto& slot : actions) {
        if (ICutsceneAction* child = slot.CutsceneAction()) {
            child->Run(resources, [count] {
                // Equality makes the end fire once: with two children the second end fires it, and
                // a third is passed over.
                if (++count->ended == count->children) CallEnd(count->end);
            });
        }
    }
}

// Reaches children that have already ended too. The group's end is not called here but comes
// through the children's callbacks, so a child with an empty Skip adds nothing to the count.
void SimultaneousCutsceneAction::Skip() {
    for (const auto& slot : actions) {
        if (ICutsceneAction* child = slot.CutsceneAction()) child->Skip();
    }
}
