/*
 * Finds content by kind and path in the mounted folders, makes an object of it on first use and
 * keeps that object in one table for later loads. Mounting reads only an index; files are read
 * when an item is loaded. A look-up first lets the generators run if they are due, then walks the
 * mounts until one has the path in the wanted kind. Loads by reference wait in a queue of the
 * current runtime and go through the same path on a later frame. Mounts, tables and registered
 * functions share one static state, so loaders and generators belong there before the first
 * look-up that needs them.
 */
#include "engine/assets/Resources.h"

#include "engine/assets/Asset.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Template.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>

// The packed folder holds index.json, which lists every item:
//   {"pages": ["atlas/page0.png", ...],
//    "items": [{"path": "ui/Popup", "kind": "Template", "file": "data/ui/Popup.json"},
//              {"path": "Settings/GameSettings", "kind": "Asset", "type": "GameSettings", "file": "..."},
//              {"path": "ui/button_green", "kind": "Sprite", "page": 0, "uv": [u0, v0, u1, v1], "size": [w, h],
//               "pivot": [x, y], "border": [l, b, r, t], "ppu": 100},
//              {"path": "clickUI", "kind": "AudioClip", "file": "audio/clickUI.ogg"}, ...]}
// A template file is the template itself; a record file is {"type": "GameSettings", "fields": {...}}.

namespace engine {

namespace {

struct Entry {
    std::string kind;
    std::string type;
    std::string file;
    // For packed content, the whole index item, which is where a sprite's numbers come from. For a
    // generated record, just {"fields": {...}}, to be laid over the source file.
    Json data;
};

struct MountPoint {
    std::string dir;
    std::vector<std::string> pages;
    std::vector<std::shared_ptr<Texture>> textures;
    // Runs parallel to pages, as textures does. It tells a page that failed to load (tried, null)
    // from one not asked for yet.
    std::vector<bool> texturesTried;
    std::map<std::string, std::map<std::string, Entry>, std::less<>> items;  // path, then kind
};

struct Loaded {
    std::shared_ptr<void> object;
    // Set for records, null for other kinds.
    const TypeInfo* type = nullptr;
};

struct Request {
    Resources::Kind kind;
    std::string path;
    // The frame of the call; the request is served once the frame count has passed it.
    int64_t frame;
    Promise<void*> promise;
};

struct State {
    std::optional<MountPoint> base;
    std::vector<MountPoint> overlays;
    // Keyed by stored kind and path. Records of all types share the kind "Asset", so a path holds
    // one record object whichever type it is asked as.
    std::map<std::pair<std::string, std::string>, Loaded, std::less<>> loaded;
    std::map<std::string, Resources::Loader> loaders;
    std::map<std::string, Resources::Generator> generators;
    // Made by the generators at the first look-up after a mount or Clear; its entries name their files in full.
    std::optional<MountPoint> generated;
    // True while generators run, so that a look-up made by one of them does not start them again.
    bool generating = false;
    Resources::TextureLoader textureLoader;
};

State& S() {
    static State state;
    return state;
}

// Requests and the platform system belong to one runtime and go with it.
Static<std::vector<Request>>& Pending() {
    static Static<std::vector<Request>> pending;
    return pending;
}
Static<bool>& SystemAttached() {
    static Static<bool> attached;
    return attached;
}

Json ReadJsonFile(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file);
    return Json::parse(in);
}

MountPoint ReadMount(const std::string& dir) {
    MountPoint mount;
    mount.dir = dir;
    Json index;
    try {
        index = ReadJsonFile(dir + "/index.json");
    } catch (const std::exception& e) {
        Log::Error("Resources: no packed content in {}: {}", dir, e.what());
        // Still carries the folder name but has no items, so look-ups pass through it to the next
        // mount.
        return mount;
    }
    for (const auto& page : index.value("pages", Json::array())) mount.pages.push_back(page.get<std::string>());
    mount.textures.resize(mount.pages.size());
    mount.texturesTried.resize(mount.pages.size());
    for (const auto& item : index.value("items", Json::array())) {
        Entry entry;
        entry.kind = item.value("kind", std::string());
        entry.type = item.value("type", std::string());
        entry.file = item.value("file", std::string());
        entry.data = item;
        // The move is just a cast until the assignment runs, so entry.kind is still intact when it
        // serves as the key. Of two items with the same path and kind, the later one stays.
        mount.items[item.value("path", std::string())][entry.kind] = std::move(entry);
    }
    return mount;
}

// Mounts in search order: the last overlay first, the base last.
template <typename F>
void ForEachMount(F&& visit) {
    // The visitor returns true to stop the walk. With overlays A and then B mounted, the order is
    // B, A, base, generated records.
    auto& s = S();
    for (auto it = s.overlays.rbegin(); it != s.overlays.rend(); ++it) {
        if (visit(*it)) return;
    }
    if (s.base && visit(*s.base)) return;
    // Comes last, so a packed record hides a generated one at the same path.
    if (s.generated) visit(*s.generated);
}

std::string FileOf(const MountPoint& mount, const Entry& entry) {
    // The generated mount has an empty dir because its entries already hold full file names; a
    // packed entry gets its folder in front.
    return mount.dir.empty() ? entry.file : mount.dir + "/" + entry.file;
}

void EnsureGenerated();

std::string StoredKind(const Resources::Kind& kind) { return kind.assetType ? "Asset" : kind.name; }

bool Matches(const Resources::Kind& kind, const Entry& entry) {
    if (!kind.assetType) return entry.kind == kind.name;
    // A record fits its own type and the types it derives from. A type name that the registry does
    // not know fits nothing.
    if (entry.kind != "Asset") return false;
    const TypeInfo* type = TypeRegistry::Find(entry.type);
    return type && type->IsA(*kind.assetType);
}

// Points into the mount's own maps, so it holds only until mounts or generated records change.
// Both pointers are null when nothing was found.
struct Found {
    MountPoint* mount = nullptr;
    const Entry* entry = nullptr;
};

// Stops at the first mount that has the path in this kind, without looking at the record type. An
// overlay record of another type therefore hides the base record instead of falling through to it.
Found Find(const std::string& storedKind, std::string_view path) {
    Found found;
    ForEachMount([&](MountPoint& mount) {
        auto item = mount.items.find(path);
        if (item == mount.items.end()) return false;
        auto entry = item->second.find(storedKind);
        if (entry == item->second.end()) return false;
        found = {&mount, &entry->second};
        return true;
    });
    return found;
}

bool UnderFolder(std::string_view path, std::string_view folder) {
    while (!folder.empty() && folder.back() == '/') folder.remove_suffix(1);
    if (folder.empty()) return true;
    // The slash test keeps whole folder names apart: "ui/Popup" is under "ui" since path[2] is a
    // slash, while "uikit/Popup" is not. The folder's own path does not count as being under it.
    return path.size() > folder.size() && path.substr(0, folder.size()) == folder && path[folder.size()] == '/';
}

glm::vec2 Vec2(const Json& v, glm::vec2 fallback) {
    // A missing value or one of the wrong length keeps the fallback; an element that is not a
    // number throws and fails the load.
    if (!v.is_array() || v.size() != 2) return fallback;
    return {v[0].get<float>(), v[1].get<float>()};
}
glm::vec4 Vec4(const Json& v, glm::vec4 fallback) {
    if (!v.is_array() || v.size() != 4) return fallback;
    return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v[3].get<float>()};
}

std::shared_ptr<Texture> PageTexture(MountPoint& mount, int page) {
    auto& s = S();
    // Without a loader the page is not marked as tried, so setting one later still lets it load.
    if (page < 0 || page >= static_cast<int>(mount.pages.size()) || !s.textureLoader) return nullptr;
    if (!mount.texturesTried[page]) {
        // Marked before the call, so each page gets one attempt until Clear, even if the loader
        // fails.
        mount.texturesTried[page] = true;
        mount.textures[page] = s.textureLoader(mount.dir + "/" + mount.pages[page]);
    }
    return mount.textures[page];
}

// Reads a record's fields one by one so that a message names the path and the key. Deferred work (checks that
// need the whole record) runs after the last field, as in the content build.
class RecordContext : public LoadContext {
public:
    void Defer(std::function<void()> fixup) override { deferred.push_back(std::move(fixup)); }
    std::vector<std::function<void()>> deferred;
};

void ReadRecord(const TypeInfo& type, void* object, const Json& fields, const std::string& path) {
    RecordContext context;
    // A record whose fields are not an object keeps the values it was created with.
    if (!fields.is_object()) return;
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        context.where = path + ": " + it.key();
        const FieldInfo* field = type.FindField(it.key());
        if (!field) context.Fail("no field \"" + it.key() + "\" on " + type.Name());
        field->read(object, it.value(), context);
    }
    for (size_t i = 0; i < context.deferred.size(); ++i) context.deferred[i]();
}

// Makes the object of an entry; throws with the reason when it cannot.
Loaded Make(const Resources::Kind& kind, MountPoint& mount, const Entry& entry, const std::string& path,
            const std::pair<std::string, std::string>& key) {
    auto& s = S();
    if (entry.kind == "Template") {
        Json data = ReadJsonFile(FileOf(mount, entry));
        return {std::make_shared<Template>(path, std::move(data)), nullptr};
    }
    if (entry.kind == "Sprite") {
        auto sprite = std::make_shared<Sprite>();
        sprite->name = path;
        sprite->texture = PageTexture(mount, entry.data.value("page", 0));
        // An absent key gives a null Json, which makes Vec4 and Vec2 return the sprite's own
        // default.
        sprite->uv = Vec4(entry.data.value("uv", Json()), sprite->uv);
        sprite->size = Vec2(entry.data.value("size", Json()), sprite->size);
        sprite->pivot = Vec2(entry.data.value("pivot", Json()), sprite->pivot);
        sprite->border = Vec4(entry.data.value("border", Json()), sprite->border);
        sprite->pixelsPerUnit = entry.data.value("ppu", sprite->pixelsPerUnit);
        return {sprite, nullptr};
    }
    if (entry.kind == "Asset") {
        const TypeInfo* type = TypeRegistry::Find(entry.type);
        if (!type) throw std::runtime_error("unknown record type " + entry.type);
        // Find matched just the path and "Asset", so the type asked for is checked here, before
        // the file is read.
        if (!type->IsA(*kind.assetType)) {
            throw std::runtime_error("the record is a " + entry.type + ", not a " + kind.name);
        }
        Json data = ReadJsonFile(FileOf(mount, entry));
        // Lays a generated record's fields over those of its source file, key by key at the top
        // level. A file with {"price": 10, "tags": [1, 2]} under {"tags": [3]} gives price 10 and
        // tags [3]; nested values are replaced whole, not merged.
        if (const auto fields = entry.data.find("fields"); fields != entry.data.end()) {
            Json& into = data["fields"];
            if (!into.is_object()) into = Json::object();
            for (auto it = fields->begin(); it != fields->end(); ++it) into[it.key()] = it.value();
        }
        void* object = type->Create();
        if (!object) throw std::runtime_error(entry.type + " is abstract");
        // The pointer passes through void*, so the Asset part must start at the very address that
        // Create returns.
        auto* asset = static_cast<Asset*>(object);
        // A shared_ptr<void> does not know the real type, so the deleter casts back to Asset to
        // destroy the object.
        Loaded loaded{std::shared_ptr<void>(object, [](void* p) { delete static_cast<Asset*>(p); }), type};
        asset->SetPath(path);
        // Stored before its fields are read, so that records referring to each other get the same object.
        s.loaded[key] = loaded;
        try {
            ReadRecord(*type, object, data.value("fields", Json::object()), path);
        } catch (...) {
            // Takes the half-read record out of the table, so the next load starts afresh instead
            // of returning it.
            s.loaded.erase(key);
            throw;
        }
        // Runs after the fields and the deferred checks. If reading A's fields loads B, then B's
        // OnLoaded runs while A is still being read, so it must not count on A being complete.
        asset->OnLoaded();
        return loaded;
    }
    auto loader = s.loaders.find(entry.kind);
    // Kinds other than the three above need a loader from RegisterKind; a null result from it
    // counts as a failure.
    if (loader == s.loaders.end()) throw std::runtime_error("no loader for " + entry.kind);
    auto object = loader->second(path, FileOf(mount, entry));
    if (!object) throw std::runtime_error("cannot read " + entry.file);
    return {std::move(object), nullptr};
}

// Returns the table's object or makes it. On null, error holds the reason; logging is left to the
// caller, since LoadAny and CompletePending report differently.
void* LoadImpl(const Resources::Kind& kind, std::string_view path, std::string& error) {
    EnsureGenerated();
    auto& s = S();
    std::pair<std::string, std::string> key{StoredKind(kind), std::string(path)};
    if (auto it = s.loaded.find(key); it != s.loaded.end()) {
        // The table is shared by all record types, so an object loaded earlier as one type may be
        // asked for as an unrelated one.
        if (kind.assetType && !it->second.type->IsA(*kind.assetType)) {
            error = "\"" + key.second + "\" is a " + it->second.type->Name() + ", not a " + kind.name;
            return nullptr;
        }
        return it->second.object.get();
    }
    Found found = Find(key.first, path);
    if (!found.entry) {
        error = "no " + kind.name + " at \"" + key.second + "\"";
        return nullptr;
    }
    try {
        Loaded loaded = Make(kind, *found.mount, *found.entry, key.second, key);
        // Records are already in the table by now, and this stores the same object again; for the
        // other kinds this is where they enter it.
        s.loaded[key] = loaded;
        return loaded.object.get();
    } catch (const std::exception& e) {
        error = e.what();
        // Messages about a field can already start with the path, which should not appear twice.
        if (error.rfind(key.second + ":", 0) != 0) error = key.second + ": " + error;
        return nullptr;
    }
}

void CompletePending() {
    auto& pending = Pending().Get();
    int64_t frame = Time::FrameCount();
    // Due requests leave the queue before any is served, because loading or completing one may run
    // code that adds new requests to it.
    std::vector<Request> due;
    std::erase_if(pending, [&](Request& r) {
        // A request made in frame 7 stays while the count is 7 and is served at 8. One added while
        // serving frame 8 waits for 9.
        if (r.frame >= frame) return false;
        due.push_back(std::move(r));
        return true;
    });
    for (auto& request : due) {
        std::string error;
        void* item = LoadImpl(request.kind, request.path, error);
        if (item) {
            request.promise.SetResult(item);
            continue;
        }
        Log::Info("Failed to load \"{}\": {}", request.path, error);
        Log::Error("Download error");
        // The waiting code gets just the path; the reason goes to the log above.
        request.promise.SetError(std::make_exception_ptr(std::runtime_error("cannot load \"" + request.path + "\"")));
    }
}

// Runs the generators once; a generator may load packed content itself (its look-ups find nothing generated).
void EnsureGenerated() {
    auto& s = S();
    // Needs a base mount, so overlays alone do not start the generators. Once made, the result
    // stays until a mount, a new generator or Clear resets it.
    if (s.generated || s.generating || s.generators.empty() || !s.base) return;
    s.generating = true;
    MountPoint made;
    // Runs in order of generator name; when two make the same path, the later name wins.
    for (const auto& [name, generator] : s.generators) {
        std::vector<Resources::GeneratedRecord> records;
        try {
            records = generator();
        } catch (const std::exception& e) {
            Log::Error("Resources: the generator {} failed: {}", name, e.what());
            continue;
        }
        for (const auto& record : records) {
            // The generated mount is not set yet, so a source must be packed; one generated record
            // cannot build on another.
            Found source = Find("Asset", record.source);
            if (!source.entry) {
                Log::Error("Resources: {} makes {} from {}, which is not a packed record", name, record.path,
                           record.source);
                continue;
            }
            Entry entry = *source.entry;
            // Resolved against the source's mount now, since the entry moves to a mount without a
            // folder.
            entry.file = FileOf(*source.mount, *source.entry);
            try {
                // Drops the copied index item, leaving just the fields that Make lays over the
                // file.
                entry.data = Json::object();
                entry.data["fields"] = Json::parse(record.fields);
                if (!entry.data["fields"].is_object()) throw std::runtime_error("the fields are not an object");
            } catch (const std::exception& e) {
                Log::Error("Resources: {} makes {} with bad fields: {}", name, record.path, e.what());
                continue;
            }
            made.items[record.path]["Asset"] = std::move(entry);
        }
    }
    // Set even when nothing was made, which keeps the generators from running at every look-up.
    s.generated = std::move(made);
    s.generating = false;
}

void AttachSystem() {
    // The flag belongs to the runtime, so a new runtime gets its own system. Content mounted
    // before a runtime exists is served later, when LoadAsyncAny calls this again.
    if (!Runtime::Exists() || SystemAttached().Get()) return;
    SystemAttached() = true;
    Runtime::Current().AddSystem(Phase::Platform, &CompletePending);
}

}  // namespace

void Resources::Mount(const std::string& packedDir) {
    // Replaces the base index but not the loaded objects: a path loaded before keeps giving its
    // old object until Clear.
    S().base = ReadMount(packedDir);
    S().generated.reset();
    AttachSystem();
}

void Resources::MountOverlay(const std::string& packedDir) {
    S().overlays.push_back(ReadMount(packedDir));
    S().generated.reset();
    AttachSystem();
}

void Resources::UnmountAll() {
    Clear();
    S().base.reset();
    S().overlays.clear();
}

void Resources::RegisterGenerator(const std::string& name, Generator generator) {
    S().generators[name] = std::move(generator);
    // Makes every generator run again at the next look-up, not just this one.
    S().generated.reset();
}

// Ends the life of objects the table alone owns, so raw pointers from earlier loads must not be
// used afterwards.
void Resources::Clear() {
    // Records may hold each other; move the table out first so that destructors see a consistent state.
    auto loaded = std::move(S().loaded);
    // A moved-from map is valid but not sure to be empty.
    S().loaded.clear();
    S().generated.reset();
    loaded.clear();
    ForEachMount([](MountPoint& mount) {
        std::fill(mount.textures.begin(), mount.textures.end(), nullptr);
        // Reset together with the textures; a page left marked as tried would stay null for good.
        std::fill(mount.texturesTried.begin(), mount.texturesTried.end(), false);
        return false;
    });
}

void Resources::RegisterKind(const std::string& name, Loader loader) { S().loaders[name] = std::move(loader); }

void Resources::SetTextureLoader(TextureLoader loader) { S().textureLoader = std::move(loader); }

void* Resources::LoadAny(const Kind& kind, std::string_view path) {
    std::string error;
    void* item = LoadImpl(kind, path, error);
    if (!item) Log::Error("Resources: {}", error);
    return item;
}

bool Resources::ExistsAs(const Kind& kind, std::string_view path) {
    EnsureGenerated();
    std::string stored = StoredKind(kind);
    bool exists = false;
    ForEachMount([&](MountPoint& mount) {
        auto item = mount.items.find(path);
        if (item == mount.items.end()) return false;
        auto entry = item->second.find(stored);
        if (entry == item->second.end()) return false;
        // The walk ends here even when the type does not fit, so the answer agrees with what a
        // load would find.
        exists = Matches(kind, entry->second);
        return true;
    });
    return exists;
}

bool Resources::Exists(std::string_view path) {
    EnsureGenerated();
    bool exists = false;
    ForEachMount([&](MountPoint& mount) {
        exists = mount.items.count(path) > 0;
        return exists;
    });
    return exists;
}

std::vector<std::string> Resources::ListOf(const Kind& kind, std::string_view folder) {
    // A path belongs to the first mount that has it in this kind, so an overlay may change a record's type.
    EnsureGenerated();
    std::set<std::string> seen, matching;
    std::string stored = StoredKind(kind);
    ForEachMount([&](MountPoint& mount) {
        for (const auto& [path, kinds] : mount.items) {
            if (!UnderFolder(path, folder)) continue;
            auto entry = kinds.find(stored);
            // A path goes into seen even if its type does not match, so a lower mount cannot bring
            // back a record that an overlay has replaced with another type.
            if (entry == kinds.end() || !seen.insert(path).second) continue;
            if (Matches(kind, entry->second)) matching.insert(path);
        }
        return false;
    });
    return {matching.begin(), matching.end()};
}

std::vector<std::string> Resources::List(std::string_view folder) {
    EnsureGenerated();
    // The set sorts the paths and merges those found in several mounts or kinds.
    std::set<std::string> paths;
    ForEachMount([&](MountPoint& mount) {
        for (const auto& [path, kinds] : mount.items) {
            if (UnderFolder(path, folder)) paths.insert(path);
        }
        return false;
    });
    return {paths.begin(), paths.end()};
}

std::string Resources::FilePath(std::string_view path) {
    std::string file;
    ForEachMount([&](MountPoint& mount) {
        auto item = mount.items.find(path);
        if (item == mount.items.end()) return false;
        for (const auto& [kind, entry] : item->second) {
            // Sprites come from the index and need no file, so an entry without one is passed
            // over. If no kind at the path has a file in this mount, the search goes on to the
            // next.
            if (!entry.file.empty()) {
                file = mount.dir + "/" + entry.file;
                return true;
            }
        }
        return false;
    });
    return file;
}

std::vector<void*> Resources::LoadAllAny(const Kind& kind, std::string_view folder) {
    std::vector<void*> out;
    for (const auto& path : ListOf(kind, folder)) {
        // An item that fails is logged and left out, so the result can be shorter than the
        // listing.
        if (void* item = LoadAny(kind, path)) out.push_back(item);
    }
    return out;
}

Task<void*> Resources::LoadAsyncAny(const Kind& kind, AssetReference reference) {
    AttachSystem();
    if (!Runtime::Exists()) throw std::logic_error("a load by reference needs a runtime");
    Request request{kind, std::move(reference.path), Time::FrameCount(), Promise<void*>()};
    // Taken before the request moves into the queue together with its promise.
    Task<void*> task = request.promise.GetTask();
    Pending().Get().push_back(std::move(request));
    return task;
}

}  // namespace engine
