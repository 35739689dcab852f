#pragma once
// Content by path. The content build packs every source under content/ into one folder; the loader reads from it
// (and from overlay folders laid over it, later ones winning). Kinds: Template (objects), Sprite (pictures),
// AudioClip (sounds), Font, and every Asset record type. Paths are per kind: the sprite "ui/Popup" and the template
// "ui/Popup" are two resources.
//
// One path gives one shared, mutable object for the run, owned here until Clear. Loading a folder is recursive, by
// type, sorted by path. A load by reference (LoadAsync) completes on a later frame, never inside the call.
#include "engine/core/Routine.h"
#include "engine/core/Type.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Template;
struct Sprite;
class Texture;
class AudioClip;
class Font;

// A reference to content as stored in another record: a path, checked by the content build.
struct AssetReference {
    std::string path;
    bool Empty() const { return path.empty(); }
    bool operator==(const AssetReference&) const = default;
};

// A field that names a sound: the path of an AudioClip under the scores folder, such as "clickUI". The content build
// fails on a name that no score makes; an empty name plays nothing.
struct SoundName {
    std::string name;
    bool Empty() const { return name.empty(); }
    bool operator==(const SoundName&) const = default;
};

// The kind name of a resource class that is not an Asset record. Asset records are their own kind, by type name.
template <typename T>
struct ResourceKindName;
template <>
struct ResourceKindName<Template> {
    static constexpr const char* kName = "Template";
};
template <>
struct ResourceKindName<Sprite> {
    static constexpr const char* kName = "Sprite";
};
template <>
struct ResourceKindName<AudioClip> {
    static constexpr const char* kName = "AudioClip";
};
template <>
struct ResourceKindName<Font> {
    static constexpr const char* kName = "Font";
};

class Resources {
public:
    // The packed content folder, and folders laid over it; the last overlay mounted is searched first.
    static void Mount(const std::string& packedDir);
    static void MountOverlay(const std::string& packedDir);
    // Unmounts everything and drops every loaded object.
    static void UnmountAll();

    // Null (with an error in the log) when there is nothing of that kind at the path, or the record there is of
    // another type.
    template <typename T>
    static T* Load(std::string_view path) {
        return static_cast<T*>(LoadAny(KindOf<T>(), path));
    }
    // Everything of that kind under the folder and its subfolders ("" for all), sorted by path.
    template <typename T>
    static std::vector<T*> LoadAll(std::string_view folder) {
        std::vector<T*> out;
        for (void* item : LoadAllAny(KindOf<T>(), folder)) out.push_back(static_cast<T*>(item));
        return out;
    }
    // Completes on a later frame with the object, or fails with the path in the message (and "Download error" in
    // the log). Needs a runtime: completions arrive in its platform phase.
    template <typename T>
    static Task<T*> LoadAsync(AssetReference reference) {
        void* item = co_await LoadAsyncAny(KindOf<T>(), std::move(reference));
        co_return static_cast<T*>(item);
    }

    // Whether anything (or something of that kind) is packed at the path. Nothing is loaded.
    static bool Exists(std::string_view path);
    template <typename T>
    static bool Exists(std::string_view path) {
        return ExistsAs(KindOf<T>(), path);
    }
    // Paths of every packed item under a folder, any kind (or of one kind), sorted, without loading them.
    static std::vector<std::string> List(std::string_view folder);
    template <typename T>
    static std::vector<std::string> List(std::string_view folder) {
        return ListOf(KindOf<T>(), folder);
    }
    // The packed file of a path, such as a sound's Ogg file; empty when absent.
    static std::string FilePath(std::string_view path);

    // How a kind that another module owns is made from its packed file (AudioClip, Font). Register at start-up;
    // the object lives until Clear.
    using Loader = std::function<std::shared_ptr<void>(const std::string& path, const std::string& file)>;
    static void RegisterKind(const std::string& name, Loader loader);
    // Records made at run time from packed ones: each starts from the fields of a packed record (`source`, which
    // gives the type too) and sets `fields` (a JSON object's text) over them. A generator is asked once after every
    // mount or Clear, at the first look-up of anything, so what it makes may depend on the wall clock then; what it
    // makes is found like packed content but after it, and loads, lists and exists like it. Register at start-up.
    struct GeneratedRecord {
        std::string path;
        std::string source;
        std::string fields = "{}";
    };
    using Generator = std::function<std::vector<GeneratedRecord>()>;
    static void RegisterGenerator(const std::string& name, Generator generator);

    // How atlas pages become textures. Without one (tests, the content build) sprites carry no texture.
    using TextureLoader = std::function<std::shared_ptr<Texture>(const std::string& pngFile)>;
    static void SetTextureLoader(TextureLoader loader);

    struct Kind {
        std::string name;  // "Template", "Sprite", ...; or the Asset type's name
        const TypeInfo* assetType = nullptr;
    };
    template <typename T>
    static const Kind& KindOf() {
        if constexpr (requires { ResourceKindName<T>::kName; }) {
            static const Kind kind{ResourceKindName<T>::kName, nullptr};
            return kind;
        } else {
            static const Kind kind{T::StaticType().Name(), &T::StaticType()};
            return kind;
        }
    }

    // Drops every loaded object (between runtimes in one process); the mounts stay.
    static void Clear();

    static void* LoadAny(const Kind& kind, std::string_view path);
    static bool ExistsAs(const Kind& kind, std::string_view path);

private:
    static std::vector<void*> LoadAllAny(const Kind& kind, std::string_view folder);
    static std::vector<std::string> ListOf(const Kind& kind, std::string_view folder);
    static Task<void*> LoadAsyncAny(const Kind& kind, AssetReference reference);
};

}  // namespace engine
