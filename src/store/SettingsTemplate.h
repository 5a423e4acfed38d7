#pragma once
// The content of a newly written "Ke.data": both tables, the default preferences row and the
// AUTOINCREMENT counters that make the first rule get id 4.
#include <filesystem>

namespace orvane {

// The values of the default preferences row, in column order, as SQL literals.
extern const char* const kDefaultSettingsRow;

// Builds the file in a temporary file beside target and renames it into place, so that a
// failure never leaves a half-written settings file. Replaces whatever stood at target.
bool writeSettingsTemplate(const std::filesystem::path& target);

} // namespace orvane
