/*
 * Keeps two fixed tables of cash-flow items, each in code order, and copies one of them into the
 * shared CashFlowItems vector according to the chart flag. Publish replaces the vector's contents
 * and never appends, so the vector holds exactly one table after each call.
 */
#include "foundation/companydata/CashFlowItems.h"

#include <array>

std::vector<TCashFlowItem> CashFlowItems;

namespace {

// Each field points at a string literal, and Publish copies each one into the std::string members
// of a TCashFlowItem.
struct Item {
    const char* code;
    const char* name;
    const char* section;
};

// Only the repeated names "その他の収入" and "その他の支出" carry one of these labels, which tell their three
// occurrences apart; every other item has an empty section.
constexpr const char* Ordinary = "（経常収支）";
constexpr const char* Facilities = "（設備等収支）";
constexpr const char* Financial = "（財務収支）";

// Laid out as placeholder "0", then codes 11 to 46, then 99, which gives 38 entries; the codes are
// strings, the same form as TCashFlowItem::Code.
constexpr std::array<Item, 38> MedicalItems{{
    {"0", "－", ""},
    {"11", "窓口収入", ""},
    {"12", "医業未収金回収", ""},
    {"13", "未収金", ""},
    {"14", "前受金", ""},
    {"15", "受取利息・配当金", ""},
    {"16", "その他医業外収入", ""},
    {"17", "その他の収入", Ordinary},
    {"18", "給与費", ""},
    {"19", "材料費", ""},
    {"20", "委託費", ""},
    {"21", "設備関係費", ""},
    {"22", "研究研修費", ""},
    {"23", "経費", ""},
    {"24", "買掛金支払", ""},
    {"25", "支払手形決済", ""},
    {"26", "未払金・未払費用", ""},
    {"27", "前渡金", ""},
    {"28", "支払利息割引料", ""},
    {"29", "その他医業外支出", ""},
    {"30", "その他の支出", Ordinary},
    {"31", "固定資産売却", ""},
    {"32", "その他の収入", Facilities},
    {"33", "固定資産購入", ""},
    {"34", "投資等支出", ""},
    {"35", "その他の支出", Facilities},
    {"36", "短期借入金", ""},
    {"37", "長期借入金", ""},
    {"38", "定期性預金取崩", ""},
    {"39", "貸付金等回収", ""},
    {"40", "その他の収入", Financial},
    {"41", "短期借入金返済", ""},
    {"42", "長期借入金返済", ""},
    {"43", "定期性預金預入", ""},
    {"44", "貸付金等", ""},
    {"45", "法人税等", ""},
    {"46", "その他の支出", Financial},
    {"99", "流動性現預金", ""},
}};

// Runs from 11 to 47 instead; the same name can sit under another code and section, e.g. 法人税等 is
// 35 among the facilities items here but 45 among the financial items in the medical list.
constexpr std::array<Item, 39> GeneralItems{{
    {"0", "－", ""},
    {"11", "現金売上", ""},
    {"12", "売掛金回収", ""},
    {"13", "受取手形期日落", ""},
    {"14", "未収入金", ""},
    {"15", "前受金", ""},
    {"16", "受取利息・配当金", ""},
    {"17", "その他営業外収入", ""},
    {"18", "その他の収入", Ordinary},
    {"19", "現金仕入", ""},
    {"20", "買掛金支払", ""},
    {"21", "支払手形決済", ""},
    {"22", "未払金・未払費用", ""},
    {"23", "前渡金", ""},
    {"24", "材料費", ""},
    {"25", "製造経費", ""},
    {"26", "人件費", ""},
    {"27", "販売費・一般管理費", ""},
    {"28", "支払利息割引料", ""},
    {"29", "その他営業外支出", ""},
    {"30", "その他の支出", Ordinary},
    {"31", "固定資産売却", ""},
    {"32", "その他の収入", Facilities},
    {"33", "固定資産購入", ""},
    {"34", "投資等支出", ""},
    {"35", "法人税等", ""},
    {"36", "その他の支出", Facilities},
    {"37", "手形割引", ""},
    {"38", "短期借入金", ""},
    {"39", "長期借入金", ""},
    {"40", "定期性預金取崩", ""},
    {"41", "貸付金等回収", ""},
    {"42", "その他の収入", Financial},
    {"43", "短期借入金返済", ""},
    {"44", "長期借入金返済", ""},
    {"45", "定期性預金預入", ""},
    {"46", "貸付金等", ""},
    {"47", "その他の支出", Financial},
    {"99", "流動性現預金", ""},
}};

template <std::size_t N>
void Publish(const std::array<Item, N>& items)
{
    // Clearing first means a list published for an earlier chart is fully replaced.
    CashFlowItems.clear();
    CashFlowItems.reserve(N);
    for (const Item& item : items)
        CashFlowItems.push_back({item.code, item.name, item.section});
}

}  // namespace

void SetupCashFlowItems(std::uint8_t medicalFlag)
{
    // Any flag other than 1, zero included, selects the general list.
    if (medicalFlag == 1)
        Publish(MedicalItems);
    else
        Publish(GeneralItems);
}
