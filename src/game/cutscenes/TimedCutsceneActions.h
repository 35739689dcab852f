#pragma once
// The cutscene actions that animate overlay resources over a duration: the crossfades of pictures (one class per
// resource, one body for all), the letterbox stripes sliding in and out, and the typing of a line of speech.
#include "engine/core/Color.h"
#include "engine/core/Handle.h"
#include "engine/render/Sprite.h"
#include "engine/ui/RectTransform.h"
#include "game/cutscenes/CutsceneResources.h"
#include "game/cutscenes/CutsceneUtils.h"

#include <optional>
#include <string>
#include <vector>

// Fades `targetSprite` in over what the resource's pairs show, so a series of crossfades on one resource chains.
class ChangeImageCutsceneAction : public LerpCutsceneAction {
    TILVARO_TYPE(ChangeImageCutsceneAction, LerpCutsceneAction)

public:
    const engine::Sprite* targetSprite = nullptr;
    engine::Color targetColor = engine::Color::White();
    float time = 0;

    float Time() override { return time; }
    void StartLerp() override;
    void HandleLerp(float t) override;
    // The image pairs to crossfade, of the fetched resource.
    virtual std::vector<ImageLerp*> ImageLerps() = 0;

protected:
    // Fetches the subclass's resource.
    virtual void FetchResource() = 0;
    engine::Ref<ImageCutsceneResource> resource;

private:
    std::vector<const engine::Sprite*> startSprites;
    std::vector<engine::Color> startColors;
};

// One crossfade per resource class and image pair.
template <typename Resource>
class ResourceImageAction : public ChangeImageCutsceneAction {
protected:
    void FetchResource() override {
        Resource* made = nullptr;
        CutsceneResourcesExtensions::GetOut(*cutsceneResources, made);
        resource = made;
    }
    Resource* Held() const { return static_cast<Resource*>(resource.Get()); }
};

class ChangeBackgroundImageCutsceneAction : public ResourceImageAction<BackgroundCutsceneResource> {
    TILVARO_TYPE(ChangeBackgroundImageCutsceneAction, ChangeImageCutsceneAction)

public:
    std::vector<ImageLerp*> ImageLerps() override;
};

class ChangeCharacterImageCutsceneAction : public ResourceImageAction<CharacterCutsceneResource> {
    TILVARO_TYPE(ChangeCharacterImageCutsceneAction, ChangeImageCutsceneAction)

public:
    std::vector<ImageLerp*> ImageLerps() override;
};

class ChangeCharacterHeadCutsceneAction : public ResourceImageAction<CharacterCutsceneResource> {
    TILVARO_TYPE(ChangeCharacterHeadCutsceneAction, ChangeImageCutsceneAction)

public:
    std::vector<ImageLerp*> ImageLerps() override;
};

class ChangeFlashImageCutsceneAction : public ResourceImageAction<FlashCutsceneResource> {
    TILVARO_TYPE(ChangeFlashImageCutsceneAction, ChangeImageCutsceneAction)

public:
    std::vector<ImageLerp*> ImageLerps() override;
};

class ChangeInstagramPostImageCutsceneAction : public ResourceImageAction<InstagramPostCutsceneResource> {
    TILVARO_TYPE(ChangeInstagramPostImageCutsceneAction, ChangeImageCutsceneAction)

public:
    std::vector<ImageLerp*> ImageLerps() override;
};

// Appearance 1 puts both stripes at their anchors, in view; 0 moves each outward by its own height.
class ChangeDialogueStripesAppearanceCutsceneAction : public LerpCutsceneAction {
    TILVARO_TYPE(ChangeDialogueStripesAppearanceCutsceneAction, LerpCutsceneAction)

public:
    float sourceAppearance = 0;
    float targetAppearance = 1;
    float time = 0;

    float Time() override { return time; }
    void StartLerp() override;
    void HandleLerp(float t) override;

private:
    engine::Ref<engine::RectTransform> topStripe;
    engine::Ref<engine::RectTransform> bottomStripe;
};

// Types a line into the speech bubble, `charactersPerSecond` drawn code points a second. "[name]" becomes the
// player's name, once, drawn as written even where it looks like markup; the line may carry rich text of its own,
// and the typing never cuts a tag or a character.
class SayCutsceneAction : public LerpCutsceneAction {
    TILVARO_TYPE(SayCutsceneAction, LerpCutsceneAction)

public:
    static constexpr const char* NamePlaceholder = "[name]";
    static constexpr const char* LettersSound = "letters_move";

    std::string speech;
    float charactersPerSecond = 30;

    float Time() override;
    void StartLerp() override;
    void HandleLerp(float t) override;
    const std::string& TempSpeech() const { return tempSpeech; }

    // The line with every placeholder replaced by `name` in one pass; with no name, each goes with the comma or
    // space that leads to it.
    static std::string SubstituteName(const std::string& line, const std::optional<std::string>& name);
    // The name applied in the change-name popup in this run, else the record's.
    static std::optional<std::string> PlayerName();

private:
    engine::Ref<SpeechTextResource> resource;
    int lastShownIndex = -1;
    std::string tempSpeech;
};
