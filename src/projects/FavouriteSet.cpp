#include "projects/FavouriteSet.h"

#include "text/Text.h"

namespace orvane {

std::set<std::string> FavouriteSet::parseIds(std::string_view answer)
{
    std::set<std::string> ids;
    std::size_t open = findText(answer, "|");
    while (open != std::string_view::npos) {
        const std::size_t close = findText(answer, "|", open + 1);
        if (close == std::string_view::npos) {
            break;
        }
        ids.emplace(answer.substr(open + 1, close - open - 1));
        open = close;
    }
    return ids;
}

void FavouriteSet::load(std::string_view answer)
{
    std::set<std::string> loaded = parseIds(answer);
    const std::lock_guard lock(mutex_);
    ids_.swap(loaded);
}

void FavouriteSet::add(const std::string& id)
{
    const std::lock_guard lock(mutex_);
    ids_.insert(id);
}

void FavouriteSet::remove(const std::string& id)
{
    const std::lock_guard lock(mutex_);
    ids_.erase(id);
}

bool FavouriteSet::contains(const std::string& id) const
{
    const std::lock_guard lock(mutex_);
    return ids_.contains(id);
}

std::vector<std::string> FavouriteSet::ids() const
{
    const std::lock_guard lock(mutex_);
    return {ids_.begin(), ids_.end()};
}

} // namespace orvane
