#pragma once
// The record "Settings/TutorialSettings": every tutorial of the game (a level number, whether it shows in the level,
// over the pregame popup or for a cutscene, and its windows in order) and the one extra window of the
// recustomisation level. Read by the tutorial manager when it is made.
#include "engine/assets/Asset.h"
#include "game/puzzle/level/Level.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <string>
#include <vector>

enum class SelectionTypes {
    SelectMatch = 0,
    SelectBonus = 1,
    SelectAllBlocks = 2,
    SelectBlock = 3,
    DontSelectBlocks = 4,
    SelectRow = 5,
    SelectColumn = 6,
    SelectItems = 7,
    SelectBlocks = 8
};
enum class ShowNextTutorial { OnTouch = 0, AfterFinishMove = 1, None = 2, DontShowNext = 3, OnAnyPress = 4 };
enum class Conditions { Equals = 0, MoreOrEquals = 1, More = 2, Less = 3, LessOrEquals = 4 };

// What a tutorial window picks out on the board.
struct TutorialSelection {
    TILVARO_RECORD(TutorialSelection)
public:
    SelectionTypes selectionTypes = SelectionTypes::SelectMatch;
    int selectMatch = 0;
    Conditions condition = Conditions::Equals;
    // None hears no bonus: a window selects a bonus kind only when one is set.
    BonusItemTypes selectBonusItemType = BonusItemTypes::None;
    bool selectAllBlocks = false;
    glm::ivec2 selectBlock{0, 0};
    std::vector<glm::ivec2> selectBlocks;
    bool isUseAnotherMask = false;
    std::vector<glm::ivec2> maskBlocks;
    glm::ivec3 selectItems{0, 0, 0};
    int selectRowColumn = 0;
};

// One window of a tutorial.
struct TutorialLevelDescription {
    TILVARO_RECORD(TutorialLevelDescription)
public:
    std::string description;
    TutorialSelection selection;
    bool showButton = false;
    bool vanCheckChange = false;
    std::string tutorialPopup;  // the popup template's path; empty for the default tutorial popup
    bool noFade = false;
    std::string uiHighlightObject;
    ShowNextTutorial showNextWindowOn = ShowNextTutorial::OnTouch;
    bool fingerAnim = true;
    bool fingerOnAllBlocks = false;
    bool hideFaderOnEnd = true;
};

// One tutorial; with neither flag it is an in-level tutorial, shown when its level starts.
struct TutorialLevel {
    TILVARO_RECORD(TutorialLevel)
public:
    int level = 0;
    bool preGameTutorial = false;
    bool introTutorial = false;
    std::vector<TutorialLevelDescription> windows;
};

class TutorialSettings : public engine::Asset {
    TILVARO_TYPE(TutorialSettings, engine::Asset)

public:
    std::vector<TutorialLevel> tutorials;
    TutorialLevelDescription tutorialRecustomizationLevelDescription;
};
