/*
 * Turns the live scene into JSON answers and into view points that can be tapped. Tap targets come
 * from one chain: Controls gathers the active candidates, Reached hit-tests each at its centre,
 * and both ButtonPoints and TapPoint build on the two, so a button is listed by the same test that
 * a tap uses. CellPoint takes another way, from a board cell through the puzzle camera, and
 * TutorialPoint chooses between the two. No state is kept between calls, so a point has to be
 * asked for again once frames have run.
 */
#include "playtest/GameProbe.h"

#include "engine/core/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/rig/CameraBrain.h"
#include "engine/rig/VirtualCamera.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/player/IUserService.h"
#include "game/player/UserData.h"
#include "game/puzzle/board/Field.h"
#include "game/puzzle/goals/TargetObject.h"
#include "game/puzzle/level/CameraHandler.h"
#include "game/puzzle/level/GUICounter.h"
#include "game/puzzle/level/GameManager.h"
#include "game/puzzle/level/LevelEnums.h"
#include "game/puzzle/level/LevelManager.h"
#include "game/puzzle/pieces/OverlapItem.h"
#include "game/puzzle/pieces/PieceParts.h"
#include "game/puzzle/tutorial/TutorialGamePopup.h"
#include "game/ui/framework/BaseView.h"
#include "game/ui/framework/ClickableObject.h"
#include "game/ui/framework/ScreenNames.h"
#include "game/ui/framework/UIService.h"
#include "game/vans/VanController.h"
#include "game/vans/VanParts.h"
#include "game/world/CameraFocus.h"
#include "game/world/WorldEnums.h"

#include <nlohmann/json.hpp>

#include <vector>

namespace playtest {

using Json = nlohmann::ordered_json;

namespace {

// A press target: a selectable control or a click relay, active and taking presses.
struct Control {
    engine::Component* component;
    engine::Entity* entity;
};

// The component is kept beside its entity because Reached compares handlers with the component. An
// entity that carries both a selectable and a relay therefore gives two entries, selectables
// before relays, and TapPoint tries them in this order.
std::vector<Control> Controls(engine::Runtime& runtime) {
    std::vector<Control> controls;
    for (auto* selectable : runtime.FindObjectsOfType<engine::Selectable>()) {
        if (selectable->IsActiveAndEnabled() && selectable->IsInteractable()) {
            controls.push_back({selectable, &selectable->GetEntity()});
        }
    }
    for (auto* relay : runtime.FindObjectsOfType<ClickableObject>()) {
        if (relay->IsActiveAndEnabled()) controls.push_back({relay, &relay->GetEntity()});
    }
    return controls;
}

// Gives the centre of the entity's rect in view pixels. Without a RectTransform, or a Canvas to
// convert through, the answer is false and the point stays unwritten.
bool CentreOf(const engine::Entity& entity, glm::vec2& view) {
    auto* rect = entity.GetComponent<engine::RectTransform>();
    auto* canvas = entity.GetComponentInParent<engine::Canvas>();
    if (!rect || !canvas) return false;
    // Through the camera for a canvas in the world, such as a delivery crate's.
    view = canvas->ViewPointOf(entity, rect->Rect().Center());
    return true;
}

// Whether a press at the control's centre lands on the control itself, the topmost graphic there deciding.
bool Reached(const Control& control, glm::vec2& at) {
    if (!engine::EventSystem::Current() || !CentreOf(*control.entity, at)) return false;
    // One matching handler is enough. Asking for the click handler alone would miss a control that
    // answers to the press itself, and comparing with this component means that something else on
    // top at that point makes the control count as covered.
    return engine::EventSystem::HandlerAt<engine::PointerClickHandler>(at) == control.component ||
           engine::EventSystem::HandlerAt<engine::PointerDownHandler>(at) == control.component;
}

Json Vector(glm::vec3 v) { return Json::array({v.x, v.y, v.z}); }

std::string PathOf(const engine::Entity& entity) {
    std::string path = entity.Name();
    for (const engine::Entity* e = entity.Parent(); e; e = e->Parent()) path = e->Name() + "/" + path;
    return path;
}

bool Named(const engine::Entity& entity, const std::string& name) {
    if (entity.Name() == name) return true;
    std::string path = PathOf(entity);
    // A longer name has to match whole path segments at the end: "Coins/Plus" fits
    // "Main/Coins/Plus" but not "Main/OldCoins/Plus", since the character before the match must be
    // a slash. The size test comes first, as the unsigned subtractions would wrap for a path
    // shorter than the name.
    return path.size() > name.size() && path.compare(path.size() - name.size(), name.size(), name) == 0 &&
           path[path.size() - name.size() - 1] == '/';
}

// Under a group faded to nothing, as the lobby's controls are while a popup covers them.
bool FadedOut(const engine::Entity& entity) {
    // The walk starts at the entity itself and ends at the first enabled group with no alpha left.
    // Alphas aren't multiplied together, so two groups at 0.5 don't count as faded; a disabled
    // group is passed over.
    for (const engine::Entity* e = &entity; e; e = e->Parent()) {
        auto* group = e->GetComponent<engine::CanvasGroup>();
        if (group && group->IsActiveAndEnabled() && group->alpha <= 0) return true;
    }
    return false;
}

// Looks at direct children and not deeper, so a view nested inside another isn't listed. A null or
// inactive parent adds nothing, and callers needn't check for it.
void AddViews(const engine::Entity* parent, Json& out) {
    if (!parent || !parent->ActiveInHierarchy()) return;
    for (const engine::Entity* child : parent->Children()) {
        auto* view = child->GetComponent<BaseView>();
        if (view && child->ActiveInHierarchy()) out.push_back(ScreenNames::NameOf(view->Type()));
    }
}

}  // namespace

Json GameProbe::Screens(engine::Runtime& runtime) {
    Json screens = Json::array();
    // Views that stand in the scene on their own, such as the splash, come first.
    for (const engine::Entity* root : runtime.Roots()) {
        // A root that is an active view is listed without a look at its children. An inactive one
        // goes on to AddViews, which returns at once for an inactive parent.
        auto* view = root->GetComponent<BaseView>();
        if (view && root->ActiveInHierarchy())
            screens.push_back(ScreenNames::NameOf(view->Type()));
        else
            AddViews(root, screens);
    }
    if (auto* ui = runtime.FindObjectOfType<UIService>()) {
        AddViews(ui->WindowsParent(), screens);
        AddViews(ui->PopupsParent(), screens);
    }
    return screens;
}

std::vector<std::pair<std::string, glm::vec2>> GameProbe::ButtonPoints(engine::Runtime& runtime) {
    // Reachable controls are collected before they are named, because whether a name is shared is
    // known only when the list is whole. A covered control isn't in it and so doesn't make
    // another's name ambiguous.
    std::vector<std::pair<const engine::Entity*, glm::vec2>> reached;
    for (const Control& control : Controls(runtime)) {
        glm::vec2 at;
        if (Reached(control, at)) reached.emplace_back(control.entity, at);
    }
    // A name that two reachable controls share goes with its parent's, as tap accepts it: "Coins/Plus".
    std::vector<std::pair<std::string, glm::vec2>> points;
    for (const auto& [entity, at] : reached) {
        int same = 0;
        // The count includes the entity's own entry, so 1 means unique. With "Coins/Plus" and
        // "Lives/Plus" both reachable it is 2 and both get their parent's name in front; a shared
        // name on a root, which has no parent, stays bare.
        for (const auto& other : reached) same += other.first->Name() == entity->Name();
        bool qualify = same > 1 && entity->Parent();
        points.emplace_back(qualify ? entity->Parent()->Name() + "/" + entity->Name() : entity->Name(), at);
    }
    return points;
}

Json GameProbe::Buttons(engine::Runtime& runtime) {
    Json names = Json::array();
    for (const auto& point : ButtonPoints(runtime)) names.push_back(point.first);
    return names;
}

Json GameProbe::Texts(engine::Runtime& runtime) {
    Json texts = Json::array();
    for (auto* text : runtime.FindObjectsOfType<engine::Text>()) {
        if (!text->IsActiveAndEnabled() || text->GetText().empty() || text->PaintColor().a <= 0) continue;
        if (FadedOut(text->GetEntity())) continue;
        texts.push_back(text->GetText());
    }
    return texts;
}

Json GameProbe::Record() {
    GameManager* manager = GameManager::Instance.Get();
    UserData* user = manager && manager->userService ? manager->userService->CurrentUser() : nullptr;
    if (!user) return nullptr;
    return user->ToDocument();
}

Json GameProbe::Van(engine::Runtime& runtime) {
    VanController* van = runtime.FindObjectOfType<VanController>();
    if (!van) return nullptr;
    Json parts = Json::array();
    for (const engine::Ref<InteriorPart>& part : van->GetInteriors()) {
        // An empty reference is left out altogether, so an index into "parts" need not match the
        // index in GetInteriors.
        if (!part) continue;
        Json bought = Json::array();
        Json shown = nullptr;
        const auto& looks = part->VanObjects();
        for (size_t i = 0; i < looks.size(); ++i) {
            // A missing look still adds false, which keeps the indexes of "bought" in step with
            // "shown". Looks that are bought, missing, and bought and active give [true, false,
            // true] and 2. If several are active, the last one is reported.
            bought.push_back(looks[i] && looks[i]->WasBought());
            if (looks[i] && looks[i]->GetEntity().ActiveSelf()) shown = i;
        }
        parts.push_back({{"type", VanPartTypeName(part->PartType())},
                         {"object", part->GetEntity().Name()},
                         {"price", part->Price()},
                         {"cutsceneKey", part->CutsceneKey()},
                         {"bought", bought},
                         {"shown", shown}});
    }
    return {{"name", van->Name()},
            {"complete", van->IsComplete()},
            {"position", Vector(van->GetEntity().Position())},
            {"parts", parts}};
}

Json GameProbe::Camera() {
    Json out;
    const CameraViewState* view = CameraFocus::viewState;
    const std::string* name =
        view ? engine::EnumTraits<CameraViewState::State>::Info().NameOf(static_cast<int>(view->state)) : nullptr;
    out["view"] = name ? Json(*name) : Json(nullptr);
    engine::Camera* main = engine::Camera::Main();
    auto* brain = main ? main->GetEntity().GetComponent<engine::CameraBrain>() : nullptr;
    engine::VirtualCamera* live = brain ? brain->LiveCamera() : nullptr;
    out["live"] = live ? Json(live->GetEntity().Name()) : Json(nullptr);
    // Without a brain this is false, not null, while the other fields are null when their source
    // is missing.
    out["blending"] = brain && brain->IsBlending();
    out["position"] = main ? Vector(main->GetEntity().Position()) : Json(nullptr);
    return out;
}

Json GameProbe::Lives() {
    GameManager* manager = GameManager::Instance.Get();
    if (!manager || !manager->lives) return nullptr;
    return manager->lives->GetValue();
}

bool GameProbe::TapPoint(engine::Runtime& runtime, const std::string& name, glm::vec2& at, std::string& error) {
    bool found = false;
    for (const Control& control : Controls(runtime)) {
        if (!Named(*control.entity, name)) continue;
        found = true;
        // A covered match doesn't end the search: with two controls named "Plus", the first under
        // a popup and the second free, the second is used. The flag only decides which of the two
        // reasons is given at the end.
        if (Reached(control, at)) return true;
    }
    error = found ? name + " is covered" : "no control " + name;
    return false;
}

bool GameProbe::TutorialPoint(engine::Runtime& runtime, glm::vec2& at) {
    auto* window = runtime.FindObjectOfType<TutorialGamePopup>();
    if (!window || !window->Prepared() || window->IsHiding()) return false;
    std::string error;
    // The lifted object, or the control it is part of (a button's label, say).
    for (engine::Entity* lifted = window->hightLightedUIObject.Get(); lifted; lifted = lifted->Parent()) {
        if (!lifted->GetComponent<engine::Selectable>()) continue;
        // A lifted control that can't be tapped ends the climb, so an enclosing control is not
        // pressed in its place; what is left to try is the piece the finger points at.
        if (!TapPoint(runtime, lifted->Name(), at, error)) break;
        return true;
    }
    // A piece is tapped only on a board in play.
    if (!LevelManager::Instance) return false;
    Item* target = window->FingerTarget();
    return target && target->GetEntity().ActiveInHierarchy() && CellPoint(target->pos.x, target->pos.y, at, error);
}

std::string GameProbe::LevelState() {
    LevelManager* level = LevelManager::Instance.Get();
    if (!level) return "";
    const std::string* name = engine::EnumTraits<GameState>::Info().NameOf(static_cast<int>(level->GetGameState()));
    return name ? *name : "";
}

Json GameProbe::Level() {
    LevelManager* level = LevelManager::Instance.Get();
    if (!level) return nullptr;
    Json out;
    out["number"] = level->levelNum;
    out["state"] = LevelState();
    out["moves"] = level->moves ? level->moves->GetValue() : 0;
    out["score"] = level->score ? level->score->GetValue() : 0;
    Json goals = Json::array();
    for (const auto& goal : level->targetObjects) {
        if (!goal) continue;
        const engine::Sprite* picture = goal->spriteTaraget;
        goals.push_back({{"name", picture ? picture->name : ""}, {"count", goal->count}});
    }
    out["goals"] = goals;
    Json board = Json::array();
    if (Field* field = level->field.Get()) {
        // Rows run over y and cells over x, so the piece for "tap-cell 3 1" is board[1][3].
        // Without a field the board stays an empty array.
        for (int y = 0; y < field->Height(); ++y) {
            Json row = Json::array();
            for (int x = 0; x < field->Width(); ++x) {
                Item* piece = field->GetItem(x, y);
                if (!piece) {
                    row.push_back(nullptr);
                    continue;
                }
                Json cell;
                cell["kind"] = piece->GetEntity().Name();
                cell["color"] = piece->Color();
                cell["hp"] = piece->layeredBlock ? piece->layeredBlock->currentLayer : piece->Hp();
                OverlapItem* over = field->GetOverlap(x, y);
                cell["overlay"] = over ? Json(over->GetEntity().Name()) : Json(nullptr);
                if (piece->falling) cell["falling"] = true;
                row.push_back(cell);
            }
            board.push_back(row);
        }
    }
    out["board"] = board;
    return out;
}

bool GameProbe::CellPoint(int x, int y, glm::vec2& at, std::string& error) {
    LevelManager* level = LevelManager::Instance.Get();
    Field* field = level ? level->field.Get() : nullptr;
    if (!field) {
        error = "no level runs";
        return false;
    }
    if (!field->IsInsideField({x, y})) {
        error = "no cell " + std::to_string(x) + " " + std::to_string(y);
        return false;
    }
    CameraHandler* handler = field->GetCameraHandler();
    engine::Camera* camera = handler ? handler->camera.Get() : nullptr;
    if (!camera) {
        error = "the puzzle has no camera";
        return false;
    }
    // A piece rests at its cell's rest point; a tap there reaches it (or the cell, when it is empty).
    glm::vec2 world = field->GetWorldPosition({x, y});
    // The piece's own position replaces the cell's, so a piece still on its way is aimed at where
    // it is now.
    if (Item* piece = field->GetItem(x, y)) world = glm::vec2(piece->GetEntity().Position());
    glm::vec3 screen = camera->WorldToScreenPoint({world, 0});
    at = {screen.x, screen.y};
    return true;
}

}  // namespace playtest
