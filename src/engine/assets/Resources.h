#pragma once
// Content by path. The content build packs every source under content/ into one folder; the loader reads from it
// (and from overlay folders laid over it, later ones winning). Kinds: Template (objects), Sprite (pictures),
// AudioClip (sounds), Font, and every Asset record type.
//
// One path gives one shared, mutable object for the run. Loading a folder is recursive, by type, sorted by path.
// A load by reference (LoadAsync) completes on a later frame, never inside the call.
#include "engine/core/Routine.h"
#include "engine/core/Type.h"

#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace engine {

class Template;
struct Sprite;
class AudioClip;
class Font;

// A reference to content as stored in another record: a path, checked by the content build.
struct AssetReference {
    std::string path;
    bool Empty() const { return path.empty(); }
    bool operator==(const AssetReference&) const = default;
};

class Resources {
public:
    // The packed content folder; overlays are searched first, last mounted first.
    static void Mount(const std::string& packedDir);
    static void MountOverlay(const std::string& packedDir);
    static void UnmountAll();

    // Null (with an error in the log) when there is nothing of that kind at the path.
    template <typename T>
    static T* Load(std::string_view path) {
        return static_cast<T*>(LoadAny(KindOf<T>(), path));
    }
    // Everything of that kind under the folder and its subfolders, sorted by path.
    template <typename T>
    static std::vector<T*> LoadAll(std::string_view folder) {
        std::vector<T*> out;
        for (void* item : LoadAllAny(KindOf<T>(), folder)) out.push_back(static_cast<T*>(item));
        return out;
    }
    // Completes on the next frame with the object, or fails with the path in the message.
    template <typename T>
    static Task<T*> LoadAsync(AssetReference reference) {
        void* item = co_await LoadAsyncAny(KindOf<T>(), std::move(reference));
        co_return static_cast<T*>(item);
    }
    static bool Exists(std::string_view path);
    // Paths of every packed item under a folder, any kind.
    static std::vector<std::string> List(std::string_view folder);
    // The packed file of a path, such as a sound's Ogg file; empty when absent.
    static std::string FilePath(std::string_view path);

    // How a kind is loaded. Modules register their kinds at start-up; Asset records need no registration.
    struct Kind {
        std::string name;  // "Template", "Sprite", ...; or the Asset type's name
        const TypeInfo* assetType = nullptr;
    };
    template <typename T>
    static const Kind& KindOf();

    // Drops every loaded object (between runtimes in one process).
    static void Clear();

private:
    static void* LoadAny(const Kind& kind, std::string_view path);
    static std::vector<void*> LoadAllAny(const Kind& kind, std::string_view folder);
    static Task<void*> LoadAsyncAny(const Kind& kind, AssetReference reference);
};

}  // namespace engine
