#pragma once
// The data-selection screen's fit tests: a data list with a company, a
// blank row and a medical corporation, and a rectangle as the messages
// print it.

#include "dataselect/screens/DataSentakuWorld.h"
#include "dataselect/screens/TDataSentakuBox.h"

#include <QRect>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace dstest {

class DataSentakuFitFixture : public dbtest::FirebirdTest {
protected:
    void SetUp() override
    {
        FirebirdTest::SetUp();
        world_ = std::make_unique<DataSentakuWorld>(folder_);
        world_->AddRow({1, "A0101", "株式会社青葉商事"});
        world_->AddRow({2, "", "", 0, 0, 0, 0, 1, false});
        world_->AddRow({3, "M0201", "医療法人社団さくら会", 3});
    }
    void TearDown() override { world_.reset(); }
    // The screen as the program shows it for a choice, on the screen.
    static void Show(TDataSentakuBox& box)
    {
        box.KeepOnClose = true;
        box.SetParams({"SyoriType=0", "FormStyle=2"});
        box.PrepareSyoriType(true);
        box.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    }

    std::unique_ptr<DataSentakuWorld> world_;
};

inline std::string Describe(const QRect& r)
{
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
           std::to_string(r.height());
}

}  // namespace dstest
