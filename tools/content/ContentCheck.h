#pragma once
// Checks expanded content against the type registry by reading it with the engine's own field readers, the very
// code that loads it at run time: a template is built as objects in a scratch runtime (asleep: no component wakes)
// and every field is read where it was written, so a message names the source file and key. Pictures, sounds,
// templates and records that fields name are looked up in the packed content, which must be mounted.
#include "TemplateExpander.h"

#include <string>
#include <vector>

namespace content {

void CheckTemplate(const std::string& path, const TemplateNode& root, std::vector<std::string>& errors);
void CheckRecord(const std::string& path, const RecordDoc& record, std::vector<std::string>& errors);

}  // namespace content
