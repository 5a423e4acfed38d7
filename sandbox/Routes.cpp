#include "Routes.h"

namespace orvane::sandbox {

void Routes::add(Family family, std::string key, Handler handler)
{
    handlers_[{family, std::move(key)}] = std::move(handler);
}

const Handler* Routes::find(Family family, std::string_view key) const
{
    const auto found = handlers_.find(std::pair<Family, std::string>(family, std::string(key)));
    return found == handlers_.end() ? nullptr : &found->second;
}

void Routes::sealInGbk(std::string key)
{
    gbkSealed_.insert(std::move(key));
}

bool Routes::sealsInGbk(std::string_view key) const
{
    return gbkSealed_.find(key) != gbkSealed_.end();
}

} // namespace orvane::sandbox
