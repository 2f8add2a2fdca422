#pragma once
// The operators of a group logged on to the system database at this moment
// (LOGONUSERLIST joined with OPERATOR), normally without the asking
// operator, so that work which needs everybody else out can refuse to start.
// One computer's logon is one row: the same operator on two computers gives
// two rows.
//
// Runs on the data module's system database in its ordinary transaction,
// started and committed here when none is active. A failure is reported
// ("TLoginUserListOnDef.Execute", "ログインユーザーリストの取得に失敗しました。")
// when this call started the transaction, and passed on in every case.

#include <cstdint>
#include <string>
#include <vector>

struct TLoginUserListRec {
    std::int32_t OPERATORCODE = 0;
    std::string OPNAME;
    std::string PCNAME;
};

class TLoginUserListOnDef final {
public:
    std::vector<TLoginUserListRec> Rows;
    std::vector<std::string> Lines;  // "code:name" per row
    std::int32_t Count = 0;
    std::int32_t GroupId = 0;
    std::int32_t OwnOperatorCode = 0;  // a logon's OPCODE (group * 10000 + code)
    std::uint8_t IncludeSelf = 0;

    void Execute(std::int32_t groupId, std::int32_t ownOperatorCode, std::uint8_t includeSelf);
    // 0 for an index out of range.
    std::int32_t GetLoginUserCode(int index) const;
    // Empty for an index out of range.
    std::string GetLoginUserText(int index) const;
};
