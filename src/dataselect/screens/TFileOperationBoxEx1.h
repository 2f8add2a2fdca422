#pragma once
// The location dialog with a choice above and below the location: use the
// chosen location (Choice 1) or the program's default place (Choice 2).
// Choice 2 closes with 1 without looking at the location at all.

#include "dataselect/screens/TFileOperationBox.h"

#include <array>

class TxRadioButton;

class TFileOperationBoxEx1 : public TFileOperationBox {
    Q_OBJECT
public:
    explicit TFileOperationBoxEx1(QWidget* owner = nullptr);

    std::int32_t Choice = 1;

    void Setup(std::uint8_t value) override;
    void ApplySettings() override;
    void SetHints() override;
    void btnOKClick() override;
    void btnSelect1Click();

    void SetChoice1Caption(const std::string& caption);
    void SetChoice2Caption(const std::string& caption);
    void SetChoice(int choice);

    TxRadioButton* btnSelect1;
    TxRadioButton* btnSelect2;

private:
    // The controls that the first choice enables.
    std::array<QWidget*, 6> LocationControls() const;
    bool heightSet_ = false;
};
