#pragma once
// The ids of the user's favourite projects, shared by the project-list workers and the window
// thread; every read and write takes the set's lock.
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace orvane {

class FavouriteSet {
public:
    // The ids of a favourite-id answer such as "|12|2|": the pieces standing between two "|";
    // a piece before the first "|" or after the last one is no id.
    static std::set<std::string> parseIds(std::string_view answer);

    // Replaces the whole set with the ids of an answer.
    void load(std::string_view answer);
    void add(const std::string& id);
    void remove(const std::string& id);
    bool contains(const std::string& id) const;
    std::vector<std::string> ids() const;

private:
    mutable std::mutex mutex_;
    std::set<std::string> ids_;
};

} // namespace orvane
