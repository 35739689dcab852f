/*
 * Turns a progress value t into what the overlay shows: blended pictures, stripe positions or a
 * partly typed line. StartLerp has to come first in each run, since it fetches the resource and
 * records the state that HandleLerp works from, replacing what an earlier play of the same shared
 * action left. HandleLerp derives the whole picture from t rather than from the previous frame, so
 * uneven steps do no harm. Resources are held through Ref and tested on use, so a run whose
 * resource has gone draws nothing.
 */
#include "game/cutscenes/TimedCutsceneActions.h"

#include "engine/assets/AssetCodecs.h"
#include "engine/core/TypeBuilder.h"
#include "engine/scene/Entity.h"
#include "engine/ui/Text.h"
#include "game/player/IUserService.h"
#include "game/player/UserData.h"
#include "game/puzzle/level/GameManager.h"
#include "game/puzzle/level/SoundBase.h"
#include "game/ui/screens/SettingsPopup.h"

#include <algorithm>
#include <cmath>

TILVARO_DEFINE_TYPE(ChangeImageCutsceneAction)
void ChangeImageCutsceneAction::Describe(engine::TypeBuilder<ChangeImageCutsceneAction>& t) {
    t.Field("targetSprite", &ChangeImageCutsceneAction::targetSprite)
        .Field("targetColor", &ChangeImageCutsceneAction::targetColor)
        .Field("time", &ChangeImageCutsceneAction::time);
}

// The start state is read from ImageB, the picture each pair shows now. A missing image still adds
// an entry, a null sprite in clear colour, so that index i means the same pair in both lists and
// in HandleLerp.
void ChangeImageCutsceneAction::StartLerp() {
    FetchResource();
    startSprites.clear();
    startColors.clear();
    for (ImageLerp* pair : ImageLerps()) {
        engine::Image* shown = pair->ImageB.Get();
        startSprites.push_back(shown ? shown->sprite : nullptr);
        startColors.push_back(shown ? shown->color : engine::Color::Clear());
    }
}

// The pairs are asked for again on each call, as the resource may have gone since StartLerp; the
// list is then empty and nothing is touched.
void ChangeImageCutsceneAction::HandleLerp(float t) {
    std::vector<ImageLerp*> pairs = ImageLerps();
    for (size_t i = 0; i < pairs.size() && i < startSprites.size(); ++i)
        pairs[i]->Lerp(startSprites[i], startColors[i], targetSprite, targetColor, t);
}

// Pair is pasted after `held->`, so it can be any member expression whose address can be taken.
// Describe stays empty because the authored fields are listed by the base class.
#define TILVARO_IMAGE_ACTION(Name, Pair)                                                \
    TILVARO_DEFINE_TYPE(Name)                                                           \
    void Name::Describe(engine::TypeBuilder<Name>&) {}                                  \
    std::vector<ImageLerp*> Name::ImageLerps() {                                        \
        auto* held = Held();                                                            \
        return held ? std::vector<ImageLerp*>{&held->Pair} : std::vector<ImageLerp*>{}; \
    }
// Both character actions fetch the same resource class and differ only in the pair they blend.
TILVARO_IMAGE_ACTION(ChangeBackgroundImageCutsceneAction, GetImageLerp())
TILVARO_IMAGE_ACTION(ChangeCharacterImageCutsceneAction, GetImageLerp())
TILVARO_IMAGE_ACTION(ChangeCharacterHeadCutsceneAction, HeadImageLerp())
TILVARO_IMAGE_ACTION(ChangeFlashImageCutsceneAction, GetImageLerp())
TILVARO_IMAGE_ACTION(ChangeInstagramPostImageCutsceneAction, GetImageLerp())
#undef TILVARO_IMAGE_ACTION

TILVARO_DEFINE_TYPE(ChangeDialogueStripesAppearanceCutsceneAction)
void ChangeDialogueStripesAppearanceCutsceneAction::Describe(
    engine::TypeBuilder<ChangeDialogueStripesAppearanceCutsceneAction>& t) {
    t.Field("sourceAppearance", &ChangeDialogueStripesAppearanceCutsceneAction::sourceAppearance)
        .Field("targetAppearance", &ChangeDialogueStripesAppearanceCutsceneAction::targetAppearance)
        .Field("time", &ChangeDialogueStripesAppearanceCutsceneAction::time);
}

void ChangeDialogueStripesAppearanceCutsceneAction::StartLerp() {
    DialogueStripesResource* stripes = nullptr;
    CutsceneResourcesExtensions::GetOut(*cutsceneResources, stripes);
    topStripe = stripes->Top;
    bottomStripe = stripes->Bottom;
}

void ChangeDialogueStripesAppearanceCutsceneAction::HandleLerp(float t) {
    // Sliding from 0 to 1, t = 0.25 gives a = 0.25: a stripe 200 high then stands 150 outside its
    // anchor, the top one at y = 150 and the bottom one at y = -150. The clamp stops a stripe at
    // its anchor or one full height away, whatever values are authored.
    float a = std::clamp(sourceAppearance + (targetAppearance - sourceAppearance) * t, 0.f, 1.f);
    if (engine::RectTransform* top = topStripe.Get()) top->SetAnchoredPosition({0, top->Size().y * (1 - a)});
    if (engine::RectTransform* bottom = bottomStripe.Get())
        bottom->SetAnchoredPosition({0, -(bottom->Size().y * (1 - a))});
}

TILVARO_DEFINE_TYPE(SayCutsceneAction)
void SayCutsceneAction::Describe(engine::TypeBuilder<SayCutsceneAction>& t) {
    t.Field("speech", &SayCutsceneAction::speech).Field("charactersPerSecond", &SayCutsceneAction::charactersPerSecond);
}

// The search goes on in `line`, never in `out`, so a name that itself contains the placeholder is
// not replaced again. Without a name, "Hi, [name]!" becomes "Hi!" and "[name] wins" becomes
// "wins". An empty name counts as none.
std::string SayCutsceneAction::SubstituteName(const std::string& line, const std::optional<std::string>& name) {
    const std::string placeholder = NamePlaceholder;
    const bool named = name && !name->empty();
    const std::string drawn = named ? engine::Text::Escape(*name) : std::string();
    std::string out;
    size_t at = 0;
    for (size_t found; (found = line.find(placeholder, at)) != std::string::npos;) {
        out.append(line, at, found - at);
        at = found + placeholder.size();
        if (named) {
            out += drawn;
            continue;
        }
        // With no name the words that address the player go too: "Thanks, [name]." reads "Thanks."
        if (out.ends_with(", "))
            out.resize(out.size() - 2);
        else if (out.ends_with(' '))
            out.pop_back();
        else if (out.empty() && line.compare(at, 1, " ") == 0)
            ++at;
    }
    out.append(line, at, std::string::npos);
    return out;
}

// Gives no name when the popup has applied none and the game manager, its user service or the
// current user is missing.
std::optional<std::string> SayCutsceneAction::PlayerName() {
    const std::optional<std::string>& applied = ChangeNamePopupView::Name.Get();
    if (applied) return applied;
    GameManager* host = GameManager::Instance;
    UserData* record = host && host->userService ? host->userService->CurrentUser() : nullptr;
    return record ? record->Name : std::nullopt;
}

// Measures the authored line, placeholder included, so a long name is typed faster rather than for
// longer: 60 drawn characters at 30 a second take 2 s. A rate of zero or less gives 0 instead of a
// division by zero.
float SayCutsceneAction::Time() {
    if (charactersPerSecond <= 0) return 0;
    return static_cast<float>(engine::Text::DrawnLength(speech)) / charactersPerSecond;
}

void SayCutsceneAction::StartLerp() {
    SpeechTextResource* made = nullptr;
    CutsceneResourcesExtensions::GetOut(*cutsceneResources, made);
    resource = made;
    // No real count equals -1, so the first HandleLerp always draws, even at n = 0, and clears the
    // text of the line before.
    lastShownIndex = -1;
    tempSpeech = SubstituteName(speech, PlayerName());
}

void SayCutsceneAction::HandleLerp(float t) {
    const int length = static_cast<int>(engine::Text::DrawnLength(tempSpeech));
    const int n = static_cast<int>(std::floor(static_cast<float>(length) * t));
    // Several frames can fall on the same character; without this return each would set the text
    // and play the sound again.
    if (n == lastShownIndex) return;
    // Sounds at every sixth character reached, but not within the last three: a line of 20 sounds
    // at 0, 6 and 12, while 18 is past the limit of 16. A line of one to four characters sounds
    // once, at 0. A count that a long frame jumps over makes no sound.
    if (n % 6 == 0 && length > 0 && (n <= length - 4 || length <= 4))
        if (SoundBase* sound = SoundBase::Instance) sound->PlayLimitSound(LettersSound);
    lastShownIndex = n;
    SpeechTextResource* shown = resource.Get();
    if (!shown) return;
    if (shown->Text) shown->Text->SetText(engine::Text::CutDrawn(tempSpeech, static_cast<size_t>(n)));
    if (shown->DialogBubble) shown->DialogBubble->GetEntity().SetActive(!tempSpeech.empty());
}
