// The accounting updates from 3.0.0 to 8.0.0 that are nothing but their row,
// their script files and the rules that choose among those files; the
// units with data fixes have files of their own.
//
// The medical-corporation chart keeps statements of its own in the files
// that general data leaves out, and the reverse.

#include "dbupdate/accounting/AccountingFileUnits.h"
#include "dbupdate/accounting/AccountingUpdateUnits.h"
#include "foundation/program/AppInfo.h"
#include "foundation/program/ProgramGlobals.h"

#include <algorithm>
#include <initializer_list>

using accupdate::FileUnitShape;
using accupdate::NumberedFiles;
using accupdate::ProductTitle;
using accupdate::TCompanyFacts;

namespace {

// Packs the arguments into a TFileUnit in field order. By default, missing files are skipped, and
// with no takes or leading rule the unit takes every file and adds no lines of its own.
TFileUnit Row(TUpdateUnitShape shape, std::string title, std::string description, std::vector<std::string> files,
              TMissingBodyFile missingFile = TMissingBodyFile::Skip,
              std::function<bool(const TCompanyFacts&, int)> takes = {},
              std::function<std::vector<std::string>(const TCompanyFacts&)> leading = {})
{
    return TFileUnit{shape,       std::move(title), std::move(description), std::move(files),
                     missingFile, std::move(takes), std::move(leading)};
}

// Leaves out the files of the general chart's list for general data and
// those of the medical chart's list for medical data.
auto ByChart(std::initializer_list<int> leftOutGeneral, std::initializer_list<int> leftOutMedical)
{
    // The lists are copied into vectors captured by value, because the initializer_list arrays end
    // with the full expression while the returned rule is called later, once per file.
    return [general = std::vector<int>(leftOutGeneral), medical = std::vector<int>(leftOutMedical)](
               const TCompanyFacts& facts, int n) {
        // The chart comes from MedicalChart(), so data type 3 with a code type other than 1 uses
        // the general list.
        const std::vector<int>& out = facts.MedicalChart() == 1 ? medical : general;
        // Not found means the file is not left out, so it is taken. An empty list takes every
        // file: ByChart({}, {2}) takes all six files for general data and files 1 and 3 to 6 for
        // medical data.
        return std::find(out.begin(), out.end(), n) == out.end();
    };
}

bool CostEdition()
{
    // True for EditionFlag 1 or 2. Units 500 and 505 test EditionFlag 0 separately, so those files
    // follow three cases.
    return EditionFlag == 1 || EditionFlag == 2;
}

}  // namespace

// With no Takes or Leading, this unit never reads the company facts. Every existing file from
// qhzup01.sql to qhzup10.sql goes into the script.
LEDRIX_FILE_UNIT(z5UserDbUpdate300, Row(FileUnitShape(3, 0, 0), "Ledrix財務１１のデータ形式に変換",
                                        "１）Ledrix財務１１のデータ形式に変換します。", NumberedFiles(10)))

LEDRIX_FILE_UNIT(z5UserDbUpdate301, Row(FileUnitShape(3, 0, 1), "仕訳更新プログラムの改修",
                                        "１）仕訳の更新プログラムを改修します。", NumberedFiles(1)))

// An individual's real-estate books keep the name of the line of their
// rental income editable.
LEDRIX_FILE_UNIT(z5UserDbUpdate303,
                 Row(
                     FileUnitShape(3, 0, 3), "科目設定プログラムの改修 他",
                     "１）医療法人用の科目設定の更新プログラムを改修します。\r２）医療法人用の残高集計プログラムを改修"
                     "します。",
                     NumberedFiles(6), TMissingBodyFile::Skip,
                     [](const TCompanyFacts& facts, int) { return facts.MedicalChart() == 1; },
                     [](const TCompanyFacts& facts) {
                         // Only data type 2 with code type 2 gets these three lines ahead of the
                         // files. Takes accepts files only for the medical chart, which needs data
                         // type 3. So such data runs these lines alone, medical-chart data runs
                         // the six files alone, and any other data gets only the frame.
                         if (facts.DataType == 2 && facts.CodeType == 2)
                             return std::vector<std::string>{"UPDATE EXTERKS SET KNAMELOCK=0",
                                                             "WHERE KGROUP='4100' AND SUBREC=3;", "COMMIT;"};
                         return std::vector<std::string>{};
                     }))

// Medical data leaves out the second file alone: the rule names that file
// and no other.
LEDRIX_FILE_UNIT(z5UserDbUpdate402,
                 Row(FileUnitShape(4, 0, 2), "消費税の仕入税額控除制度における追加要件に対応 他",
                     "１）消費税の仕入税額控除制度における追加要件に対応します。\r２）還付申告書への「消費税の還付申告"
                     "に関する明細書」に対応します。\r３）減価償却制度の平成23年12月改正に対応します。",
                     NumberedFiles(6), TMissingBodyFile::Skip, ByChart({}, {2})))

LEDRIX_FILE_UNIT(z5UserDbUpdate500,
                 Row(FileUnitShape(5, 0, 0), ProductTitle("１３のデータ形式に変換"),
                     "１）" + AppInfo.Zaimu.AppTitle + "１３のデータ形式に変換します。\r", NumberedFiles(11),
                     TMissingBodyFile::Skip, [](const TCompanyFacts& facts, int n) {
                         // File 9 is dropped for EditionFlag 0 before the chart lists are
                         // consulted.
                         if (n == 9 && EditionFlag == 0)
                             return false;
                         // Leaving out {1,3} or {2,10}: general data takes 2 and 4 to 11, and
                         // medical data takes 1, 3 to 9 and 11, each without 9 when EditionFlag is
                         // 0.
                         return ByChart({1, 3}, {2, 10})(facts, n);
                     }))

LEDRIX_FILE_UNIT(z5UserDbUpdate502, Row(FileUnitShape(5, 0, 2), "法人・個人データの日報入力に対応 他",
                                        "１）法人・個人データの日報入力に対応します。", NumberedFiles(2),
                                        TMissingBodyFile::Skip, ByChart({2}, {1})))

LEDRIX_FILE_UNIT(z5UserDbUpdate505, Row(FileUnitShape(5, 0, 5), "法人決算書の手形相殺機能に対応",
                                        "１）法人決算書の手形相殺機能に対応します。", NumberedFiles(5),
                                        TMissingBodyFile::Skip, [](const TCompanyFacts& facts, int n) {
                                            // This tests DataType alone, so data type 3 counts
                                            // here whatever its code type, unlike MedicalChart().
                                            const bool individualOrMedical = facts.DataType == 2 || facts.DataType == 3;
                                            // File 4 is for non-cost editions of data types other
                                            // than 2 and 3.
                                            if (n == 4 && (CostEdition() || individualOrMedical))
                                                return false;
                                            // File 5 needs a nonzero EditionFlag and the same data
                                            // types.
                                            if (n == 5 && (EditionFlag == 0 || individualOrMedical))
                                                return false;
                                            // For example, data type 1 with EditionFlag 0 on the
                                            // general chart takes files 1, 2 and 4: file 3 is left
                                            // out by the chart list and file 5 by the edition.
                                            return ByChart({3}, {2})(facts, n);
                                        }))

LEDRIX_FILE_UNIT(z5UserDbUpdate600,
                 Row(FileUnitShape(6, 0, 0), ProductTitle("１４のデータ形式に変換 他"),
                     "１）" + AppInfo.Zaimu.AppTitle +
                         "１４のデータ形式に変換します。\r２）過年度残高に税込・税抜額の記録が可能になります。\r３"
                         "）法人・個人データの製造原価報告書に外注費ブロックを追加します。",
                     NumberedFiles(18), TMissingBodyFile::Skip,
                     ByChart({10, 11, 12, 13, 14, 17}, {3, 4, 5, 6, 7, 8, 9, 16})))

LEDRIX_FILE_UNIT(z5UserDbUpdate610, Row(FileUnitShape(6, 1, 0), ProductTitle("１４ 消費税改正版のデータ形式に変換 他"),
                                        "１）２０１４年４月の消費税改正 に対応します。\r", NumberedFiles(5),
                                        TMissingBodyFile::Skip, ByChart({5}, {4})))

LEDRIX_FILE_UNIT(z5UserDbUpdate613,
                 Row(FileUnitShape(6, 1, 3), "仕訳変更時の並び順の調整 他",
                     "１）決算同日仕訳変更時の並び順を調整します。\r２）定形試算表の販売費及び一般管理費の集計項目名称"
                     "（縦）の入力文字数を拡張します。",
                     NumberedFiles(7), TMissingBodyFile::Skip, ByChart({2}, {3, 6})))

LEDRIX_FILE_UNIT(z5UserDbUpdate702, Row(FileUnitShape(7, 0, 2), "簡易課税制度のみなし仕入率の見直し",
                                        "１）簡易課税制度のみなし仕入率の見直しに対応します。\r", NumberedFiles(2)))

// The editions with individual costing name the update by what it changes
// for them.
LEDRIX_FILE_UNIT(z5UserDbUpdate703,
                 Row(FileUnitShape(7, 0, 3),
                     CostEdition() ? "消費税試算表の仕訳帳ジャンプ機能の仕様変更"
                                   : "医療法人データの決算書レイアウトを変更",
                     CostEdition() ? "１）消費税試算表の仕訳帳ジャンプ機能の仕様を変更しました。\r"
                                   : "１）医療法人データの決算書レイアウトを変更しました。\r",
                     NumberedFiles(3), TMissingBodyFile::Fail,
                     [](const TCompanyFacts& facts, int n) { return n != 1 || facts.MedicalChart() == 1; }))

LEDRIX_FILE_UNIT(z5UserDbUpdate800,
                 Row(FileUnitShape(8, 0, 0), ProductTitle("１６のデータ形式に変換 他"),
                     "１）" + AppInfo.Zaimu.AppTitle + "１６のデータ形式に変換する。\r２）マイナンバー制度に対応する。",
                     NumberedFiles(6), TMissingBodyFile::Fail))
