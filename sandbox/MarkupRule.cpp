#include "MarkupRule.h"

#include "Schema.h"

namespace orvane::sandbox {

MarkupRule readMarkupRule(Connection& db)
{
    MarkupRule rule;
    rule.mode = readMeta(db, "markup_mode").value_or(rule.mode);
    rule.addend = readMeta(db, "markup_addend").value_or(rule.addend);
    rule.percentage = readMeta(db, "markup_percentage").value_or(rule.percentage);
    rule.threshold = readMeta(db, "markup_threshold").value_or(rule.threshold);
    return rule;
}

void writeMarkupRule(Connection& db, const MarkupRule& rule)
{
    writeMeta(db, "markup_mode", rule.mode);
    writeMeta(db, "markup_addend", rule.addend);
    writeMeta(db, "markup_percentage", rule.percentage);
    writeMeta(db, "markup_threshold", rule.threshold);
}

} // namespace orvane::sandbox
