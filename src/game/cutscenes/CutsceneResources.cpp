/*
 * Makes, files and disposes the objects that a cutscene draws with. ResourceProvider checks its
 * templates once, on construction, and indexes them by exact class. CutsceneResources looks in its
 * own table first and turns to the provider only on a miss, filing what it gets so that later
 * requests share it. The provider places each new object among its siblings by draw order, and
 * Clear disposes whatever the table still holds.
 */
#include "game/cutscenes/CutsceneResources.h"

#include "engine/assets/AssetCodecs.h"
#include "engine/core/TypeBuilder.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneCodecs.h"
#include "engine/scene/Template.h"

#include <algorithm>
#include <stdexcept>

TILVARO_DEFINE_RECORD(ImageLerp)
void ImageLerp::Describe(engine::TypeBuilder<ImageLerp>& t) {
    t.Field("ImageA", &ImageLerp::ImageA).Field("ImageB", &ImageLerp::ImageB);
}

// The two alphas are weighted by 1 - t and t on top of each colour's own alpha. With a start alpha
// of 0.8, a target alpha of 1 and t = 0.25, ImageA gets 0.6 and ImageB 0.25. A t outside 0 to 1 is
// clamped, and an image that is not set is skipped.
void ImageLerp::Lerp(const engine::Sprite* startSprite, engine::Color startColor, const engine::Sprite* targetSprite,
                     engine::Color targetColor, float t) {
    float c = std::clamp(t, 0.f, 1.f);
    if (engine::Image* a = ImageA.Get()) {
        a->SetSprite(startSprite);
        a->SetColor(startColor.WithAlpha(startColor.a * (1 - c)));
    }
    if (engine::Image* b = ImageB.Get()) {
        b->SetSprite(targetSprite);
        b->SetColor(targetColor.WithAlpha(targetColor.a * c));
    }
}

TILVARO_DEFINE_TYPE(ComponentCutsceneResource)
void ComponentCutsceneResource::Describe(engine::TypeBuilder<ComponentCutsceneResource>& t) {
    t.Field("drawOrder", &ComponentCutsceneResource::drawOrder);
}

// Destroys the whole entity, this component included, so nothing may touch the resource after the
// call.
void ComponentCutsceneResource::Dispose() { engine::Runtime::Current().DestroyImmediate(&GetEntity()); }

TILVARO_DEFINE_TYPE(ImageCutsceneResource)
void ImageCutsceneResource::Describe(engine::TypeBuilder<ImageCutsceneResource>& t) {
    // The data name starts with a capital, unlike the member; the string has to follow the data,
    // not the C++ name.
    t.Field("ImageLerp", &ImageCutsceneResource::imageLerp);
}
TILVARO_DEFINE_TYPE(BackgroundCutsceneResource)
void BackgroundCutsceneResource::Describe(engine::TypeBuilder<BackgroundCutsceneResource>&) {}
TILVARO_DEFINE_TYPE(CharacterCutsceneResource)
void CharacterCutsceneResource::Describe(engine::TypeBuilder<CharacterCutsceneResource>& t) {
    t.Field("head", &CharacterCutsceneResource::head);
}
TILVARO_DEFINE_TYPE(FlashCutsceneResource)
void FlashCutsceneResource::Describe(engine::TypeBuilder<FlashCutsceneResource>&) {}
TILVARO_DEFINE_TYPE(InstagramPostCutsceneResource)
void InstagramPostCutsceneResource::Describe(engine::TypeBuilder<InstagramPostCutsceneResource>&) {}
TILVARO_DEFINE_TYPE(DialogueStripesResource)
void DialogueStripesResource::Describe(engine::TypeBuilder<DialogueStripesResource>& t) {
    t.Field("Top", &DialogueStripesResource::Top).Field("Bottom", &DialogueStripesResource::Bottom);
}
TILVARO_DEFINE_TYPE(SpeechTextResource)
void SpeechTextResource::Describe(engine::TypeBuilder<SpeechTextResource>& t) {
    t.Field("DialogBubble", &SpeechTextResource::DialogBubble).Field("Text", &SpeechTextResource::Text);
}

namespace {

// The resource class of a template: the first component of its root that is a resource.
const engine::TypeInfo* ResourceClassOf(const engine::Template& source) {
    // A template with no component list counts as having an empty one, so it yields no class and
    // the provider's constructor rejects it.
    const engine::Json& components = source.Data().value("components", engine::Json::array());
    for (const auto& component : components) {
        const engine::TypeInfo* type = engine::TypeRegistry::Find(component.value("type", std::string()));
        // Type names the registry does not know are passed over. The concrete class is returned,
        // not the base, and becomes the template's key.
        if (type && type->IsA(ComponentCutsceneResource::StaticType())) return type;
    }
    return nullptr;
}

// Serves error messages only, so a null class gets a printable name instead of being dereferenced.
std::string KeyName(const ResourceKey& key) {
    if (const auto* type = std::get_if<const engine::TypeInfo*>(&key)) return *type ? (*type)->Name() : "none";
    return std::get<std::string>(key);
}

}  // namespace

ResourceProvider::ResourceProvider(const std::vector<engine::Template*>& rawResources, engine::Entity* parent)
    : resourcesParent(parent) {
    for (engine::Template* source : rawResources) {
        const engine::TypeInfo* type = source ? ResourceClassOf(*source) : nullptr;
        if (!type)
            throw std::invalid_argument((source ? source->Path() : "an empty entry") + " is no cutscene resource");
        // emplace keeps the first template and reports false for a second of the same class, which
        // would otherwise be dropped silently.
        if (!resources.emplace(type, source).second)
            throw std::invalid_argument("two cutscene resource templates of " + type->Name());
    }
}

// The lookup compares exact classes: asking for ImageCutsceneResource does not find a template of
// BackgroundCutsceneResource, though it derives from it.
ComponentCutsceneResource* ResourceProvider::Get(const ResourceKey& key) {
    const auto* type = std::get_if<const engine::TypeInfo*>(&key);
    if (!type || !*type) throw std::out_of_range("a cutscene resource is asked for by a class, not by " + KeyName(key));
    auto it = resources.find(*type);
    if (it == resources.end()) throw std::out_of_range("no cutscene resource template of " + (*type)->Name());
    engine::Entity* made = engine::Runtime::Current().Instantiate(*it->second, resourcesParent);
    // The cast holds because the constructor files only classes that derive from
    // ComponentCutsceneResource.
    auto* resource = made ? static_cast<ComponentCutsceneResource*>(made->GetComponent(**type)) : nullptr;
    if (!resource) {
        // The instance is already in the scene, so it is destroyed before the throw; otherwise it
        // would stay there with no owner.
        if (made) engine::Runtime::Current().DestroyImmediate(made);
        throw std::invalid_argument(it->second->Path() + " made no " + (*type)->Name());
    }
    // Below the first sibling resource that draws later.
    if (engine::Entity* parent = made->Parent()) {
        for (engine::Entity* sibling : parent->Children()) {
            auto* other = sibling == made ? nullptr : sibling->GetComponent<ComponentCutsceneResource>();
            // Equal orders do not count as later, so a new resource goes after its equals: among
            // siblings of 0, 10 and 20, a new 10 takes the place of the 20. Without the break it
            // would move on to each later sibling in turn. If none draws later, it stays where it
            // was made.
            if (other && other->drawOrder > resource->drawOrder) {
                made->SetSiblingIndex(sibling->SiblingIndex());
                break;
            }
        }
    }
    return resource;
}

ComponentCutsceneResource* ICutsceneResources::Get(const ResourceKey& key) {
    ComponentCutsceneResource* resource = nullptr;
    if (!TryGet(key, resource)) throw std::out_of_range("no cutscene resource " + KeyName(key));
    return resource;
}

// Removing first keeps one entry per key and puts the new one at the end of the disposal order.
// The entry replaced is only forgotten, not disposed, and Clear no longer reaches its object.
void CutsceneResources::Add(ComponentCutsceneResource* resource, const ResourceKey& key) {
    Remove(key);
    resources.emplace_back(key, engine::Ref<ComponentCutsceneResource>(resource));
}

void CutsceneResources::Remove(const ResourceKey& key) {
    std::erase_if(resources, [&](const auto& entry) { return entry.first == key; });
}

bool CutsceneResources::TryGet(const ResourceKey& key, ComponentCutsceneResource*& resource) {
    for (const auto& [filed, held] : resources) {
        // An entry whose reference is empty is passed over, so a new resource is made below and
        // Add replaces the entry.
        if (filed == key && held) {
            resource = held.Get();
            return true;
        }
    }
    resource = nullptr;
    if (!resourceProvider) return false;
    // An exception from the provider passes through to the caller before Add runs, leaving the
    // table as it was and the out pointer null.
    resource = resourceProvider->Get(key);
    Add(resource, key);
    return true;
}

void CutsceneResources::Clear() {
    // The table is emptied before anything is disposed, so code that reaches it during a disposal
    // finds no dying resource and cannot disturb this loop.
    auto held = std::move(resources);
    resources.clear();
    for (auto& [key, resource] : held) {
        if (resource) resource->Dispose();
    }
}
