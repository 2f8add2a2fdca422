/*
 * Caches total-name records by group so that later lookups need no database.
 */
#include "calc/engine/core/TotalNames.h"

#include <algorithm>

void TTotalNames::Read(db::Query& query, const std::string& sql, const std::string& group, bool withKinds)
{
    // A group read before returns at once, even when its read gave no records.
    if (std::find(read_.begin(), read_.end(), group) != read_.end())
        return;
    query.SetSQL(sql);
    query.ParamByName("KGROUP").SetString(group);
    for (query.Open(); !query.Eof(); query.Next()) {
        TTotalName name;
        name.KGROUP = group;
        // MB_JIGYOU stays empty when kinds are not asked for or the field is null.
        if (withKinds && !query.FieldByName("MB_JIGYOU").IsNull())
            name.MB_JIGYOU = query.FieldByName("MB_JIGYOU").AsInteger();
        name.PLUSNAME = query.FieldByName("PLUSNAME").AsString();
        name.MINUSNAME = query.FieldByName("MINUSNAME").AsString();
        name.MODIFY = query.FieldByName("MODIFY").AsInteger();
        names_.push_back(std::move(name));
    }
    query.Close();
    read_.push_back(group);
}

const TTotalName* TTotalNames::Find(const std::string& group,
                                    const std::function<bool(const TTotalName&)>& accept) const
{
    // The pointer returned points into names_, so a later Read or Clear may invalidate it.
    for (const TTotalName& name : names_)
        if (name.KGROUP == group && (!accept || accept(name)))
            return &name;
    return nullptr;
}
