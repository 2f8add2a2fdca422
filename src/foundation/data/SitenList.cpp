/*
 * Builds the facility list offered to the operator. Items holds the records and Lines their
 * display text at the same index; Execute or ExecuteMedical fills both according to the Kinds bits
 * and AccInf. OpeCode -1 means unrestricted; otherwise facilities are filtered through OPLICENSE,
 * and a group, whole-data or business-kind row appears only when every facility under it is
 * licensed. RefreshSitenList clears the list, sets OpeCode and runs everything in one joined
 * transaction.
 */
#include "foundation/data/SitenList.h"

#include "foundation/data/AccInf.h"
#include "foundation/data/DataModule.h"
#include "foundation/data/DataModuleChecks.h"
#include "foundation/errors/ErrorHandling.h"
#include "foundation/text/StringUtils.h"
#include "platform/db/FbError.h"
#include "platform/db/JoinedTransaction.h"
#include "platform/db/Query.h"

#include <algorithm>
#include <array>
#include <exception>
#include <map>
#include <stdexcept>
#include <utility>

namespace {

// "Permitted every facility": the smallest of the per-facility permits is 1.
const char* const PermitCase =
    "CASE WHEN MIN(CASE WHEN S.SCODE IN (SELECT SCODE FROM OPLICENSE WHERE OPCODE=:OPCODE) "
    "THEN 1\nELSE 0\nEND)=1 THEN 1\n";

// Appended after the SELECT list: it gives one row per group and ignores group entries with a
// blank facility code, so MIN in PermitCase runs over each group's member facilities; a group of
// three facilities with two licensed gives MIN 0, so PERMIT is 0.
const char* const GroupTail =
    "FROM SISETUGROUPLIST S\n"
    "INNER JOIN SISETUGROUP G ON (S.GCODE=G.GCODE)\n"
    "WHERE S.SCODE <> ''\n"
    "GROUP BY G.GCODE,G.GNAME\n"
    "ORDER BY G.GCODE";

// Business kinds of medical-corporation data, in the order they are offered.
constexpr std::array<std::pair<std::int32_t, const char*>, 4> BusinessKinds{{
    {8, "病院・診療所"},
    {4, "老人保健施設"},
    {2, "指定訪問看護"},
    {1, "その他の事業"},
}};

bool FacilitiesManaged()
{
    return AccInf.SITEN == 1;
}

std::string WholeLabel()
{
    // Without facility management the whole row carries the company name; otherwise it carries one
    // of two fixed labels, chosen by DATATYPE.
    if (!FacilitiesManaged())
        return AccInf.SHOUGOU;
    return AccInf.DATATYPE == 2 ? "総体" : "法人全体";
}

std::string Quoted(std::string text)
{
    // Double quotes inside the text become single quotes so that the quoted, tab-separated fields
    // stay well formed; A"B becomes "A'B".
    std::replace(text.begin(), text.end(), '"', '\'');
    return "\"" + text + "\"";
}

std::string LineOf(const TSitenListRec& rec, bool quoted)
{
    // Whole and business-kind rows show the name only. Groups (Kind 1 with a real code, or Kind 5)
    // show (G1):North, or quoted "(G1)", "G1", "North". Facilities show 01:North, or quoted "01",
    // empty, "North".
    switch (rec.Kind) {
    case 0:
        return quoted ? Quoted(rec.Name) + "\t\"\"\t\"\"" : rec.Name;
    case 1:
        if (rec.Code == " ")  // a business kind
            return quoted ? Quoted(rec.Name) + "\t\"\"\t\"\"" : rec.Name;
        [[fallthrough]];
    case 5:
        return quoted ? Quoted("(" + rec.Code + ")") + "\t" + Quoted(rec.Code) + "\t" + Quoted(rec.Name)
                      : "(" + rec.Code + "):" + rec.Name;
    default:
        return quoted ? Quoted(rec.Code) + "\t\"\"\t" + Quoted(rec.Name) : rec.Code + ":" + rec.Name;
    }
}

std::int32_t FacilityColor(const std::string& settings)
{
    IDataModuleChecks* checks = DataModuleChecks();
    return checks ? checks->GetXstrColor(settings) : DefaultFacilityColor;
}

}  // namespace

// With no data module transaction_ stays null, and RefreshSitenList then throws instead of
// querying.
TSitenList::TSitenList() : transaction_(DM ? &DM->IBTransactionDAT : nullptr) {}

void TSitenList::SetSitenTransaction(db::Transaction& transaction)
{
    transaction_ = &transaction;
}

void TSitenList::ClearSitenList()
{
    Items.clear();
    Lines.clear();
    Count = 0;
    OpeCode = -1;
}

std::string TSitenList::GetSitenCode(int index) const
{
    if (index < 0 || index >= static_cast<int>(Items.size()))
        return {};
    return Items[static_cast<std::size_t>(index)].Code;
}

void TSitenList::Add(const TSitenListRec& rec)
{
    Items.push_back(rec);
    // Items and Lines grow together, so an index into Lines finds its record in Items; QuotedLines
    // 1 selects the tab-separated form.
    Lines.push_back(LineOf(rec, QuotedLines == 1));
}

void TSitenList::AddWhole(std::int32_t jigyou, std::int32_t bumex)
{
    TSitenListRec rec;
    rec.Code = " ";
    rec.Name = WholeLabel();
    rec.Kind = 0;
    rec.JigyouKind = jigyou;
    rec.Bumex = bumex;
    Add(rec);
}

bool TSitenList::WholePermitted()
{
    // The aggregate returns one row even when there are no facilities; MIN is then null, the CASE
    // falls to ELSE 0, and the whole row is not permitted.
    db::Query q(
        DM->IBDatabaseDAT, *transaction_,
        std::string("SELECT\n") + PermitCase + "       ELSE 0 END AS PERMIT\nFROM SISETUMST S\nWHERE S.SCODE <> ''");
    q.ParamByName("OPCODE").SetInteger(OpeCode);
    q.Open();
    return !q.Eof() && q.FieldByName("PERMIT").AsInteger() == 1;
}

void TSitenList::AddGroups(std::int32_t kind, std::int32_t jigyou)
{
    const bool all = OpeCode == -1;
    db::Query q(DM->IBDatabaseDAT, *transaction_,
                all ? std::string("SELECT G.GCODE,G.GNAME, 1 AS PERMIT\n") + GroupTail
                    : std::string("SELECT G.GCODE,G.GNAME,\n") + PermitCase + "ELSE 0\nEND AS PERMIT\n" + GroupTail);
    if (!all)
        q.ParamByName("OPCODE").SetInteger(OpeCode);
    for (q.Open(); !q.Eof(); q.Next()) {
        // Groups that contain a facility outside the operator's licenses are left out, not shown
        // as locked.
        if (q.FieldByName("PERMIT").AsInteger() != 1)
            continue;
        TSitenListRec rec;
        rec.Code = q.FieldByName("GCODE").AsString();
        rec.Name = q.FieldByName("GNAME").AsString();
        rec.Kind = kind;
        rec.JigyouKind = jigyou;
        Add(rec);
    }
}

void TSitenList::AddFacilities(bool departments, bool medical)
{
    const bool all = OpeCode == -1;
    // BUMEX is selected only for the ordinary list; the department list filters on BUMEX=1 and
    // records 1 directly.
    std::string sql = std::string("SELECT S.SCODE,S.SNAME,") + (medical ? "S.MB_JIGYOU," : "") +
                      (departments ? "" : "S.BUMEX,") + "S.XSTR FROM SISETUMST S\n";
    if (!all)
        sql += "INNER JOIN OPLICENSE O ON (O.SCODE=S.SCODE)\n";
    sql += std::string("WHERE (S.SCODE<>'')") + (departments ? " AND (S.BUMEX=1)" : "") +
           (all ? "" : " AND (O.OPCODE=:OPCODE)") + "\n";
    if (medical && JigyouFilter > 0)
        sql += "AND (S.MB_JIGYOU=" + std::to_string(JigyouFilter) + ")\n";
    sql += "ORDER BY S.SCODE";
    db::Query q(DM->IBDatabaseDAT, *transaction_, sql);
    if (!all)
        q.ParamByName("OPCODE").SetInteger(OpeCode);
    for (q.Open(); !q.Eof(); q.Next()) {
        TSitenListRec rec;
        rec.Code = q.FieldByName("SCODE").AsString();
        // Blank codes are skipped, and in medical data so is code "00" unless IncludeCode00 is
        // nonzero.
        if (TrimZen(rec.Code).empty() || (medical && IncludeCode00 == 0 && rec.Code == "00"))
            continue;
        rec.Name = q.FieldByName("SNAME").AsString();
        rec.Kind = departments ? 3 : 2;
        rec.JigyouKind = medical ? q.FieldByName("MB_JIGYOU").AsInteger() : 1;
        rec.Bumex = departments ? 1 : q.FieldByName("BUMEX").AsInteger();
        rec.Color = FacilityColor(q.FieldByName("XSTR").AsString());
        Add(rec);
    }
}

void TSitenList::AddBusinessKinds()
{
    auto counts = [this](bool forOperator) {
        std::string sql = "SELECT S.MB_JIGYOU,COUNT(S.SCODE) AS RECCNT FROM SISETUMST S\n";
        if (forOperator)
            sql +=
                "INNER JOIN OPLICENSE O ON (O.SCODE=S.SCODE)\n"
                "WHERE (S.SCODE NOT IN ('','00')) AND (O.OPCODE=:OPCODE)\n";
        else
            sql += "WHERE (S.SCODE NOT IN ('','00'))\n";
        if (JigyouFilter > 0)
            sql += "AND (S.MB_JIGYOU=" + std::to_string(JigyouFilter) + ")\n";
        sql += "GROUP BY S.MB_JIGYOU\nORDER BY S.MB_JIGYOU DESC";
        db::Query q(DM->IBDatabaseDAT, *transaction_, sql);
        if (forOperator)
            q.ParamByName("OPCODE").SetInteger(OpeCode);
        std::map<std::int32_t, std::int32_t> result;
        for (q.Open(); !q.Eof(); q.Next())
            result[q.FieldByName("MB_JIGYOU").AsInteger()] = q.FieldByName("RECCNT").AsInteger();
        return result;
    };
    // A business kind is offered only when it has facilities (codes '' and '00' excluded) and the
    // operator is licensed for all of them: kind 4 with 3 facilities and 3 licensed is added, but
    // with 2 licensed it is skipped. Unrestricted operators reuse the totals, and rows follow the
    // BusinessKinds order.
    const auto totals = counts(false);
    const auto permitted = OpeCode == -1 ? totals : counts(true);
    for (const auto& [bit, label] : BusinessKinds) {
        const auto total = totals.find(bit);
        const auto mine = permitted.find(bit);
        if (total == totals.end() || total->second <= 0 || mine == permitted.end() || mine->second != total->second)
            continue;
        TSitenListRec rec;
        rec.Code = " ";
        rec.Name = label;
        rec.Kind = 1;
        rec.JigyouKind = bit;
        Add(rec);
    }
}

void TSitenList::Execute()
{
    const bool managed = FacilitiesManaged();
    // The whole row appears for an unrestricted operator, for data without facility management, or
    // when every facility is licensed.
    if (Kinds & SitenKindWhole) {
        if (OpeCode == -1 || !managed || WholePermitted())
            AddWhole(1, 0);
    }
    if ((Kinds & SitenKindGroups) && managed)
        AddGroups(1, 1);
    if (Kinds & SitenKindFacilities) {
        // Without facility management a whole row stands in for the facilities, unless one was
        // already added for SitenKindWhole; here its Bumex comes from AccInf.BUMON.
        if (managed)
            AddFacilities(false, false);
        else if (!(Kinds & SitenKindWhole))
            AddWhole(1, AccInf.BUMON);
    }
    if (Kinds & SitenKindDepartmentFacilities) {
        if (managed)
            AddFacilities(true, false);
        else if (!(Kinds & SitenKindWhole))
            AddWhole(1, 0);
    }
}

void TSitenList::ExecuteMedical()
{
    const bool managed = FacilitiesManaged();
    if (Kinds & SitenKindWhole) {
        if (OpeCode == -1 || !managed || WholePermitted())
            AddWhole(0, 0);
    }
    // Medical data lists business kinds before groups, and its groups are Kind 5 with JigyouKind
    // 0.
    if ((Kinds & SitenKindGroups) && managed) {
        AddBusinessKinds();
        AddGroups(5, 0);
    }
    if (Kinds & SitenKindFacilities) {
        if (managed)
            AddFacilities(false, true);
        else if (!(Kinds & SitenKindWhole))
            AddWhole(0, 0);
    }
    if (Kinds & SitenKindDepartmentFacilities) {
        if (managed)
            AddFacilities(true, true);
        else if (!(Kinds & SitenKindWhole))
            AddWhole(0, 0);
    }
}

void TSitenList::RefreshSitenList(std::int32_t operatorCode)
{
    ClearSitenList();
    if (!DM || transaction_ == nullptr)
        throw std::logic_error("the facility list needs the data module");
    IDataModuleChecks* checks = DataModuleChecks();
    // When IsOpeUnrestricted is true, OpeCode becomes -1, which every query treats as no license
    // filter.
    OpeCode = checks && checks->IsOpeUnrestricted() ? -1 : operatorCode;
    const bool medical = AccInf.MedicalChart == 1;
    const bool ownTransaction = !transaction_->InTransaction();
    const char* const failed = "支店リストの取得に失敗しました。";
    try {
        db::JoinedTransaction transaction(*transaction_);
        if (medical)
            ExecuteMedical();
        else
            Execute();
        // Count is set on every path, so after an error it still equals the number of lines added.
        Count = static_cast<std::int32_t>(Lines.size());
        transaction.Commit();
    } catch (const db::FbError& error) {
        Count = static_cast<std::int32_t>(Lines.size());
        // Non-medical failures are always reported, medical ones only when the list ran its own
        // transaction; either way the error is rethrown.
        if (!medical || ownTransaction)
            HandleIBError(error, "TSitenList.Execute", failed);
        throw;
    } catch (const std::exception& error) {
        Count = static_cast<std::int32_t>(Lines.size());
        if (!medical || ownTransaction)
            ShowErrorMessage(failed, error.what(), TMsgDlgType::mtError);
        throw;
    }
}
