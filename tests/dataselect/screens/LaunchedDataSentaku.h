#pragma once
// The launcher's part for the data-selection screen's tests: the form
// registered under its process name, given the caller's lines and the
// modal form style. The form frees itself when it closes, unless the test
// keeps it.

#include "dataselect/screens/TDataSentakuBox.h"
#include "foundation/hooks/ProcessRegistry.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace dstest {

inline TDataSentakuBox* LaunchedDataSentaku(std::vector<std::string> lines)
{
    const TProcessFormClass formClass = GetProcessClass("QvDataSenkaku");
    if (!formClass)
        throw std::runtime_error("QvDataSenkaku is not registered");
    std::unique_ptr<IProcessForm> form = formClass();
    lines.push_back("FormStyle=2");
    form->SetParams(lines);
    return dynamic_cast<TDataSentakuBox*>(form.release());
}

}  // namespace dstest
