/*
 * Turns one content folder into one packed folder in a fixed order: pictures, sounds, fonts and
 * legal pages, then templates and records, then the index, the check and the clean-up. Three
 * collections run through it: items becomes the index, produced names the files that may stay, and
 * errors gathers the faults. A bad source adds to errors and the build goes on, so one run can
 * report many faults; success is decided once, after the check. The check mounts the packed folder
 * in the engine's global Resources, so whatever was mounted before is gone afterwards.
 */
#include "ContentBuild.h"

#include "AtlasBuilder.h"
#include "BuildSupport.h"
#include "ContentCheck.h"
#include "ScoreBuilder.h"
#include "TemplateExpander.h"

#include "engine/assets/ContentRules.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/scene/Runtime.h"

#include <algorithm>
#include <optional>
#include <set>

namespace content {

namespace {

// Folders whose YAML files are settings of another step, not templates or records.
bool IsSidecarFolder(const std::string& rel) {
    // The slash at the end matters: "art/ui/art.yaml" is skipped, "artefacts/Vase.yaml" is not.
    return rel.rfind("art/", 0) == 0 || rel.rfind("fonts/", 0) == 0 || rel.rfind("scores/", 0) == 0;
}

// fonts/fonts.yaml: {Name: /path/to/file.ttf}; each becomes the Font "fonts/Name".
void PackFonts(const fs::path& list, const std::string& display, const fs::path& outDir, Json& items,
               std::set<std::string>& produced, int& written, std::vector<std::string>& errors) {
    Json fonts;
    try {
        fonts = ReadYaml(ReadFile(list), display);
    } catch (const std::exception& e) {
        errors.push_back(e.what());
        return;
    }
    if (!fonts.is_object()) {
        errors.push_back(display + ": expected {Name: /path/to/font.ttf}");
        return;
    }
    // A bad entry is reported and left out; the others are still packed.
    for (auto it = fonts.begin(); it != fonts.end(); ++it) {
        if (!it->is_string() || !fs::exists(it->get<std::string>())) {
            errors.push_back(display + ": " + it.key() + ": no font file " + it->dump());
            continue;
        }
        fs::path from = it->get<std::string>();
        // The file keeps the extension of its source, the item's path has none: {Title: /x/a.ttf}
        // gives the file "fonts/Title.ttf" and the item "fonts/Title".
        std::string file = "fonts/" + it.key() + from.extension().string();
        written += WriteIfChanged(outDir / file, ReadFile(from));
        produced.insert(file);
        items.push_back(Json{{"path", "fonts/" + it.key()}, {"kind", "Font"}, {"file", file}});
    }
}

}  // namespace

BuildReport BuildContent(const BuildOptions& options) {
    BuildReport report;
    auto& errors = report.errors;
    const fs::path& src = options.source;
    if (!fs::is_directory(src)) {
        errors.push_back(src.string() + ": no content folder");
        return report;
    }
    std::string prefix = src.filename().string() + "/";
    fs::create_directories(options.out);
    fs::create_directories(options.cache);
    // The index is listed from the start, or the clean-up at the end would delete it.
    std::set<std::string> produced{"index.json"};
    Json items = Json::array();

    // Pictures and sounds first: templates and records are checked against them.
    auto sprites = FindSprites(src / "art", prefix + "art/", errors);
    AtlasResult atlas = BuildAtlas(sprites, options.cache, options.out, options.jobs, errors);
    report.rasterised = atlas.rasterised;
    for (auto& s : atlas.sprites) items.push_back(s);
    for (auto& p : atlas.pages) produced.insert(p);

    ScoreResult scores =
        BuildScores(FindScores(src / "scores", prefix + "scores/"), options.cache, options.out, options.jobs, errors);
    report.encoded = scores.encoded;
    for (auto& s : scores.sounds) {
        produced.insert(s["file"].get<std::string>());
        items.push_back(s);
    }
    if (fs::exists(src / "fonts" / "fonts.yaml")) {
        PackFonts(src / "fonts" / "fonts.yaml", prefix + "fonts/fonts.yaml", options.out, items, produced,
                  report.written, errors);
    }

    // Pages the game opens in the browser, the terms and the privacy notice, copied as they stand.
    if (fs::is_directory(src / "legal")) {
        for (const auto& entry : fs::directory_iterator(src / "legal")) {
            if (!entry.is_regular_file() || entry.path().extension() != ".html") continue;
            std::string file = "legal/" + entry.path().filename().string();
            report.written += WriteIfChanged(options.out / file, ReadFile(entry.path()));
            produced.insert(file);
        }
    }

    // Templates and records.
    std::map<std::string, SourceDoc> docs;
    std::vector<fs::path> yamlFiles;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        if (entry.is_regular_file() && entry.path().extension() == ".yaml") yamlFiles.push_back(entry.path());
    }
    // Directory iteration has no fixed order; sorting keeps the error messages in the same order
    // from run to run.
    std::sort(yamlFiles.begin(), yamlFiles.end());
    for (const auto& file : yamlFiles) {
        std::string rel = Relative(file, src);
        if (IsSidecarFolder(rel)) continue;
        // With a source folder named "content", ui/Popup.yaml gets the path "ui/Popup" and is
        // called "content/ui/Popup.yaml" in messages.
        SourceDoc doc{WithoutExtension(rel), prefix + rel, nullptr};
        try {
            doc.data = ReadYaml(ReadFile(file), doc.file);
        } catch (const std::exception& e) {
            errors.push_back(e.what());
            continue;
        }
        if (!doc.data.is_object()) {
            errors.push_back(doc.file + ": expected a template or a record (type: Name)");
            continue;
        }
        docs[doc.path] = std::move(doc);
    }
    // An overlay may use the templates of the folder it is laid over.
    std::map<std::string, Json> basePacked;
    std::map<std::string, std::string> baseFiles;
    if (!options.base.empty() && fs::exists(options.base / "index.json")) {
        Json index = Json::parse(ReadFile(options.base / "index.json"));
        for (const auto& item : index.value("items", Json::array())) {
            if (item.value("kind", "") == "Template") baseFiles[item["path"]] = item["file"];
        }
    }
    // Finds a packed template of the base, or gives null when the base has none by that path. A
    // file is parsed at its first use and kept in basePacked. A std::map never moves its values,
    // so pointers handed out earlier stay good while more templates are added.
    auto fallback = [&](const std::string& path) -> const Json* {
        auto it = baseFiles.find(path);
        if (it == baseFiles.end()) return nullptr;
        auto& packed = basePacked[path];
        if (packed.is_null()) packed = Json::parse(ReadFile(options.base / it->second));
        return &packed;
    };
    TemplateExpander expander(docs, fallback, errors);
    std::vector<std::pair<std::string, const TemplateNode*>> templates;
    std::vector<std::pair<std::string, const RecordDoc*>> records;
    for (const auto& [path, doc] : docs) {
        std::string file = "data/" + path + ".json";
        if (TemplateExpander::IsRecord(doc.data)) {
            const RecordDoc* record = expander.Record(path);
            // A document that expands to nothing gets no index item and no place in produced, so
            // an older packed file of it goes at the next clean-up.
            if (!record) continue;
            records.push_back({path, record});
            report.written += WriteIfChanged(options.out / file, TemplateExpander::Pack(*record).dump(1));
            items.push_back(Json{{"path", path}, {"kind", "Asset"}, {"type", record->type}, {"file", file}});
        } else {
            const TemplateNode* node = expander.Template(path);
            if (!node) continue;
            templates.push_back({path, node});
            report.written += WriteIfChanged(options.out / file, TemplateExpander::Pack(*node).dump(1));
            items.push_back(Json{{"path", path}, {"kind", "Template"}, {"file", file}});
        }
        produced.insert(file);
    }

    // Sorting by path keeps the index text steady, so WriteIfChanged can leave it alone. Items
    // that share a path stay in the order they were added.
    std::stable_sort(items.begin(), items.end(), [](const Json& a, const Json& b) {
        return a["path"].get<std::string>() < b["path"].get<std::string>();
    });
    report.items = static_cast<int>(items.size());
    Json index = Json{{"pages", atlas.pages}, {"items", items}};
    fs::path indexFile = options.out / "index.json";
    // Written before the check, because the run time will not mount a folder without an index. If
    // the check finds a fault, the index is removed again below.
    report.written += WriteIfChanged(indexFile, index.dump(1));

    // Check every template and record where it will be loaded from: this build over its base.
    if (errors.empty()) {
        engine::Resources::UnmountAll();
        if (!options.base.empty()) {
            engine::Resources::Mount(options.base.string());
            engine::Resources::MountOverlay(options.out.string());
        } else {
            engine::Resources::Mount(options.out.string());
        }
        {
            // One scratch runtime serves all the checks unless the caller already has one;
            // otherwise CheckTemplate would make its own for each template. It ends with this
            // block, before the folders are unmounted.
            std::optional<engine::Runtime> runtime;
            if (!engine::Runtime::Exists()) runtime.emplace();
            for (const auto& [path, node] : templates) CheckTemplate(path, *node, errors);
            for (const auto& [path, record] : records) CheckRecord(path, *record, errors);
            // What spans several files, once each file reads well on its own.
            if (errors.empty()) engine::ContentRules::Run(errors);
            engine::Resources::Clear();
        }
        engine::Resources::UnmountAll();
    }
    if (!errors.empty()) {
        // The run time refuses a folder without an index, so it never mounts half a build.
        std::error_code ec;
        fs::remove(indexFile, ec);
        // Returning here also skips the clean-up, so packed files without a source stay until a
        // build succeeds.
        return report;
    }

    // What no source makes any more goes.
    for (auto it = fs::recursive_directory_iterator(options.out); it != fs::recursive_directory_iterator(); ++it) {
        // Only regular files are removed; emptied folders stay. Whatever is not in produced goes,
        // leftover ".part" files too, so the cache or anything else worth keeping must not live
        // under the packed folder.
        if (!it->is_regular_file()) continue;
        std::string rel = Relative(it->path(), options.out);
        if (!produced.count(rel)) {
            std::error_code ec;
            fs::remove(it->path(), ec);
        }
    }
    report.ok = true;
    return report;
}

}  // namespace content
