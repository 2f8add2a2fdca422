/*
 * Makes the one-line cloud-share check window, its single line ticked from creation.
 */
#include "comm/screens/TfmWaitMess2.h"

#include <QCheckBox>

TfmWaitMess2::TfmWaitMess2(QWidget* owner) : TfmWaitMess(owner, {QStringLiteral("クラウドシェア認証チェック")})
{
    setObjectName(QStringLiteral("fmWaitMess2"));
    Lines.front()->setChecked(true);
}
