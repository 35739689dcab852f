/*
 * Keeps the one list of action kinds and enters the module's types in the engine's type registry.
 * The factory's three accessors are views of a single table built on first use, and
 * RegisterCutsceneTypes walks the same table, so a kind added there is both offered for authoring
 * and registered.
 */
#include "game/cutscenes/CutsceneTypes.h"

#include "engine/core/Type.h"
#include "game/cutscenes/CutsceneActions.h"
#include "game/cutscenes/CutsceneEvents.h"
#include "game/cutscenes/CutsceneResources.h"
#include "game/cutscenes/CutscenesAsset.h"
#include "game/cutscenes/CutscenesService.h"
#include "game/cutscenes/TimedCutsceneActions.h"
#include "game/cutscenes/WaitCutsceneActions.h"

namespace {

// Filled only through Add, which keeps types and names parallel: names[i] is the name of types[i].
// The map is ordered by address, so a stable order has to come from the vectors.
struct Registry {
    std::map<const engine::TypeInfo*, CutsceneActionFactory::Creator> factories;
    std::vector<const engine::TypeInfo*> types;
    std::vector<std::string> names;

    // T needs a default constructor and must derive from ICutsceneAction. Adding a class twice
    // would list it twice but leave one creator.
    template <typename T>
    void Add() {
        types.push_back(&T::StaticType());
        names.push_back(T::StaticType().Name());
        factories[&T::StaticType()] = [] { return std::make_shared<T>(); };
    }
};

const Registry& Kinds() {
    // Built inside the function at the first call and kept until the program ends, so the
    // references the accessors hand out stay valid.
    static const Registry registry = [] {
        Registry r;
        // The order of these calls is the order of Types and TypeNames; a kind inserted in the
        // middle shifts the index of those after it.
        r.Add<SimultaneousCutsceneAction>();
        r.Add<ChangeBackgroundImageCutsceneAction>();
        r.Add<ChangeCharacterImageCutsceneAction>();
        r.Add<ChangeCharacterHeadCutsceneAction>();
        r.Add<ChangeDialogueStripesAppearanceCutsceneAction>();
        r.Add<SayCutsceneAction>();
        r.Add<WaitForSkipCutsceneAction>();
        r.Add<ChangeFlashImageCutsceneAction>();
        r.Add<ChangeInstagramPostImageCutsceneAction>();
        r.Add<MoveCameraToIntroPosition>();
        r.Add<SelectVanAction>();
        r.Add<ShowUiAction>();
        r.Add<ShowTutorialWindowAction>();
        r.Add<WaitForDelayAction>();
        r.Add<WaitForTutorialAction>();
        r.Add<AddCurrencyAction>();
        r.Add<ShowChangeNameScreenAction>();
        r.Add<UpdateProgressAction>();
        r.Add<ForceCompleteTutorialStepAction>();
        r.Add<OpenSettingsAction>();
        r.Add<SetTutorialsIndexAction>();
        r.Add<WaitForLevelCompleteAction>();
        r.Add<WaitForNameAction>();
        r.Add<ShowHideSkipButton>();
        r.Add<ForceDestroyTutorialWindowAction>();
        r.Add<ForceHideUIAction>();
        r.Add<MoveCameraToRig>();
        r.Add<StopCutsceneSkipAction>();
        r.Add<ShowVanUiAction>();
        r.Add<HideVanUiAction>();
        r.Add<CompleteTutorialAction>();
        return r;
    }();
    return registry;
}

}  // namespace

const std::map<const engine::TypeInfo*, CutsceneActionFactory::Creator>& CutsceneActionFactory::Factories() {
    return Kinds().factories;
}
const std::vector<const engine::TypeInfo*>& CutsceneActionFactory::Types() { return Kinds().types; }
const std::vector<std::string>& CutsceneActionFactory::TypeNames() { return Kinds().names; }

// Has to run before cutscene data is read: action names and the component types of resource
// templates are looked up in TypeRegistry by name.
void RegisterCutsceneTypes() {
    using engine::TypeRegistry;
    // Types that are not authored actions are listed by hand, so a new resource class needs its
    // own entry here.
    for (const engine::TypeInfo* type :
         {&ICutsceneAction::StaticType(), &CutsceneAsset::StaticType(), &CutscenesAsset::StaticType(),
          &CutscenesService::StaticType(), &CutsceneEvents::StaticType(), &ComponentCutsceneResource::StaticType(),
          &ImageCutsceneResource::StaticType(), &BackgroundCutsceneResource::StaticType(),
          &CharacterCutsceneResource::StaticType(), &FlashCutsceneResource::StaticType(),
          &InstagramPostCutsceneResource::StaticType(), &DialogueStripesResource::StaticType(),
          &SpeechTextResource::StaticType(), &WaitCutsceneAction::StaticType()}) {
        TypeRegistry::Add(*type);
    }
    // Every registered kind, and the one kind that is not offered for authoring but may stand in a library.
    for (const engine::TypeInfo* type : CutsceneActionFactory::Types()) TypeRegistry::Add(*type);
}
