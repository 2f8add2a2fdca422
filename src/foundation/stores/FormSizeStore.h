#pragma once
// The size of a form per operator in the system database (FORMRSIZE): a
// screen that remembers its size reads its row when it first shows and
// writes it when it closes.
//
// Both run on the data module's system connection in its ordinary
// transaction, joined when the caller has one running. They throw
// db::FbError (a transaction started here is rolled back) and
// std::runtime_error when there is no data module; the screen decides what a
// failure means.

#include <cstdint>
#include <string>

struct TFormSize {
    std::int32_t Top = 0;
    std::int32_t Left = 0;
    std::int32_t Height = 0;
    std::int32_t Width = 0;
};

// The form's row of the operator. A form without a row gets one: top and
// left 0, the default height and width (stored as its defaults too), which
// is then what it reads.
TFormSize ReadFormSize(const std::string& formName, std::int32_t opcode, std::int32_t defaultHeight,
                       std::int32_t defaultWidth);
// Stores the size in the form's row of the operator.
void WriteFormSize(const std::string& formName, std::int32_t opcode, const TFormSize& size);
