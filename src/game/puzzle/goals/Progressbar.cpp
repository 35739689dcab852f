/*
 * Drives the score slider and its star marks from two events. A loaded level leads to InitBar,
 * which subscribes to the score counter, copies the thresholds and lays out the marks. Each score
 * change then moves the slider and passes the index of every reached threshold to CheckAnim, which
 * lets StartAnim run for a mark that is neither lit nor awarded. Each flight is followed by two
 * routines, one lighting the mark and one destroying the flying object.
 */
#include "game/puzzle/goals/Progressbar.h"

#include "engine/anim/Timeline.h"
#include "engine/assets/AssetCodecs.h"
#include "engine/core/TypeBuilder.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneCodecs.h"
#include "engine/scene/Template.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "game/puzzle/goals/GoalSpace.h"
#include "game/puzzle/goals/StarAnimation.h"
#include "game/puzzle/level/GUICounter.h"
#include "game/puzzle/level/LevelManager.h"
#include "game/puzzle/level/SoundBase.h"

TILVARO_DEFINE_TYPE(GUIStar)
void GUIStar::Describe(engine::TypeBuilder<GUIStar>& t) {
    t.Field("star", &GUIStar::star).Field("sound", &GUIStar::sound);
    t.Operation("Show", &GUIStar::Show).Operation("Hide", &GUIStar::Hide);
}

void GUIStar::Show() {
    if (star && !star->ActiveSelf()) star->SetActive(true);
}

void GUIStar::Hide() {
    if (star) star->SetActive(false);
}

bool GUIStar::isShown() const { return star && star->ActiveSelf(); }

TILVARO_DEFINE_TYPE(Progressbar)
void Progressbar::Describe(engine::TypeBuilder<Progressbar>& t) {
    t.Field("stars", &Progressbar::stars).Field("animationPrefab", &Progressbar::animationPrefab);
}

void Progressbar::Awake() { slider = GetEntity().GetComponent<engine::Slider>(); }

void Progressbar::OnEnable() { LevelManager::OnLevelLoaded.Add(this, &Progressbar::InitBar); }

void Progressbar::OnDisable() {
    LevelManager::OnLevelLoaded.Remove(this, &Progressbar::InitBar);
    // The counter is remembered by InitBar, so the subscription can be dropped without asking the
    // level controller, which may already be gone.
    if (GUICounter* score = scoreCounter_.Get()) score->OnChangeValue.Remove(this, &Progressbar::ScoreChange);
}

void Progressbar::InitBar() {
    LevelManager* level = LevelManager::Instance;
    if (!level) return;
    if (GUICounter* score = level->score.Get()) {
        // One subscription per bar, however often a level loads.
        score->OnChangeValue.Remove(this, &Progressbar::ScoreChange);
        score->OnChangeValue.Add(this, &Progressbar::ScoreChange);
        scoreCounter_ = score;
    }
    // Without a level record the thresholds are empty, and the slider then keeps the maximum it
    // had.
    levelStars = level->level ? level->level->stars : StarsArray{};
    if (engine::Slider* bar = slider.Get(); bar && !levelStars.values.empty()) {
        bar->maxValue = static_cast<float>(levelStars.values.back());
    }
    PrepareStars();
}

void Progressbar::PrepareStars() {
    const auto& t = levelStars.values;
    auto* rect = GetEntity().GetComponent<engine::RectTransform>();
    if (rect && t.size() >= kStars && t[2] != 0) {
        float w = rect->Rect().width;
        for (size_t i = 0; i < 2 && i < stars.size(); ++i) {
            GUIStar* mark = stars[i].Get();
            if (!mark) continue;
            // The threshold's share of the third one becomes a distance from the bar's middle.
            // With a width of 400 and thresholds 100, 250 and 500, the first mark lands at 400 *
            // 20 / 100 - 200 = -120 and the second at 0. The check for a zero third threshold
            // above keeps this division valid.
            float x = w * (static_cast<float>(t[i]) * 100 / static_cast<float>(t[2])) / 100 - w / 2;
            engine::Entity& object = mark->GetEntity();
            if (auto* markRect = object.GetComponent<engine::RectTransform>()) {
                // The rectangle drives the local position; move its anchored position by what x must change.
                markRect->Apply();
                glm::vec2 at = markRect->anchoredPosition;
                at.x += x - object.LocalPosition().x;
                markRect->SetAnchoredPosition(at);
                markRect->Apply();
            } else {
                object.SetLocalPosition({x, object.LocalPosition().y, 0});
            }
        }
    }
    for (auto& mark : stars) {
        if (mark && mark->star) mark->star->SetActive(false);
    }
}

// The index advances only on a reached threshold, so it matches the marks as long as the
// thresholds ascend. With 100, 250 and 500, a score of 300 checks marks 0 and 1, including one
// already handled by an earlier change.
void Progressbar::ScoreChange(int value) {
    if (engine::Slider* bar = slider.Get()) bar->SetValue(static_cast<float>(value));
    int position = 0;
    for (int threshold : levelStars.values) {
        if (threshold <= value) CheckAnim(position++);
    }
}

void Progressbar::CheckAnim(int i) {
    // A level may list more thresholds than there are marks or award flags; the surplus indexes
    // stop here.
    if (i < 0 || i >= kStars || static_cast<size_t>(i) >= stars.size()) return;
    GUIStar* mark = stars[static_cast<size_t>(i)].Get();
    if (!mark || (mark->star && mark->star->ActiveSelf()) || starsAwarded[static_cast<size_t>(i)]) return;
    StartAnim(i);
}

void Progressbar::StartAnim(int i) {
    GUIStar* mark = stars[static_cast<size_t>(i)].Get();
    if (!animationPrefab || !mark) return;
    LevelManager* level = LevelManager::Instance;
    glm::vec3 from = level ? level->lastTouchPosition : glm::vec3(0);
    engine::Entity* animation = GetEntity().GetRuntime().Instantiate(*animationPrefab, PuzzleRoot());
    animation->SetPosition({from.x, from.y, 0});
    if (auto* mover = animation->GetComponentInChildren<StarAnimation>()) {
        // The target must be set before the timeline plays, because the star reads it when its
        // clip starts.
        glm::vec3 to = BoardPointOf(mark->GetEntity());
        mover->targetPos = {to.x, to.y};
    }
    // Set at the start of the flight, not when the mark lights: score changes during the flight
    // would otherwise launch more stars for the same mark.
    starsAwarded[static_cast<size_t>(i)] = true;
    engine::Ref<engine::TimelinePlayer> player(animation->GetComponentInChildren<engine::TimelinePlayer>());
    if (player) player->Play();

    engine::Ref<GUIStar> lit(mark);
    // A missing or destroyed player also ends the wait, so the mark still lights without a
    // timeline.
    StartRoutine(WaitFor([player] { return !player || player->Time() >= kLightAt; },
                         [lit] {
                             GUIStar* star = lit.Get();
                             // The mark may have vanished or been lit during the wait; in both
                             // cases there is no sound either.
                             if (!star || !star->star || star->star->ActiveSelf()) return;
                             star->star->SetActive(true);
                             if (SoundBase* sound = SoundBase::Instance) sound->PlayOneShot(star->sound.name);
                         }));
    engine::Ref<engine::Entity> object(animation);
    StartRoutine(WaitFor([player] { return !player || player->Time() >= player->Duration(); },
                         [object] {
                             if (engine::Entity* done = object.Get()) done->GetRuntime().Destroy(done);
                         }));
}

// Both functions are taken by value, so the coroutine keeps its own copies while it waits, after
// the caller's temporaries are gone.
engine::Routine Progressbar::WaitFor(std::function<bool()> condition, std::function<void()> action) {
    co_await engine::Until(condition);
    action();
}
