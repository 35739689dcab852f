/*
 * Turns described records into JSON text and back, with the type's description doing the field
 * work for the templates in the header. Folder and file name are joined as plain text, so "saves/"
 * and "a.json" give "saves/a.json", while "saves" would give "savesa.json". Failures inside the
 * try blocks are thrown as exceptions and end as one warning.
 */
#include "game/framework/IO.h"

#include "engine/core/Log.h"
#include "platform/Platform.h"
#include "platform/device/Device.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

std::string IO::PersistentDataPath() {
    if (platform::Platform* open = platform::Platform::Current()) return open->ThisDevice().DataFolder();
    return "./";
}

void IO::WriteJson(const engine::TypeInfo& type, const void* data, const std::string& filename,
                   std::optional<std::string> path) {
    std::string folder = path ? *path : PersistentDataPath();
    try {
        fs::create_directories(folder);
        engine::Log::Info("Attempting write '{}' at {}{}", filename, folder, filename);
        engine::Json json = engine::Json::object();
        // The record is converted before the file is opened, because opening truncates it: a
        // conversion that throws leaves the earlier file untouched.
        type.Write(data, json);
        std::ofstream out(folder + filename, std::ios::binary | std::ios::trunc);
        out << json.dump(2);
        // Closing flushes the buffered text, so the test that follows also sees a write that fails
        // only at this point.
        out.close();
        if (!out) throw std::runtime_error("cannot write " + folder + filename);
        engine::Log::Info("Successful write '{}' at {}{}", filename, folder, filename);
    } catch (const std::exception& e) {
        engine::Log::Warning("{}", e.what());
    }
}

bool IO::ReadJson(const engine::TypeInfo& type, void* data, const std::string& filename,
                  std::optional<std::string> path) {
    std::string folder = path ? *path : PersistentDataPath();
    engine::Log::Info("Attempting read '{}' at {}{}", filename, folder, filename);
    try {
        std::ifstream in(folder + filename, std::ios::binary);
        if (!in) throw std::runtime_error("no file " + folder + filename);
        std::stringstream text;
        text << in.rdbuf();
        engine::Json json = engine::ParseJsonText(text.str());
        // Valid JSON that is not an object, such as a list or a number, is refused as well.
        if (json.is_discarded() || !json.is_object()) throw std::runtime_error(filename + " holds no record");
        engine::LoadContext context;  // a field of the wrong kind throws, and ends the read
        context.where = filename;
        // A throw here can leave the record partly filled; Read discards it when this returns
        // false.
        type.ReadFields(data, json, context);
        engine::Log::Info("Successful read '{}' at {}{}", filename, folder, filename);
        return true;
    } catch (const std::exception& e) {
        engine::Log::Warning("{}", e.what());
        return false;
    }
}

void IO::Delete(const std::string& filename, std::optional<std::string> path) {
    std::string file = (path ? *path : PersistentDataPath()) + filename;
    std::error_code ignored;
    if (fs::exists(file, ignored)) fs::remove(file, ignored);
}
