/*
 * Builds the user message from the entries whose outcome is Undecided. Each gets a paragraph with
 * its number, plus its deciding database and reason when known. A comma-separated list of the
 * numbers goes into the gfix hint.
 */
#include "foundation/data/LimboNotice.h"

std::string UndecidedLimboText(const std::vector<db::LimboTransaction>& found)
{
    std::string list;
    std::string numbers;
    for (const db::LimboTransaction& each : found) {
        if (each.outcome != db::LimboOutcome::Undecided)
            continue;
        const std::string number = std::to_string(each.transaction);
        list += "\rトランザクション番号 " + number;
        if (!each.deciding.empty())
            list += "（確定の判断に必要なデータベース: " + each.deciding + "）";
        if (!each.reason.empty())
            list += "\r理由: " + each.reason;
        numbers += (numbers.empty() ? "" : ", ") + number;
    }
    // When nothing is undecided, the result is an empty string, so callers can show no message at
    // all.
    if (list.empty())
        return {};
    return "前回の処理が中断されたため、確定されないまま残っているトランザクションがあります。"
           "このままではデータの一部が読めません。" +
           list +
           "\r\r確定の判断に必要なデータベースを開ける状態に戻してから、もう一度データを開いて下さい。"
           "戻せない場合は、管理者に gfix の -commit または -rollback（トランザクション番号 " +
           numbers + "）による解決を依頼して下さい。";
}
