/*
 * Supplies fixed tax settings to the code under test through the context installed by
 * SetTaxContext, and keeps each reported error for the test to inspect. The object installs itself
 * when it is built and removes itself when it is destroyed, clearing the ZeiRitu list both times.
 */
#pragma once
// A tax context a test fills, installed for the length of the test.

#include "calctables/TaxContext.h"
#include "calctables/TaxRates.h"

#include <string>
#include <vector>

class TestTaxContext final : public ITaxContext {
public:
    TestTaxContext()
    {
        settings.KaribaraiCode = "1560";
        settings.KariukeCode = "2240";
        settings.ShokuchiCode = "9999";
        settings.VersionMajor = 15;
        SetTaxContext(this);
        ClearZeiRituList();
    }
    ~TestTaxContext() override
    {
        SetTaxContext(nullptr);
        ClearZeiRituList();
    }
    TestTaxContext(const TestTaxContext&) = delete;
    TestTaxContext& operator=(const TestTaxContext&) = delete;

    TTaxSettings Settings() const override { return settings; }
    std::string DateText(TDateTime date) const override { return "<" + FormatDateTime("yyyy/mm/dd", date) + ">"; }
    void ReportError(const std::string& text) const override { reports.push_back(text); }

    TTaxSettings settings;
    // Mutable because ReportError is const in the interface but must still append here.
    mutable std::vector<std::string> reports;
};
