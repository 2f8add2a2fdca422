/*
 * Moves an individual's settlement group code between the operating and non-operating groups by
 * the account's master record number, with limits set by the code type.
 */
#include "calc/engine/core/SettlementRegrouping.h"

#include <span>

std::string RegroupedForIndividual(std::string group, std::int32_t mstrec, TCodeKind codeType)
{
    struct Rule {
        const char* from;
        bool above;  // MSTREC above the limit, else below
        std::int32_t limit;
        const char* to;
    };
    static constexpr Rule general[] = {{"4100", true, 97, "7100"},
                                       {"6100", true, 97, "7200"},
                                       {"7100", false, 98, "4100"},
                                       {"7200", false, 98, "6100"}};
    static constexpr Rule realEstate[] = {{"6100", true, 63, "7200"}, {"7200", false, 64, "6100"}};
    static constexpr Rule agriculture[] = {{"4100", true, 78, "7100"},
                                           {"6100", true, 78, "7200"},
                                           {"7100", false, 79, "4100"},
                                           {"7200", false, 79, "6100"}};
    std::span<const Rule> rules;
    if (codeType == TCodeKind::General)
        rules = general;
    else if (codeType == TCodeKind::RealEstate)
        rules = realEstate;
    else if (codeType == TCodeKind::Agriculture)
        rules = agriculture;
    // Rules run in order on the changed group. With the general rules, "4100" at record 98 becomes
    // "7100", and the later "7100" rule needs a record below 98, so it stays. Code types without a
    // table keep the group.
    for (const Rule& rule : rules)
        if (group == rule.from && (rule.above ? mstrec > rule.limit : mstrec < rule.limit))
            group = rule.to;
    return group;
}
