/*
 * Gives the four tutorial types their field lists: each Describe pairs string names with members,
 * so the type builder can reach a member by its name. The types nest: TutorialSettings holds
 * TutorialLevel entries, each of those holds windows, and each window holds one TutorialSelection.
 * There is no logic here, and the defaults are the member initialisers of the types.
 */
#include "game/puzzle/tutorial/TutorialSettings.h"

#include "game/puzzle/level/LevelEnums.h"
#include "game/puzzle/level/PuzzleSettingsEnums.h"

TILVARO_DEFINE_RECORD(TutorialSelection)
void TutorialSelection::Describe(engine::TypeBuilder<TutorialSelection>& t) {
    using S = TutorialSelection;
    // The string and the member pointer are independent: renaming a member leaves the field's name
    // as it was, and a new member is not in the list until it gets its own Field call.
    t.Field("selectionTypes", &S::selectionTypes)
        .Field("selectMatch", &S::selectMatch)
        .Field("condition", &S::condition)
        .Field("selectBonusItemType", &S::selectBonusItemType)
        .Field("selectAllBlocks", &S::selectAllBlocks)
        .Field("selectBlock", &S::selectBlock)
        .Field("selectBlocks", &S::selectBlocks)
        .Field("isUseAnotherMask", &S::isUseAnotherMask)
        .Field("maskBlocks", &S::maskBlocks)
        .Field("selectItems", &S::selectItems)
        .Field("selectRowColumn", &S::selectRowColumn);
}

TILVARO_DEFINE_RECORD(TutorialLevelDescription)
void TutorialLevelDescription::Describe(engine::TypeBuilder<TutorialLevelDescription>& t) {
    using D = TutorialLevelDescription;
    t.Field("description", &D::description)
        .Field("selection", &D::selection)
        .Field("showButton", &D::showButton)
        .Field("vanCheckChange", &D::vanCheckChange)
        .Field("tutorialPopup", &D::tutorialPopup)
        .Field("noFade", &D::noFade)
        .Field("uiHighlightObject", &D::uiHighlightObject)
        .Field("showNextWindowOn", &D::showNextWindowOn)
        .Field("fingerAnim", &D::fingerAnim)
        .Field("fingerOnAllBlocks", &D::fingerOnAllBlocks)
        .Field("hideFaderOnEnd", &D::hideFaderOnEnd);
}

TILVARO_DEFINE_RECORD(TutorialLevel)
void TutorialLevel::Describe(engine::TypeBuilder<TutorialLevel>& t) {
    t.Field("level", &TutorialLevel::level)
        .Field("preGameTutorial", &TutorialLevel::preGameTutorial)
        .Field("introTutorial", &TutorialLevel::introTutorial)
        .Field("windows", &TutorialLevel::windows);
}

TILVARO_DEFINE_TYPE(TutorialSettings)
void TutorialSettings::Describe(engine::TypeBuilder<TutorialSettings>& t) {
    // The second field is a bare window, so it has no level number and no pregame or intro flag
    // around it.
    t.Field("tutorials", &TutorialSettings::tutorials)
        .Field("tutorialRecustomizationLevelDescription", &TutorialSettings::tutorialRecustomizationLevelDescription);
}
