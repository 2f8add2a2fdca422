#pragma once
// The cloud-share check progress window: the frame of the send progress
// window with its one line, "クラウドシェア認証チェック".

#include "comm/screens/TfmWaitMess.h"

class TfmWaitMess2 : public TfmWaitMess {
    Q_OBJECT
public:
    explicit TfmWaitMess2(QWidget* owner = nullptr);
};
