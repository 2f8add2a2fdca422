#pragma once
// "確認": the data on the relay server differs from the data to send (its
// password, company name or period); send over it? The answer stays in
// HikakuMess2Result after the window has closed: 1 yes (also when closed
// otherwise), 0 no.

#include <QDialog>
#include <array>
#include <cstdint>

class QLabel;
class QPushButton;

extern std::uint8_t HikakuMess2Result;

class TfmHikakuMess2 : public QDialog {
    Q_OBJECT
public:
    explicit TfmHikakuMess2(QWidget* owner = nullptr);

    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;  // password differs
    QLabel* Label4;  // company name differs
    QLabel* Label5;  // blue: one company name
    QLabel* Label6;  // maroon: the other
    QLabel* Label7;  // period differs
    QLabel* Label8;  // blue: one period
    QLabel* Label9;  // maroon: the other
    QPushButton* Button1;
    QPushButton* Button2;

    void Button1Click();
    void Button2Click();

    // The vertical places of the lines, the buttons and the window's height
    // (pixels at 96 dpi, scaled to the screen); a top of 0 hides the line
    // or lines. The name and period tops are heading, current and server.
    struct TLayout {
        int Title2 = 0;
        int Password = 0;
        std::array<int, 3> Name{};
        std::array<int, 3> Period{};
        int Buttons = 0;
        int Height = 0;
    };
    void Arrange(const TLayout& layout);
    // One button captioned "ＯＫ" at left 190 in place of yes and no.
    void UseSingleOkButton();

private:
    int Scaled(int pixels) const;
};
