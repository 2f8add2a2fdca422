#pragma once
// The values of a send completion the relay tests share.

#include "comm/relay/RelayCommandCatalogue.h"

inline comm::TSendCompletion SampleCompletion()
{
    comm::TSendCompletion v;
    v.Folder = 10;
    v.Name = "会社+テスト";
    v.Nendo = 2024;
    v.Kishu = EncodeDate(2024, 4, 1);
    v.Kimatu = EncodeDate(2025, 3, 31);
    v.Password = "pw12AB";
    v.OperatorParam = "op%2b";
    v.PcNameParam = "pc%3d";
    return v;
}
