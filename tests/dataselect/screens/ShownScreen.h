#pragma once
// The data-selection screen as its tests drive it: started with the
// caller's lines, shown but not modal, and kept after it closes so that
// the test can read it; and the grid row of a data-list number.

#include "controls/widgets/TPerfectGrid.h"
#include "dataselect/screens/TDataSentakuBox.h"

#include <memory>
#include <string>
#include <vector>

namespace dstest {

inline std::unique_ptr<TDataSentakuBox> ShownScreen(std::vector<std::string> lines)
{
    auto form = std::make_unique<TDataSentakuBox>();
    form->KeepOnClose = true;
    lines.push_back("FormStyle=2");
    form->SetParams(lines);
    form->PrepareSyoriType(true);
    form->show();
    return form;
}

// The grid row showing the data-list number rec; -1 when none does.
inline int GridRowOf(const TDataSentakuBox& form, int rec)
{
    for (int r = 0; r < form.PerfectGrid1->Rows(); ++r)
        if (form.PerfectGrid1->CellText(r, TDataSentakuBox::colNo) == QString::number(rec))
            return r;
    return -1;
}

}  // namespace dstest
