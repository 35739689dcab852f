/*
 * Gives Asset a type description without fields and derives a record's name from its path.
 */
#include "engine/assets/Asset.h"

#include "engine/core/TypeBuilder.h"

namespace engine {

TILVARO_DEFINE_TYPE(Asset)
void Asset::Describe(TypeBuilder<Asset>&) {}

void Asset::SetPath(std::string path) {
    path_ = std::move(path);
    size_t slash = path_.rfind('/');
    // A path without a slash is its own name.
    name_ = slash == std::string::npos ? path_ : path_.substr(slash + 1);
}

}  // namespace engine
