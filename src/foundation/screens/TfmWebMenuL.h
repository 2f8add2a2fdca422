#pragma once
// "ログインユーザー": the other operators logged on to the system database
// at this moment, shown before work that needs everybody else out (a
// version update). A process screen, started by the name "WebMenuL".
// Modal, its result tells the starter whether anybody else is logged on
// (1) or not (0); nobody else logged on, it is not shown at all.

#include "controls/widgets/TBSDI.h"
#include "foundation/hooks/ProcessRegistry.h"

#include <cstdint>
#include <string>
#include <vector>

class QPlainTextEdit;
class TPerfectGrid;
class TxPlButton;

inline constexpr const char* WebMenuLProcessName = "WebMenuL";

// Registers the screen under its process name (repeated calls are harmless).
void RegisterWebMenuLProcess();

// One logged-on operator of the list.
struct TLoginUserR {
    std::int32_t OperatorCode = 0;  // OPERATORCODE
    std::int32_t GroupId = 0;       // GROUPID
    std::string OperatorName;       // empty when the operator is unknown
};

class TfmWebMenuL : public TBSDI, public IProcessForm {
    Q_OBJECT
public:
    explicit TfmWebMenuL(QWidget* parent = nullptr);

    std::int32_t Execute(bool modal) override;
    void SetParams(const TProcessParams& params) override;
    void SetModal(bool value);

    QWidget* pnlClient;
    TPerfectGrid* PerfectGrid1;
    QWidget* pnlBottom;
    QPlainTextEdit* Memo1;
    TxPlButton* ESC;
    TxPlButton* F1;
    TxPlButton* F12;

    // Index 0 stays empty; entries 1 .. LoginCount are the operators found.
    std::vector<TLoginUserR> LoginUsers;
    int LoginCount = 0;
    std::int32_t SyoriType = -1;  // none
    bool Modal = false;

    void F12Click();

private:
    bool fnDBConect_OP();
    void ShowList();

    TProcessParams params_;
};
