/*
 * Writes the "DATA" part from the loaded balances. Each account that has a code, in the balances'
 * order, becomes one KANJYOKAMOKU numbered from 1 by its Count attribute. Its sub-accounts are
 * nested inside as HOJYOKAMOKU elements, numbered from 1 again within each account. data_ and
 * account_ carry the parent nodes between MakeDataNode and the two AddKamokuNode overloads, so a
 * row's sub-accounts must be added right after its account. A trimmed name that is empty stops the
 * writing with EDataExportError.
 */
#include "app/export/UtiwakesyoDataMake.h"

#include "app/export/DataExportError.h"
#include "app/export/XmlValueText.h"
#include "calc/engine/core/BusinessKinds.h"
#include "foundation/text/StringUtils.h"

#include <string>

namespace {

// The names, made once: the writer is called for every account and
// sub-account, and most of these are too long to be built without the heap.
const std::string KanjyoKamoku = "KANJYOKAMOKU";
const std::string KanjyoKamokuCode = "KANJYOKAMOKU_CODE";
const std::string KanjyoKamokuName = "KANJYOKAMOKU_NAME";
const std::string KanjyoKamokuZandaka = "KANJYOKAMOKU_ZANDAKA";
const std::string HojyoKamoku = "HOJYOKAMOKU";
const std::string HojyoKamokuCode = "HOJYOKAMOKU_CODE";
const std::string HojyoKamokuName = "HOJYOKAMOKU_NAME";
const std::string HojyoKamokuZandaka = "HOJYOKAMOKU_ZANDAKA";
const std::string CountAttribute = "Count";
const std::string None;

constexpr std::int32_t MedicalCorporation = 3;

// Sides 2 and 4 are negated. A closing of 1000 is written as -1000 on side 2 and as 1000 on side
// 1.
Currency SignedBalance(std::int32_t taishaku, Currency closing)
{
    return taishaku == 2 || taishaku == 4 ? -closing : closing;
}

}  // namespace

TUtiwakesyoDataMake::TUtiwakesyoDataMake(const TExportCompany& company, const TExportConditions& conditions)
{
    StartCell = conditions.StartCell;
    EndCell = conditions.EndCell;
    LastCell = conditions.LastCell;
    TaxMode = conditions.TaxMode;
    // Data type 3 selects the whole-corporation business kind; every other type uses all kinds.
    BusinessKind = company.DataType == MedicalCorporation ? businesskind::WholeCorporation : businesskind::AllKinds;
}

void TUtiwakesyoDataMake::MakeDataNode(TXmlSaveDoc& doc)
{
    data_ = doc.AddNode(nullptr, "DATA");
    accountCount_ = 0;
    for (const TQSORT& entry : Balances.Order()) {
        const TBALANCE& row = Balances.Row(entry.Value);
        // A row without an account code writes nothing and takes no Count number.
        if (row.KMK.KCODE.empty())
            continue;
        account_ = AddKamokuNode(doc, row);
        if (row.HOJCNT == 0)
            continue;
        // The sub-account numbering starts over for each account.
        subCount_ = 0;
        for (const THOJOUTIWAKE& sub : row.Hojo)
            AddKamokuNode(doc, row, sub);
    }
}

TXmlNode TUtiwakesyoDataMake::AddKamokuNode(TXmlSaveDoc& doc, const TBALANCE& row)
{
    const std::string name = TrimZen(row.KMK.KNAME);
    const std::string& code = row.KMK.USERCODE;
    const Currency balance = SignedBalance(row.KMK.TAISHAKU, row.RangeClosing);
    // Checked before the counter, so a failing account takes no number. Accounts written before it
    // stay in the document, but the document is then never saved.
    if (name.empty())
        throw EDataExportError("空の科目名が設定されています。", "科目ｺｰﾄﾞ:" + code, ExportErrorAccountName);

    ++accountCount_;
    TXmlNode node = doc.AddNode(data_, KanjyoKamoku, CountAttribute, std::to_string(accountCount_));
    doc.AddTextNode(node, KanjyoKamokuCode, None, None, code);
    doc.AddTextNode(node, KanjyoKamokuName, None, None, name);
    doc.AddTextNode(node, KanjyoKamokuZandaka, None, None, ZandakaText(balance));
    return node;
}

void TUtiwakesyoDataMake::AddKamokuNode(TXmlSaveDoc& doc, const TBALANCE& row, const THOJOUTIWAKE& sub)
{
    const std::string name = TrimZen(sub.HNAME);
    // A sub-account's sign follows its account's side, not anything of its own.
    const Currency balance = SignedBalance(row.KMK.TAISHAKU, sub.RangeClosing);
    if (name.empty())
        throw EDataExportError("空の補助名が設定されています。", "科目ｺｰﾄﾞ:" + row.KMK.USERCODE + "-" + sub.HCODE,
                               ExportErrorSubAccountName);

    ++subCount_;
    TXmlNode node = doc.AddNode(account_, HojyoKamoku, CountAttribute, std::to_string(subCount_));
    doc.AddTextNode(node, HojyoKamokuCode, None, None, sub.HCODE);
    doc.AddTextNode(node, HojyoKamokuName, None, None, name);
    doc.AddTextNode(node, HojyoKamokuZandaka, None, None, ZandakaText(balance));
}
