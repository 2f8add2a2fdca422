// The accounting-data updates 8.0.2 to 15.0.0: their rows, their files and
// which chart leaves which out, their MEMO forms, and what they add of
// their own (AccountingLaterUnits.h).

#include "dbupdate/accounting/AccountingLaterUnitList.h"
#include "dbupdate/accounting/AnalysisSeeding.h"
#include "dbupdate/accounting/DataJobControl.h"
#include "dbupdate/accounting/JournalPostingMend.h"
#include "dbupdate/accounting/SettlementPrintTransfer.h"
#include "dbupdate/accounting/V1304Repair.h"
#include "foundation/program/ProgramGlobals.h"

namespace accupdate {

// The data fix of 9.0.3, reached through its DataFixes list. RunDataFixes calls it only after
// 9.0.3's script answered UpdateResultOk, with the data module already connected and the company
// transaction open. 9.0.3 sets no FixesWanted, so the edition never keeps it from running.
void NormalizeBudgetAmounts(const TDataFixContext& context)
{
    // One statement is passed through ExecuteCompanyStatements with the fix context. If it raises
    // a db::FbError, RunDataFixes logs it under the unit's name and answers
    // UpdateResultConversionError, and the transaction is still committed.
    ExecuteCompanyStatements(
        context, {"UPDATE KAMOKU_MS SET BYOSAN=F_ROUND(BYOSAN),BYOSAN2=F_ROUND(BYOSAN2),BYOSAN3=F_ROUND(BYOSAN3)"});
}

// The data fix of 9.0.5. The edition gate lives in EditionWantsJournalReset, which 9.0.5 passes as
// FixesWanted, not in this function. Calling it directly therefore clears DNUM on every SIWAKE row
// whatever the edition.
void ResetJournalDNum(const TDataFixContext& context)
{
    ExecuteCompanyStatements(context, {"UPDATE SIWAKE SET DNUM=0"});
}

}  // namespace accupdate

namespace {

using namespace accupdate;

// The FixesWanted of 9.0.5. RunLaterUnit asks it only after the script answered UpdateResultOk.
// When it returns false, 9.0.5 answers the script's result and SIWAKE keeps its DNUM values.
// Example: EditionFlag 0 gives false, so there is no reset; EditionFlag 2 gives true, so
// ResetJournalDNum runs.
bool EditionWantsJournalReset()
{
    // This is the same test as EditionMenuLines below and EditionTexts in
    // AccountingLaterUnits.cpp. Changing which editions count means changing all three.
    return EditionFlag == 1 || EditionFlag == 2;
}

// The editions' favourite menus lose the Qel (USB) backup entry.
std::int32_t EditionMenuLines(TUpdateScript& script, const TCompanyFacts&)
{
    // The own lines of 12.0.0, written after the body files its chart takes. For EditionFlag 1 or
    // 2 the script gets five strings: an empty one, an SQL comment, the DELETE of OPMENU rows
    // whose CLASS is 'QvQelHozn', and a COMMIT. Every other edition gets nothing extra.
    if (EditionFlag == 1 || EditionFlag == 2)
        script.Add({"", "/* お気に入りメニューからQel(USB)保存／復元レコードを削除 */", "DELETE FROM OPMENU",
                    "WHERE (CLASS='QvQelHozn');", "COMMIT;"});
    // Both branches must answer UpdateResultOk. RunLaterUnit treats any other value as the unit's
    // result and returns it without running the script. The edition check therefore decides only
    // what is added, never whether 12.0.0 runs.
    return UpdateResultOk;
}

// The own lines of 14.0.0. ApplyV1304Repair gets the data's MedicalChart and writes into the same
// script after the files. Its answer becomes ownResult as it stands, so anything but
// UpdateResultOk ends 14.0.0 with that value before the script runs.
std::int32_t V1304RepairLines(TUpdateScript& script, const TCompanyFacts& kind)
{
    return ApplyV1304Repair(script, kind.MedicalChart());
}

// The journal's posting triggers in their last form, whatever form the data
// had: a line without a tax class posts its tax as class 0, a live line
// without its full key is refused, and a live row deleted outright takes
// its amounts out of the totals. The tax of class 0 is summed again from
// the journal, so that the lines posted before without a class count too.
// Before them, the trial balances and carry-forwards take the opening of
// the tax mode, which the cash-book merge writes.
std::int32_t JournalPostingLines(TUpdateScript& script, const TCompanyFacts& kind)
{
    // The flag is true only for MedicalChart 1; the general chart and any other value pass false.
    // These lines follow the one body file that 15.0.0's chart keeps: qhzup01.sql for the general
    // chart, since qhzup02.sql is left out, and qhzup02.sql for the medical chart.
    AddOpeningBalanceLines(script, kind.MedicalChart() == 1);
    // This file comes in through AddSql and is not in the unit's Files, so the file check at the
    // start of RunLaterUnit does not cover it.
    script.AddSql("journal-posting.sql");
    // The result never stops 15.0.0 here, so the unit ends by the script run alone. It has no data
    // fixes, so the data-fix stage never opens for it.
    return UpdateResultOk;
}

}  // namespace

// Every TLaterUnit below gives, in order: Major, Minor1, Minor2, the MEMO form, title,
// description, the body files in script order, the files left out for the general chart, the files
// left out for the medical chart, OwnLines, DataFixes, FixesWanted and AppTitleLead. Worked
// example for 8.0.2: the general chart runs qhzup07, 01, 02, 05, 06, and the medical chart runs
// qhzup07, 03, 04, 05, 06. All seven files must exist for either chart. After an UpdateResultOk
// run, SeedCorporateAnalysisData and then ConvertDataJobControl run in one transaction; if the
// first raises, the second is skipped.
LEDRIX_LATER_UNIT(z5UserDbUpdate802, TLaterUnit{8,
                                                0,
                                                2,
                                                TMemoForm::Short,
                                                "予算管理機能強化",
                                                "１）法人データの予算管理を強化します。",
                                                {"qhzup07.sql", "qhzup01.sql", "qhzup02.sql", "qhzup03.sql",
                                                 "qhzup04.sql", "qhzup05.sql", "qhzup06.sql"},
                                                {"qhzup03.sql", "qhzup04.sql"},
                                                {"qhzup01.sql", "qhzup02.sql"},
                                                {},
                                                {&SeedCorporateAnalysisData, &ConvertDataJobControl},
                                                {},
                                                false})

LEDRIX_LATER_UNIT(
    z5UserDbUpdate803,
    TLaterUnit{
        8,
        0,
        3,
        TMemoForm::Short,
        "個人データの予算管理機能強化 他",
        "１）個人データの予算管理を強化します。\r２）決算書の個別注記表項目を「法人税のVarimon」へ連動可能にします。",
        {"qhzup01.sql"},
        {},
        {"qhzup01.sql"},
        {},
        {&SeedIndividualAnalysisData},
        {},
        false})

LEDRIX_LATER_UNIT(z5UserDbUpdate900,
                  TLaterUnit{9,
                             0,
                             0,
                             TMemoForm::Short,
                             "１７のデータ形式に変換",
                             "１７のデータ形式に変換する。",
                             {"qhzup01.sql", "qhzup02.sql", "qhzup03.sql", "qhzup04.sql", "qhzup05.sql"},
                             {"qhzup05.sql"},
                             {"qhzup04.sql"},
                             {},
                             {},
                             {},
                             true})

LEDRIX_LATER_UNIT(z5UserDbUpdate901, TLaterUnit{9,
                                                0,
                                                1,
                                                TMemoForm::Short,
                                                "補助の削除処理障害に対応",
                                                "１）補助の削除処理が適正におこなえるように対応します。",
                                                {"qhzup01.sql"},
                                                {},
                                                {},
                                                {},
                                                {},
                                                {},
                                                false})

LEDRIX_LATER_UNIT(
    z5UserDbUpdate902,
    TLaterUnit{
        9,
        0,
        2,
        TMemoForm::Short,
        "仕訳帳の法人全体参照時の機能強化 他",
        "１）仕訳帳の法人全体参照時に仕訳登録や他支店への訂正が可能となります。\r２）総勘定元帳の法人全体参照時に仕訳登録や他支店への訂正が可能となります。\r３）仕訳モニターで法人全体の参照が可能となります。",
        {"qhzup01.sql", "qhzup02.sql", "qhzup03.sql", "qhzup04.sql", "qhzup05.sql"},
        {"qhzup03.sql", "qhzup04.sql"},
        {},
        {},
        {&SeedMedicalAnalysisData},
        {},
        false})

LEDRIX_LATER_UNIT(z5UserDbUpdate903, TLaterUnit{9,
                                                0,
                                                3,
                                                TMemoForm::Short,
                                                "法人全体試算表の科目内訳の取得方法を変更 他",
                                                "１）法人全体試算表の科目内訳の取得方法を変更しました。",
                                                {"qhzup01.sql", "qhzup02.sql"},
                                                {"qhzup02.sql"},
                                                {"qhzup01.sql"},
                                                {},
                                                {&NormalizeBudgetAmounts},
                                                {},
                                                false})

LEDRIX_LATER_UNIT(
    z5UserDbUpdate904,
    TLaterUnit{
        9,
        0,
        4,
        TMemoForm::Short,
        "中期予算作成時の実績額の調整機能 他",
        "１）中期予算作成時に実績額の調整が可能となります。\r２）汎用仕訳データのインポートが可能となります。\r３）フリーウェイ仕訳データのインポートが可能となります。\r４）ページ辞書からの仕訳追加時にグループ化し登録します。",
        {"qhzup01.sql", "qhzup02.sql", "qhzup03.sql", "qhzup04.sql", "qhzup05.sql", "qhzup06.sql", "qhzup07.sql"},
        {"qhzup05.sql", "qhzup07.sql"},
        {"qhzup01.sql", "qhzup04.sql", "qhzup06.sql"},
        {},
        {&CopySettlementPrintSettings},
        {},
        false})

LEDRIX_LATER_UNIT(z5UserDbUpdate905, TLaterUnit{9,
                                                0,
                                                5,
                                                TMemoForm::Short,
                                                "中期予算作成の一括調整機能の不具合修正",
                                                "１）中期予算作成の実績調整の一括調整機能の不具合を修正しました。",
                                                {"qhzup01.sql", "qhzup02.sql"},
                                                {"qhzup02.sql"},
                                                {"qhzup01.sql"},
                                                {},
                                                {&ResetJournalDNum},
                                                &EditionWantsJournalReset,
                                                false})

LEDRIX_LATER_UNIT(
    z5UserDbUpdate1000,
    TLaterUnit{
        10,
        0,
        0,
        TMemoForm::Short,
        "試算表、分析表の印刷で出力科目の設定機能を追加 他",
        "１）試算表、分析表の印刷で出力する科目が設定可能となりました。\r２）法人決算書の製造原価報告書に当期製造費用行を追加しました。\r３）繰越残高調整で前期データの内訳書を移行する機能を追加しました。\r４）総勘定元帳の印刷時に総計行の出力の有無が選択可能となりました。",
        {"qhzup01.sql", "qhzup02.sql", "qhzup03.sql", "qhzup04.sql"},
        {},
        {"qhzup04.sql"},
        {},
        {},
        {},
        false})

LEDRIX_LATER_UNIT(
    z5UserDbUpdate1001,
    TLaterUnit{
        10,
        0,
        1,
        TMemoForm::Unlimited,
        "「取引明細ファイルのインポート」の追加 他",
        "１）取引明細ファイルのインポートを日常処理に追加しました。\r２）返済予定表を拡張機能に追加しました。\r３）法人事業概況書の新様式に対応しました。（平成30年4月1日以後終了事業分）\r４）資金繰実績表の機能を強化しました。（内訳の表示、印刷 他）\r５）他社仕訳データのインポートで「ソリマチ会計王」に対応しました。\r６）他社仕訳データのインポートで「エプソン財務応援」に対応しました。",
        {"qhzup01.sql", "qhzup02.sql", "qhzup03.sql", "qhzup04.sql"},
        {"qhzup04.sql"},
        {"qhzup03.sql"},
        {},
        {},
        {},
        false})

LEDRIX_LATER_UNIT(
    z5UserDbUpdate1003,
    TLaterUnit{
        10,
        0,
        3,
        TMemoForm::Unlimited,
        "「医療法人用決算届の新様式」に対応 他",
        "１）医療法人用決算届の新様式に対応しました。\r２）取引明細ファイルのインポートのマッピング項目を強化しました。\r",
        {"qhzup01.sql", "qhzup02.sql", "qhzup03.sql"},
        {"qhzup02.sql", "qhzup03.sql"},
        {},
        {},
        {},
        {},
        false})

LEDRIX_LATER_UNIT(
    z5UserDbUpdate1004,
    TLaterUnit{
        10,
        0,
        4,
        TMemoForm::Unlimited,
        "仕訳の承認機能の追加 他",
        "１）日常処理に仕訳の承認機能を追加しました。\r２）取引明細ファイルのインポートのマッピング項目を強化しました。\r",
        {"qhzup01.sql", "qhzup02.sql", "qhzup03.sql"},
        {},
        {},
        {},
        {},
        {},
        false})

LEDRIX_LATER_UNIT(z5UserDbUpdate1005, TLaterUnit{10,
                                                 0,
                                                 5,
                                                 TMemoForm::Padded,
                                                 "過去仕訳の検索時の不具合修正",
                                                 "１）過去仕訳の検索時の不具合を修正しました。\r",
                                                 {"qhzup01.sql"},
                                                 {},
                                                 {},
                                                 {},
                                                 {},
                                                 {},
                                                 false})

LEDRIX_LATER_UNIT(
    z5UserDbUpdate1100,
    TLaterUnit{
        11,
        0,
        0,
        TMemoForm::Long,
        "取引明細ファイルのインポートの強化 他",
        "１）取引明細ファイルのインポートで設定条件に応じた仕訳が作成可能となりました。\r２）取引明細ファイルのインポートで割り当てのない取引でも設定に応じて仕訳が作成可能となりました。\r３）取引明細ファイルのインポートで全銀協規定フォーマット（改行なし）に対応しました。\r４）総合比較損益計算書で棚卸の洗替設定が可能となりました。",
        {"qhzup01.sql", "qhzup02.sql", "qhzup03.sql", "qhzup04.sql", "qhzup05.sql", "qhzup06.sql", "qhzup07.sql",
         "qhzup08.sql"},
        {"qhzup07.sql"},
        {"qhzup06.sql", "qhzup08.sql"},
        {},
        {},
        {},
        false})

LEDRIX_LATER_UNIT(
    z5UserDbUpdate1101,
    TLaterUnit{
        11,
        0,
        1,
        TMemoForm::Long,
        "「Budvant」データ送信の追加 他",
        "１）「Budvant」へ過去データ、仕訳データが送信できるようになりました。\r２）クラウドシェア機能を追加しました。\r３）科目内訳書の新様式（平成31年4月以降終了事業年度）に対応しました。\r４）月次監査報告書の仕訳重複の確認で対象項目が選択できるようになりました。\r５）仕訳帳、元帳で選択行の合計金額が確認できるようになりました。。",
        {"qhzup01.sql", "qhzup02.sql", "qhzup03.sql"},
        {"qhzup03.sql"},
        {},
        {},
        {},
        {},
        false})

LEDRIX_LATER_UNIT(z5UserDbUpdate1110, TLaterUnit{11,
                                                 1,
                                                 0,
                                                 TMemoForm::Long,
                                                 "１９ 消費税改正版のデータ形式に変換",
                                                 "１）２０１９年１０月の消費税改正 に対応しました。",
                                                 {"qhzup01.sql", "qhzup02.sql", "qhzup03.sql", "qhzup04.sql"},
                                                 {"qhzup02.sql"},
                                                 {"qhzup01.sql"},
                                                 {},
                                                 {},
                                                 {},
                                                 false})

LEDRIX_LATER_UNIT(
    z5UserDbUpdate1200,
    TLaterUnit{
        12,
        0,
        0,
        TMemoForm::Long,
        "販売管理ファイルの取り込み対応 他",
        "１）取引明細ファイルのインポートで販売管理ファイルの取り込みが可能となりました。\r２）青色申告決算書（一般用）の税制改正に対応しました。",
        {"qhzup01.sql", "qhzup02.sql", "qhzup03.sql"},
        {},
        {"qhzup03.sql"},
        &EditionMenuLines,
        {},
        {},
        false})

LEDRIX_LATER_UNIT(
    z5UserDbUpdate1300,
    TLaterUnit{
        13,
        0,
        0,
        TMemoForm::Long,
        "青色申告決算書の改正 他",
        "１）青色申告決算書の青色申告特別控除額の改正に対応しました。\r２）取引明細ファイルのインポートの現金出納帳の取り込み設定を改善しました。\r３）他社仕訳データのインポートでＯＢＣ勘定奉行の取り込みに対応しました。\r４）消費税申告書内で金額割合を求める計算式を見直しました。\r（他、詳しくはＨＰで確認ください）",
        {"qhzup01.sql", "qhzup02.sql", "qhzup03.sql", "qhzup04.sql"},
        {"qhzup04.sql"},
        {"qhzup03.sql"},
        {},
        {},
        {},
        false})

LEDRIX_LATER_UNIT(
    z5UserDbUpdate1303,
    TLaterUnit{
        13,
        0,
        3,
        TMemoForm::Long,
        "「振替入力」画面を作成 他",
        "１）振替伝票形式の入力画面を新たに作成しました。\r２）一括入力画面の金額入力時に税額を即時に計算する様に変更しました。\r３）仕訳帳、元帳の印刷で行見出しの年情報の出力形式を変更しました。\r（他、詳しくはＨＰで確認ください）",
        {"qhzup01.sql", "qhzup02.sql"},
        {},
        {},
        {},
        {},
        {},
        false})

LEDRIX_LATER_UNIT(
    z5UserDbUpdate1400,
    TLaterUnit{
        14,
        0,
        0,
        TMemoForm::Long,
        "摘要下段の文字制限を全角２０文字へ拡張 他",
        "１）摘要下段の文字制限を全角２０文字へ拡張しました。\r２）一括入力辞書の登録可能な分類数を100分類へ拡張しました。\r３）日報入力の登録可能な摘要数を100摘要へ拡張しました。\r４）部門データに限り、日報入力で摘要の表示非表示が設定可能となりました。\r（他、詳しくはＨＰで確認ください）",
        {"qhzup01.sql", "qhzup02.sql"},
        {},
        {},
        &V1304RepairLines,
        {},
        {},
        false})

LEDRIX_LATER_UNIT(
    z5UserDbUpdate1500,
    TLaterUnit{
        15,
        0,
        0,
        TMemoForm::Long,
        "【個人事業者用】消費税申告書の様式変更 他",
        "１）【個人事業者用】消費税申告書の第一表、第二表の様式変更に対応しました。\r２）法人全体かつ部門選択時の残高集計で使用科目列の作成方法を見直しました。\r（他、詳しくはＨＰで確認ください）",
        {"qhzup01.sql", "qhzup02.sql"},
        {"qhzup02.sql"},
        {"qhzup01.sql"},
        &JournalPostingLines,
        {},
        {},
        false})
