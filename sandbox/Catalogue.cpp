#include "Catalogue.h"

#include <algorithm>

namespace orvane::sandbox {

std::optional<Project> findProject(Connection& db, std::string_view id)
{
    const bool digits = !id.empty() && id.size() <= 9 &&
                        std::all_of(id.begin(), id.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!digits) {
        return std::nullopt;
    }
    const std::optional<Row> row = db.queryOne("SELECT id, name, price_cents, kind, description, "
                                               "sms_template, code_length FROM projects WHERE id = ?",
                                               {std::string(id)});
    if (!row) {
        return std::nullopt;
    }
    return Project{row->text(0),
                   row->text(1),
                   row->integer(2),
                   row->text(3),
                   row->text(4),
                   row->text(5),
                   static_cast<int>(row->integer(6))};
}

} // namespace orvane::sandbox
