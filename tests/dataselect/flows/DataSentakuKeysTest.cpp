// The selection screen's function keys and share buttons for the current
// row, the kind of work and the connection mode.

#include "dataselect/flows/DataSentakuKeys.h"

#include "dataselect/flows/DataCopySource.h"

#include "dataselect/DataListRecords.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

namespace {

// Each kind becomes a record in RowOf; None and Blank build the same record with an empty name and
// differ only in the test, which passes no row at all for None.
enum class RowKind { None, Named, Blank, SharedNotTaken, SharedTaken, Damaged, MergedChild };

// Sets VER_MAJOR to 15 for every kind, then only the fields that mark the kind: a name for all but
// None and Blank, NETDRIVE for both shared kinds with KYOYULOCK added once taken, DATA_STATUS for
// damaged data and GASSAN for a merged child.
TDataListRec RowOf(RowKind kind)
{
    TDataListRec rec;
    rec.VER_MAJOR = 15;
    switch (kind) {
    case RowKind::None:
    case RowKind::Blank:
        break;
    case RowKind::Named:
        rec.ENTTEXT = "青葉商事";
        break;
    case RowKind::SharedNotTaken:
        rec.ENTTEXT = "共有データ";
        rec.NETDRIVE = 1;
        break;
    case RowKind::SharedTaken:
        rec.ENTTEXT = "共有データ";
        rec.NETDRIVE = 1;
        rec.KYOYULOCK = 1;
        break;
    case RowKind::Damaged:
        rec.ENTTEXT = "壊れたデータ";
        rec.DATA_STATUS = 1;
        break;
    case RowKind::MergedChild:
        rec.ENTTEXT = "支店";
        rec.GASSAN = 10;
        break;
    }
    return rec;
}

// kind and mode are plain numbers the test casts to TSyoriType and db::ConnectionMode; captions
// holds the expected F1 to F8 and F12 captions joined by single spaces, with an unused key shown
// as its bare label, such as "F3:".
struct KeyCase {
    const char* name;
    int kind;
    int mode;
    RowKind row;
    int autoShare;
    bool usable;
    const char* captions;  // F1 ... F8, F12 (Esc always has its function)
    // The cases give plain bools here, which become engaged optionals, so a result that leaves
    // ShareTake or ShareStore unset fails every case.
    std::optional<bool> shareTake;
    std::optional<bool> shareStore;
    bool searchOff;
};

// Prints just the name, so gtest reports a failing case by its name.
std::ostream& operator<<(std::ostream& out, const KeyCase& c)
{
    return out << c.name;
}

class DataSentakuKeysTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(DataSentakuKeysTest, KeysFollowTheRowTheKindAndTheMode)
{
    const KeyCase& c = GetParam();
    const TDataListRec row = RowOf(c.row);
    // The parent is given only for a merged-child row, with GASSAN 2 against the child's 10.
    TDataListRec parent;
    parent.GASSAN = 2;
    TDataSentakuKeyInput input;
    input.SyoriType = static_cast<TSyoriType>(c.kind);
    input.ConnectionMode = static_cast<db::ConnectionMode>(c.mode);
    input.Row = c.row == RowKind::None ? nullptr : &row;
    input.Parent = c.row == RowKind::MergedChild ? &parent : nullptr;
    input.AutoShareData = c.autoShare;
    input.Usable = c.usable;

    const TDataSentakuKeyState keys = DataSentakuKeys(input);
    // Captions[0] must be the Esc caption in every case, so the joined string the cases spell out
    // starts at index 1.
    EXPECT_EQ("ESC:ｷｬﾝｾﾙ", keys.Captions[0]);
    std::string captions;
    for (std::size_t k = 1; k < keys.Captions.size(); ++k)
        captions += (k > 1 ? " " : "") + keys.Captions[k];
    EXPECT_EQ(c.captions, captions);
    // KeyState is expected to be 1 only with a row and a usable input, so NoRow and
    // PlaceBeingChosen, whose Usable is false, expect 0.
    EXPECT_EQ(c.row != RowKind::None && c.usable ? 1 : 0, keys.KeyState);
    EXPECT_EQ(c.shareTake, keys.ShareTake);
    EXPECT_EQ(c.shareStore, keys.ShareStore);
    EXPECT_EQ(c.searchOff, keys.SearchOff);
}

// Across the cases, ShareTake is true only for Blank and SharedNotTaken rows, ShareStore only for
// SharedTaken and SearchOff only for kind 3; kinds 3, 4 and 5 leave every key but F12 blank. Each
// test is named after its case, so case names must stay unique and valid gtest names.
INSTANTIATE_TEST_SUITE_P(
    Rows, DataSentakuKeysTest,
    ::testing::Values(
        KeyCase{"NoRow", 0, 0, RowKind::None, 0, true, "F1:ヘルプ F2: F3: F4: F5: F6: F7: F8:印刷 F12:選択", false,
                false, false},
        KeyCase{"NamedLocalRow", 0, 0, RowKind::Named, 0, true,
                "F1:ヘルプ F2:コピー F3: F4: F5:ﾃﾞｰﾀ削除 F6:保存 F7:復元 F8:印刷 F12:選択", false, false, false},
        KeyCase{"BlankLocalRow", 0, 0, RowKind::Blank, 0, true,
                "F1:ヘルプ F2: F3:新規作成 F4: F5: F6: F7:復元 F8:印刷 F12:選択", true, false, false},
        KeyCase{"ChildOfMergedBranches", 0, 0, RowKind::MergedChild, 0, true,
                "F1:ヘルプ F2:コピー F3: F4: F5: F6:保存 F7:復元 F8:印刷 F12:選択", false, false, false},
        KeyCase{"SharedNotTakenWithoutAutomaticSharing", 0, 0, RowKind::SharedNotTaken, 0, true,
                "F1:ヘルプ F2: F3: F4:割当解除 F5: F6:保存 F7: F8:印刷 F12:", true, false, false},
        KeyCase{"SharedNotTakenWithAutomaticSharing", 0, 0, RowKind::SharedNotTaken, 1, true,
                "F1:ヘルプ F2: F3: F4:割当解除 F5: F6:保存 F7: F8:印刷 F12:選択", true, false, false},
        KeyCase{"SharedTaken", 0, 0, RowKind::SharedTaken, 0, true,
                "F1:ヘルプ F2:コピー F3: F4: F5: F6:保存 F7:復元 F8:印刷 F12:選択", false, true, false},
        KeyCase{"DamagedData", 0, 0, RowKind::Damaged, 0, true,
                "F1:ヘルプ F2: F3: F4: F5:ﾃﾞｰﾀ削除 F6: F7:復元 F8:印刷 F12:", false, false, false},
        KeyCase{"NamedServerRow", 0, 1, RowKind::Named, 0, true,
                "F1:ヘルプ F2:コピー F3:持ち出し F4:領域追加 F5:ﾃﾞｰﾀ削除 F6:保存 F7:復元 F8:印刷 F12:選択", false,
                false, false},
        KeyCase{"BlankServerBasedRow", 0, 2, RowKind::Blank, 0, true,
                "F1:ヘルプ F2: F3:新規作成 F4:領域追加 F5: F6: F7:復元 F8:印刷 F12:選択", true, false, false},
        KeyCase{"PlaceBeingChosen", 0, 1, RowKind::Named, 0, false, "F1:ヘルプ F2: F3: F4: F5: F6: F7: F8: F12:", false,
                false, false},
        KeyCase{"ChoosingOnly", 3, 0, RowKind::Named, 0, true, "F1: F2: F3: F4: F5: F6: F7: F8: F12:選択", false, false,
                true},
        KeyCase{"EmptyPlaceOfKindFour", 4, 0, RowKind::Blank, 0, true, "F1: F2: F3: F4: F5: F6: F7: F8: F12:選択", true,
                false, false},
        KeyCase{"CarryingData", 5, 0, RowKind::Named, 0, true, "F1: F2: F3: F4: F5: F6: F7: F8: F12:選択", false, false,
                false}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

// Copy mode: F2 pastes onto any row that can take data, a blank or a
// damaged one included, and the share buttons wait.
struct CopyModeCase {
    // No kind, share setting or usability is given, so the test leaves those inputs as
    // TDataSentakuKeyInput builds them.
    const char* name;
    int mode;
    RowKind row;
    const char* captions;  // F1 ... F8, F12
};

std::ostream& operator<<(std::ostream& out, const CopyModeCase& c)
{
    return out << c.name;
}

class DataSentakuCopyModeKeysTest : public ::testing::TestWithParam<CopyModeCase> {};

TEST_P(DataSentakuCopyModeKeysTest, F2PastesOntoRowsThatCanTakeData)
{
    const CopyModeCase& c = GetParam();
    const TDataListRec row = RowOf(c.row);
    TDataSentakuKeyInput input;
    input.ConnectionMode = static_cast<db::ConnectionMode>(c.mode);
    input.Row = &row;
    input.CopyMode = true;
    const TDataSentakuKeyState keys = DataSentakuKeys(input);
    std::string captions;
    for (std::size_t k = 1; k < keys.Captions.size(); ++k)
        captions += (k > 1 ? " " : "") + keys.Captions[k];
    EXPECT_EQ(c.captions, captions);
    // Copy mode expects KeyState 2 and both share buttons set to false on every row, including
    // SharedNotTaken, whose F2 stays blank.
    EXPECT_EQ(2, keys.KeyState);
    EXPECT_EQ(std::optional<bool>(false), keys.ShareTake);
    EXPECT_EQ(std::optional<bool>(false), keys.ShareStore);
}

// Each caption list matches the same row's list in the first suite except at F2, which reads 貼り付け
// on every row but SharedNotTaken.
INSTANTIATE_TEST_SUITE_P(
    Rows, DataSentakuCopyModeKeysTest,
    ::testing::Values(CopyModeCase{"NamedLocalRow", 0, RowKind::Named,
                                   "F1:ヘルプ F2:貼り付け F3: F4: F5:ﾃﾞｰﾀ削除 F6:保存 F7:復元 F8:印刷 F12:選択"},
                      CopyModeCase{"BlankLocalRow", 0, RowKind::Blank,
                                   "F1:ヘルプ F2:貼り付け F3:新規作成 F4: F5: F6: F7:復元 F8:印刷 F12:選択"},
                      CopyModeCase{"DamagedData", 0, RowKind::Damaged,
                                   "F1:ヘルプ F2:貼り付け F3: F4: F5:ﾃﾞｰﾀ削除 F6: F7:復元 F8:印刷 F12:"},
                      CopyModeCase{"SharedNotTaken", 0, RowKind::SharedNotTaken,
                                   "F1:ヘルプ F2: F3: F4:割当解除 F5: F6:保存 F7: F8:印刷 F12:"},
                      CopyModeCase{"BlankServerRow", 1, RowKind::Blank,
                                   "F1:ヘルプ F2:貼り付け F3:新規作成 F4:領域追加 F5: F6: F7:復元 F8:印刷 F12:選択"}),
    [](const ::testing::TestParamInfo<CopyModeCase>& info) { return std::string(info.param.name); });

TEST(DataCopyNameTest, TheCopysNameStaysWithinTheFortyBytesOfAName)
{
    struct Case {
        std::string name;
        std::string copy;
    };
    // "～コピー" is eight bytes; a double-byte character torn at the end
    // becomes a blank, which the trim takes away.
    const Case cases[] = {
        {"青葉商事", "青葉商事～コピー"},
        {std::string(32, 'A'), std::string(32, 'A') + "～コピー"},
        {std::string(38, 'A'), std::string(38, 'A') + "～"},
        {std::string(37, 'A'), std::string(37, 'A') + "～"},
    };
    // With "～コピー" at eight bytes, 32 A's plus eight make exactly 40. 38 A's leave room for "～"
    // alone. 37 A's plus "～" take 39 bytes, so byte 40 is half of "コ" and is trimmed away, which
    // leaves the same "～" suffix.
    for (const Case& c : cases)
        EXPECT_EQ(c.copy, CopyNameOf(c.name)) << c.name;
}

}  // namespace
