#pragma once
// Writes, reads and deletes described records as pretty-printed JSON text files, by default in the persistent data
// folder. It never throws for input or file errors: it logs them as warnings, and a failed read gives null.
#include "engine/core/Json.h"
#include "engine/core/Type.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class IO {
public:
    // `path` ends with its separator; none means the persistent data folder.
    template <typename T>
    static void Write(const T& data, const std::string& filename, std::optional<std::string> path = std::nullopt) {
        WriteJson(T::StaticType(), &data, filename, std::move(path));
    }
    // The record, or null after a failure; `fallback` runs whenever the result is null.
    template <typename T>
    static std::unique_ptr<T> Read(const std::string& filename, std::optional<std::string> path = std::nullopt,
                                   const std::function<void()>& fallback = {}) {
        auto record = std::make_unique<T>();
        if (!ReadJson(T::StaticType(), record.get(), filename, std::move(path))) record.reset();
        if (!record && fallback) fallback();
        return record;
    }
    static void Delete(const std::string& filename, std::optional<std::string> path = std::nullopt);

    // The persistent data folder, ending in a slash: the open platform's, else the working folder.
    static std::string PersistentDataPath();

private:
    static void WriteJson(const engine::TypeInfo& type, const void* data, const std::string& filename,
                          std::optional<std::string> path);
    static bool ReadJson(const engine::TypeInfo& type, void* data, const std::string& filename,
                         std::optional<std::string> path);
};
