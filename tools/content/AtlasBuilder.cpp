/*
 * Turns a folder of SVG pictures into texture pages and a list of sprite records. FindSprites
 * walks the folder and joins each drawing with its settings and borders; BuildAtlas then takes
 * that list through drawing, packing and copying to the output. Drawings and packed pages are kept
 * in cacheDir under hashes of their input, so one changed picture costs one drawing and a new
 * packing. Faults are added to the caller's error list, and an empty result can mean failure or
 * simply no art, so a caller has to look at the errors.
 */
#include "AtlasBuilder.h"

#include "BuildSupport.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <thread>

namespace content {

namespace {

// Values in force for one folder. Collect passes them down by value, so a subfolder starts from
// its parent's scale, pivot and pixelsPerUnit and cannot change them for its siblings. The keys of
// files are picture names without extension.
struct FolderSettings {
    double scale = 1;
    double pivot[2] = {0.5, 0.5};
    double pixelsPerUnit = 100;
    Json files = Json::object();
};

// Serves two levels: a whole art.yaml with an empty prefix, and one picture's entry with a prefix
// such as files.icon, which makes the key scale appear as files.icon.scale in messages. A missing
// or refused value leaves the output as it was, so the inherited setting stays.
void ReadSettings(const Json& j, double& scale, double* pivot, double& ppu, const std::string& file,
                  const std::string& prefix, std::vector<std::string>& errors) {
    auto where = [&](const std::string& key) { return file + ": " + (prefix.empty() ? key : prefix + "." + key); };
    if (auto s = j.find("scale"); s != j.end()) {
        if (s->is_number() && s->get<double>() > 0)
            scale = s->get<double>();
        else
            errors.push_back(where("scale") + ": expected a number above 0");
    }
    if (auto p = j.find("pivot"); p != j.end()) {
        if (p->is_array() && p->size() == 2 && (*p)[0].is_number() && (*p)[1].is_number()) {
            pivot[0] = (*p)[0].get<double>();
            pivot[1] = (*p)[1].get<double>();
        } else {
            errors.push_back(where("pivot") + ": expected [x, y]");
        }
    }
    if (auto u = j.find("pixelsPerUnit"); u != j.end()) {
        if (u->is_number() && u->get<double>() > 0)
            ppu = u->get<double>();
        else
            errors.push_back(where("pixelsPerUnit") + ": expected a number above 0");
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.key() != "scale" && it.key() != "pivot" && it.key() != "pixelsPerUnit" && it.key() != "files") {
            errors.push_back(where(it.key()) + ": unknown key (scale, pivot, pixelsPerUnit, files)");
        }
    }
}

void Collect(const fs::path& dir, const fs::path& artDir, const std::string& displayPrefix, FolderSettings settings,
             std::vector<SpriteSource>& out, std::vector<std::string>& errors) {
    fs::path settingsFile = dir / "art.yaml";
    std::string rel = Relative(dir, artDir);
    std::string folderDisplay = displayPrefix + (rel == "." ? "" : rel + "/");
    if (fs::exists(settingsFile)) {
        try {
            Json j = ReadYaml(ReadFile(settingsFile), folderDisplay + "art.yaml");
            if (!j.is_object()) throw std::runtime_error(folderDisplay + "art.yaml: expected an object");
            ReadSettings(j, settings.scale, settings.pivot, settings.pixelsPerUnit, folderDisplay + "art.yaml", "",
                         errors);
            settings.files = j.value("files", Json::object());
        } catch (const std::exception& e) {
            errors.push_back(e.what());
        }
    } else {
        // Entries for single pictures are not inherited: the parent's names would be looked for
        // among this folder's pictures and reported as missing.
        settings.files = Json::object();
    }
    Json slices = Json::object();
    if (fs::exists(dir / "slices.yaml")) {
        try {
            slices = ReadYaml(ReadFile(dir / "slices.yaml"), folderDisplay + "slices.yaml");
            if (slices.is_null()) slices = Json::object();
        } catch (const std::exception& e) {
            errors.push_back(e.what());
        }
    }
    std::vector<fs::path> entries;
    for (const auto& entry : fs::directory_iterator(dir)) entries.push_back(entry.path());
    // directory_iterator gives no fixed order. Sorting makes the sprite list, and with it the hash
    // of the pages, the same from run to run.
    std::sort(entries.begin(), entries.end());
    std::map<std::string, bool> stems;
    for (const auto& path : entries) {
        if (fs::is_directory(path)) {
            Collect(path, artDir, displayPrefix, settings, out, errors);
            continue;
        }
        if (path.extension() != ".svg") continue;
        SpriteSource sprite;
        sprite.svg = path;
        sprite.display = folderDisplay + path.filename().string();
        sprite.name = WithoutExtension(Relative(path, artDir));
        sprite.scale = settings.scale;
        sprite.pivot[0] = settings.pivot[0];
        sprite.pivot[1] = settings.pivot[1];
        sprite.pixelsPerUnit = settings.pixelsPerUnit;
        std::string stem = path.stem().string();
        stems[stem] = true;
        if (auto f = settings.files.find(stem); f != settings.files.end()) {
            ReadSettings(*f, sprite.scale, sprite.pivot, sprite.pixelsPerUnit, folderDisplay + "art.yaml",
                         "files." + stem, errors);
        }
        // Four numbers of 0 or more, in units of the drawing; BuildAtlas multiplies them by the
        // scale, so 5 at scale 2 becomes 10 px.
        if (auto b = slices.find(stem); b != slices.end()) {
            bool ok = b->is_array() && b->size() == 4 &&
                      std::all_of(b->begin(), b->end(), [](const Json& v) { return v.is_number() && v >= 0; });
            if (!ok)
                errors.push_back(folderDisplay + "slices.yaml: " + stem + ": expected [left, bottom, right, top]");
            else
                for (int i = 0; i < 4; ++i) sprite.border[i] = (*b)[i].get<double>();
        }
        out.push_back(sprite);
    }
    for (auto it = slices.begin(); slices.is_object() && it != slices.end(); ++it) {
        if (!stems.count(it.key()))
            errors.push_back(folderDisplay + "slices.yaml: " + it.key() + ": no picture \"" + it.key() + ".svg\" here");
    }
    for (auto it = settings.files.begin(); it != settings.files.end(); ++it) {
        if (!stems.count(it.key()))
            errors.push_back(folderDisplay + "art.yaml: files." + it.key() + ": no picture \"" + it.key() +
                             ".svg\" here");
    }
}

struct Placed {
    int index;
    int page = 0;
    int x = 0, y = 0;  // of the picture itself, inside its extruded frame
};

// Shelf packing, tallest first: rows of pictures, a new page when the height runs out.
std::vector<Placed> Pack(const std::vector<Image>& images, std::vector<std::pair<int, int>>& pageSizes) {
    std::vector<int> order(images.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    // Heights of 20, 30 and 100 are placed as 100, 30, 20, so the first picture of a row sets its
    // height and little is wasted below the others. Pictures of equal size keep their sprite
    // order.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        if (images[a].height != images[b].height) return images[a].height > images[b].height;
        return images[a].width > images[b].width;
    });
    // Space taken besides the picture itself: an extruded edge on both sides, and padding to the
    // right or below. The starting x and y supply the padding at the left and top.
    const int frame = 2 * kAtlasExtrude + kAtlasPadding;
    std::vector<Placed> placed;
    int page = 0, x = kAtlasPadding, y = kAtlasPadding, shelf = 0, usedW = 0, usedH = 0;
    auto closePage = [&] {
        // Rounds up to a power of two, starting from 64: 40 gives 64 and 65 gives 128.
        auto pow2 = [](int v) {
            int p = 64;
            while (p < v) p *= 2;
            return p;
        };
        pageSizes.push_back({pow2(usedW), pow2(usedH)});
    };
    for (int i : order) {
        int w = images[i].width + frame, h = images[i].height + frame;
        // The row check comes before the page check, because starting a new row moves y and may be
        // what runs past the page.
        if (x + w > kAtlasMaxSize) {
            x = kAtlasPadding;
            y += shelf;
            shelf = 0;
        }
        if (y + h > kAtlasMaxSize) {
            closePage();
            ++page;
            x = y = kAtlasPadding;
            shelf = usedW = usedH = 0;
        }
        placed.push_back({i, page, x + kAtlasExtrude, y + kAtlasExtrude});
        x += w;
        shelf = std::max(shelf, h);
        usedW = std::max(usedW, x);
        usedH = std::max(usedH, y + h);
    }
    if (!placed.empty()) closePage();
    return placed;
}

void Blit(Image& page, const Image& image, int x0, int y0) {
    auto at = [&](int x, int y) -> uint8_t* { return &page.rgba[(static_cast<size_t>(y) * page.width + x) * 4]; };
    // Runs past the picture on all four sides; clamping repeats the nearest edge pixel there, so x
    // = -1 reads column 0. Texture filtering at the edge then mixes in the picture's own colour
    // and not a neighbour's. Pack leaves the room for this.
    for (int y = -kAtlasExtrude; y < image.height + kAtlasExtrude; ++y) {
        int sy = std::clamp(y, 0, image.height - 1);
        for (int x = -kAtlasExtrude; x < image.width + kAtlasExtrude; ++x) {
            int sx = std::clamp(x, 0, image.width - 1);
            std::memcpy(at(x0 + x, y0 + y), &image.rgba[(static_cast<size_t>(sy) * image.width + sx) * 4], 4);
        }
    }
}

}  // namespace

bool ReadPng(const fs::path& file, Image& image) {
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (!loaded) return false;
    // RGBA32 gives bytes in the order R, G, B, A whatever the file's format. The conversion makes
    // a new surface, so the loaded one can be freed at once.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return false;
    image.width = rgba->w;
    image.height = rgba->h;
    image.rgba.resize(static_cast<size_t>(image.width) * image.height * 4);
    // Rows are copied one by one because pitch, the surface's bytes per row, can be larger than
    // width * 4, while Image has no gaps.
    for (int y = 0; y < image.height; ++y) {
        std::memcpy(&image.rgba[static_cast<size_t>(y) * image.width * 4],
                    static_cast<uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch, image.width * 4);
    }
    SDL_FreeSurface(rgba);
    return true;
}

bool WritePng(const fs::path& file, const Image& image) {
    // The surface borrows the pixels without copying: image has to outlive it, and freeing the
    // surface leaves them alone. SDL asks for a non-const pointer, but saving just reads.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.rgba.data()), image.width, image.height, 32,
                                           image.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return false;
    fs::create_directories(file.parent_path());
    bool ok = IMG_SavePNG(surface, file.c_str()) == 0;
    SDL_FreeSurface(surface);
    return ok;
}

std::vector<SpriteSource> FindSprites(const fs::path& artDir, const std::string& displayPrefix,
                                      std::vector<std::string>& errors) {
    std::vector<SpriteSource> out;
    if (fs::is_directory(artDir)) Collect(artDir, artDir, displayPrefix, FolderSettings{}, out, errors);
    return out;
}

AtlasResult BuildAtlas(const std::vector<SpriteSource>& sprites, const fs::path& cacheDir, const fs::path& outDir,
                       int jobs, std::vector<std::string>& errors) {
    AtlasResult result;
    // Returns before the tool is asked for its version, so content without pictures does not need
    // rsvg-convert here.
    if (sprites.empty()) return result;
    fs::create_directories(cacheDir / "art");
    std::string rsvg = ToolVersion("rsvg-convert", "--version");

    // Rasterise what the cache lacks, in parallel; a picture's file is named by the hash of all that shapes it.
    std::vector<std::string> keys(sprites.size());
    std::vector<std::string> failures(sprites.size());
    for (size_t i = 0; i < sprites.size(); ++i) {
        // Pivot, borders and pixelsPerUnit are left out because they do not change the drawing;
        // they go into atlasHash below. The tool's version is in, so a different rsvg-convert
        // draws the pictures again.
        keys[i] = Hasher().Add(ReadFile(sprites[i].svg)).Add(sprites[i].scale).Add(rsvg).Hex();
    }
    // Two files with the same drawing share one picture: draw each key once.
    std::vector<size_t> todo;
    std::set<std::string> seen;
    for (size_t i = 0; i < sprites.size(); ++i) {
        if (seen.insert(keys[i]).second) todo.push_back(i);
    }
    std::atomic<size_t> next{0};
    std::atomic<int> rasterised{0};
    // A worker claims the next position with an atomic increment, so no two take the same sprite,
    // and failures needs no lock because each claimed sprite has its own element.
    auto work = [&] {
        for (size_t n; (n = next++) < todo.size();) {
            size_t i = todo[n];
            fs::path png = cacheDir / "art" / (keys[i] + ".png");
            if (fs::exists(png)) continue;
            // Drawn under another name and then renamed, so a build stopped midway leaves no
            // half-written png under the final name, which the exists test above would take as
            // finished.
            fs::path part = png;
            part += ".part.png";
            char zoom[32];
            std::snprintf(zoom, sizeof zoom, "%g", sprites[i].scale);
            ProcessResult r = Run({"rsvg-convert", "--zoom", zoom, "--format", "png", "--output", part.string(),
                                   sprites[i].svg.string()});
            if (r.status != 0) {
                failures[i] = sprites[i].display + ": cannot draw: " + r.output.substr(0, r.output.find('\n'));
                fs::remove(part);
                continue;
            }
            fs::rename(part, png);
            ++rasterised;
        }
    };
    std::vector<std::thread> threads;
    // Zero or negative jobs still gives one worker; with none, nothing would be drawn.
    for (int t = 0; t < std::max(1, jobs); ++t) threads.emplace_back(work);
    for (auto& t : threads) t.join();
    result.rasterised = rasterised;
    bool failed = false;
    // Collected after the join and in sprite order, so the order of messages does not depend on
    // thread timing.
    for (const auto& f : failures) {
        if (!f.empty()) {
            errors.push_back(f);
            failed = true;
        }
    }
    if (failed) return result;

    // The pages depend on every picture and its settings; reuse them when nothing changed.
    Hasher atlasHash;
    atlasHash.Add(std::to_string(kAtlasMaxSize) + "/" + std::to_string(kAtlasExtrude) + "/" +
                  std::to_string(kAtlasPadding));
    // Scale is not added by itself, since it is already part of keys[i].
    for (size_t i = 0; i < sprites.size(); ++i) {
        const auto& s = sprites[i];
        atlasHash.Add(s.name).Add(keys[i]).Add(s.pivot[0]).Add(s.pivot[1]).Add(s.pixelsPerUnit);
        for (double b : s.border) atlasHash.Add(b);
    }
    fs::path layoutFile = cacheDir / "art" / (atlasHash.Hex() + ".atlas.json");
    Json layout;
    if (fs::exists(layoutFile)) {
        layout = Json::parse(ReadFile(layoutFile));
    } else {
        std::vector<Image> images(sprites.size());
        for (size_t i = 0; i < sprites.size(); ++i) {
            if (!ReadPng(cacheDir / "art" / (keys[i] + ".png"), images[i])) {
                errors.push_back(sprites[i].display + ": cannot read its picture");
                return result;
            }
            // With P for the padding and E for the extrusion, a picture at the limit takes max -
            // 2E - 2P plus the frame 2E + P, which is max - P. Starting at P it ends exactly at
            // max, so whatever passes here fits an empty page in Pack.
            int limit = kAtlasMaxSize - 2 * (kAtlasExtrude + kAtlasPadding);
            if (images[i].width > limit || images[i].height > limit) {
                errors.push_back(sprites[i].display + ": " + std::to_string(images[i].width) + " x " +
                                 std::to_string(images[i].height) + " px is larger than an atlas page allows");
                return result;
            }
        }
        std::vector<std::pair<int, int>> pageSizes;
        std::vector<Placed> placed = Pack(images, pageSizes);
        std::vector<Image> pages(pageSizes.size());
        for (size_t p = 0; p < pages.size(); ++p) {
            pages[p].width = pageSizes[p].first;
            pages[p].height = pageSizes[p].second;
            pages[p].rgba.assign(static_cast<size_t>(pages[p].width) * pages[p].height * 4, 0);
        }
        layout = Json::object();
        layout["pages"] = Json::array();
        Json items = Json::array();
        std::vector<Json> byIndex(sprites.size());
        for (const auto& p : placed) {
            const Image& image = images[p.index];
            Image& page = pages[p.page];
            Blit(page, image, p.x, p.y);
            const SpriteSource& s = sprites[p.index];
            // Doubles, so the uv divisions keep their fractions: a 40 px picture at x = 10 on a
            // page 128 wide spans u from 0.078125 to 0.390625.
            double w = page.width, h = page.height;
            byIndex[p.index] =
                Json{{"path", s.name},
                     {"kind", "Sprite"},
                     {"page", p.page},
                     {"uv", {p.x / w, p.y / h, (p.x + image.width) / w, (p.y + image.height) / h}},
                     {"size", {image.width, image.height}},
                     {"pivot", {s.pivot[0], s.pivot[1]}},
                     {"border",
                      {s.border[0] * s.scale, s.border[1] * s.scale, s.border[2] * s.scale, s.border[3] * s.scale}},
                     {"ppu", s.pixelsPerUnit}};
        }
        // Pictures were placed by height; byIndex brings the records back to sprite order.
        for (auto& item : byIndex) items.push_back(std::move(item));
        for (size_t p = 0; p < pages.size(); ++p) {
            std::string file = atlasHash.Hex() + "-" + std::to_string(p) + ".png";
            if (!WritePng(cacheDir / "art" / file, pages[p])) {
                errors.push_back("cannot write atlas page " + file);
                return result;
            }
            layout["pages"].push_back(file);
        }
        layout["sprites"] = std::move(items);
        // Written last, after the pages it names, so a later build that finds this file can count
        // on the packing having finished.
        WriteIfChanged(layoutFile, layout.dump());
    }
    // Runs for cached and fresh layouts alike. Cached pages are named by hash and the output by
    // number, so atlas/page0.png keeps its name when its content changes.
    for (size_t p = 0; p < layout["pages"].size(); ++p) {
        std::string name = "atlas/page" + std::to_string(p) + ".png";
        WriteIfChanged(outDir / name, ReadFile(cacheDir / "art" / layout["pages"][p].get<std::string>()));
        result.pages.push_back(name);
    }
    result.sprites = layout["sprites"];
    return result;
}

}  // namespace content
