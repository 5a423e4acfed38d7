#pragma once
// A settings file that cannot be used is moved aside instead of being overwritten, so that the
// remembered login and the rules in it can still be recovered by hand.
#include <chrono>
#include <filesystem>

namespace orvane {

// Renames file to "<file>.broken-<yyyymmdd-hhmmss>" (local time of now; "-2", "-3", ... added when
// that name is taken) and its rollback journal, if any, to the same name + "-journal", where SQLite
// finds it when the moved file is opened. A journal left without its file is moved the same way,
// so that it cannot be rolled back into a new file. True when neither stands at its name any more.
bool setAsideBrokenFile(const std::filesystem::path& file, std::chrono::system_clock::time_point now);

} // namespace orvane
