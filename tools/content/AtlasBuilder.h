#pragma once
// Pictures: every SVG under art/ becomes a sprite named by its path under art/ without extension. Each is rasterised
// with rsvg-convert at its scale (px per SVG unit: from art.yaml in its folder or a parent folder, default 1),
// packed into atlas pages of at most 2048 x 2048 with transparent padding and edges extruded outward so that
// filtering never bleeds a neighbour in, and described in the index (uv, size, pivot, nine-slice border). Borders
// come from slices.yaml beside the SVGs: `name: [left, bottom, right, top]` in SVG units.
//
// art.yaml: {scale: 2, pivot: [0.5, 0], pixelsPerUnit: 100, files: {name: {scale, pivot, pixelsPerUnit}}}
#include "Yaml.h"

#include <filesystem>
#include <string>
#include <vector>

namespace content {

struct SpriteSource {
    std::string name;  // "ui/button_green"
    std::filesystem::path svg;
    std::string display;  // as shown in messages
    double scale = 1;
    double pivot[2] = {0.5, 0.5};
    double pixelsPerUnit = 100;
    double border[4] = {0, 0, 0, 0};  // in SVG units
};

struct AtlasResult {
    std::vector<std::string> pages;  // files under the output folder, such as "atlas/page0.png"
    Json sprites = Json::array();    // index items
    int rasterised = 0;              // SVGs that were not in the cache
};

constexpr int kAtlasMaxSize = 2048;
constexpr int kAtlasExtrude = 2;
constexpr int kAtlasPadding = 2;

// Collects the sprites under `artDir` with their folder settings and borders.
std::vector<SpriteSource> FindSprites(const std::filesystem::path& artDir, const std::string& displayPrefix,
                                      std::vector<std::string>& errors);

AtlasResult BuildAtlas(const std::vector<SpriteSource>& sprites, const std::filesystem::path& cacheDir,
                       const std::filesystem::path& outDir, int jobs, std::vector<std::string>& errors);

// Reads and writes RGBA PNGs (top row first).
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};
bool ReadPng(const std::filesystem::path& file, Image& image);
bool WritePng(const std::filesystem::path& file, const Image& image);

}  // namespace content
