#include "foundation/data/InUseLeftNotice.h"

#include "foundation/errors/WriteFailureCause.h"

std::string InUseLeftText(const IniFileError& error)
{
    std::string text = "データの状態を「使用中」から戻せませんでした。\r";
    if (!error.File().empty())
        text += "「" + error.File() + "」に書き込めません。\r" + FileWriteReasonText(error.Reason()) + "\r";
    else
        text += "データの情報ファイルを書き込めません。\r";
    // The data selection takes back a state that this operator left on this
    // computer; anyone else meets it as "in use" and needs the details.
    return text +
           "書き込めるようにしてから、このコンピュータで同じオペレータがデータを選択すると、状態は戻ります。\r"
           "他のオペレータが選択するときは、データ選択画面の[情報]ボタンで「データの状態を回復する」を"
           "行って下さい。";
}
