#pragma once
// The scene objects a cutscene draws with (background, character, flash, social post, letterbox stripes, speech
// bubble) and the per-play table that makes them. A resource is made from its template the first time an action of
// the play asks for its class, is shared by every later action of that play, and is destroyed when the play ends.
#include "engine/core/Color.h"
#include "engine/core/Handle.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace engine {
class Entity;
class Template;
}  // namespace engine

// Two stacked images for a crossfade: ImageB shows the current picture; a crossfade moves the current picture to
// ImageA and fades it out while ImageB fades the new one in.
class ImageLerp {
    TILVARO_RECORD(ImageLerp)

public:
    engine::Ref<engine::Image> ImageA;
    engine::Ref<engine::Image> ImageB;

    void Lerp(const engine::Sprite* startSprite, engine::Color startColor, const engine::Sprite* targetSprite,
              engine::Color targetColor, float t);
};

// The base of every resource: disposing it destroys its own object. Resources draw in the order of their
// `drawOrder` whatever order a cutscene makes them in (the background under the character, the speech on top).
class ComponentCutsceneResource : public engine::Component {
    TILVARO_TYPE(ComponentCutsceneResource, engine::Component)

public:
    virtual void Dispose();
    int drawOrder = 0;
};

class ImageCutsceneResource : public ComponentCutsceneResource {
    TILVARO_TYPE(ImageCutsceneResource, ComponentCutsceneResource)

public:
    ImageLerp& GetImageLerp() { return imageLerp; }

protected:
    ImageLerp imageLerp;
};

class BackgroundCutsceneResource : public ImageCutsceneResource {
    TILVARO_TYPE(BackgroundCutsceneResource, ImageCutsceneResource)
};

// A character: its body through the inherited pair, its head through `head`, placed at the body's neck.
class CharacterCutsceneResource : public ImageCutsceneResource {
    TILVARO_TYPE(CharacterCutsceneResource, ImageCutsceneResource)

public:
    ImageLerp& HeadImageLerp() { return head; }

private:
    ImageLerp head;
};

class FlashCutsceneResource : public ImageCutsceneResource {
    TILVARO_TYPE(FlashCutsceneResource, ImageCutsceneResource)
};

// A picture framed as a post of a social network.
class InstagramPostCutsceneResource : public ImageCutsceneResource {
    TILVARO_TYPE(InstagramPostCutsceneResource, ImageCutsceneResource)
};

// The letterbox stripes at the top and bottom of the screen.
class DialogueStripesResource : public ComponentCutsceneResource {
    TILVARO_TYPE(DialogueStripesResource, ComponentCutsceneResource)

public:
    engine::Ref<engine::RectTransform> Top;
    engine::Ref<engine::RectTransform> Bottom;
};

// The speech bubble and its rich text.
class SpeechTextResource : public ComponentCutsceneResource {
    TILVARO_TYPE(SpeechTextResource, ComponentCutsceneResource)

public:
    engine::Ref<engine::Image> DialogBubble;
    engine::Ref<engine::Text> Text;
};

// What a resource is filed under: its class by default, or a name of the caller's choice.
using ResourceKey = std::variant<const engine::TypeInfo*, std::string>;

// Makes a new resource for a key.
class IResourceProvider {
public:
    virtual ~IResourceProvider() = default;
    virtual ComponentCutsceneResource* Get(const ResourceKey& key) = 0;
};

// The templates of one play, one per resource class. Instantiates them under the resources parent.
class ResourceProvider : public IResourceProvider {
public:
    // Fails with std::invalid_argument for a template without a resource component and for two templates of one
    // class.
    ResourceProvider(const std::vector<engine::Template*>& rawResources, engine::Entity* resourcesParent);
    // Fails with std::out_of_range for a key that is not a class and for a class without a template.
    ComponentCutsceneResource* Get(const ResourceKey& key) override;

private:
    engine::Entity* resourcesParent;
    std::map<const engine::TypeInfo*, engine::Template*> resources;
};

class ICutsceneResources {
public:
    virtual ~ICutsceneResources() = default;
    virtual engine::Entity* Parent() const = 0;
    virtual void Add(ComponentCutsceneResource* resource, const ResourceKey& key) = 0;
    void Add(ComponentCutsceneResource* resource) { Add(resource, &resource->Type()); }
    virtual void Remove(const ResourceKey& key) = 0;
    // The resource under the key, made through the provider when the table has none; false without a provider.
    virtual bool TryGet(const ResourceKey& key, ComponentCutsceneResource*& resource) = 0;
    // As TryGet, failing with std::out_of_range when there is none.
    ComponentCutsceneResource* Get(const ResourceKey& key);
    // Disposes every resource, then empties the table.
    virtual void Clear() = 0;

    template <typename T>
    void Remove() {
        Remove(&T::StaticType());
    }
    template <typename T>
    bool TryGet(T*& resource) {
        ComponentCutsceneResource* found = nullptr;
        bool ok = TryGet(&T::StaticType(), found);
        resource = ok ? static_cast<T*>(found) : nullptr;
        return ok;
    }
    template <typename T>
    T* Get() {
        return static_cast<T*>(Get(&T::StaticType()));
    }
};

class CutsceneResources : public ICutsceneResources {
public:
    CutsceneResources(engine::Entity* parent, std::unique_ptr<IResourceProvider> provider)
        : parent_(parent), resourceProvider(std::move(provider)) {}
    ~CutsceneResources() override { Clear(); }

    engine::Entity* Parent() const override { return parent_; }
    void Add(ComponentCutsceneResource* resource, const ResourceKey& key) override;
    using ICutsceneResources::Add;
    void Remove(const ResourceKey& key) override;
    using ICutsceneResources::Remove;
    bool TryGet(const ResourceKey& key, ComponentCutsceneResource*& resource) override;
    using ICutsceneResources::TryGet;
    void Clear() override;

private:
    engine::Entity* parent_;
    std::unique_ptr<IResourceProvider> resourceProvider;
    // In the order made, so they are disposed in that order.
    std::vector<std::pair<ResourceKey, engine::Ref<ComponentCutsceneResource>>> resources;
};

class CutsceneResourcesExtensions {
public:
    // How actions fetch their resources: made on first use.
    template <typename T>
    static void GetOut(ICutsceneResources& resources, T*& out) {
        out = resources.Get<T>();
    }
};
