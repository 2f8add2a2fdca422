/*
 * Builds the dialog that asks whether to send over differing relay-server data. The constructor
 * places fixed labels and yes/no buttons, with the window sized to the screen's logical DPI. The
 * caller then uses Arrange to move or hide the difference lines, and may use UseSingleOkButton to
 * reduce the buttons to one. The button handlers store 1 or 0 in the shared HikakuMess2Result
 * before closing, so the answer outlives the window.
 */
#include "comm/screens/TfmHikakuMess2.h"

#include "foundation/hooks/EdgeGuard.h"

#include <QLabel>
#include <QPushButton>
#include <QScreen>

// One value shared by every instance; each constructor resets it to 1, so the last dialog shown
// decides it.
std::uint8_t HikakuMess2Result = 1;

namespace {

// Positions are taken as given, unscaled; Arrange later moves the lines vertically in scaled
// pixels.
QLabel* Label(QWidget* parent, const char* name, const QString& text, int left, int top,
              const QColor& colour = Qt::black)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->move(left, top);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

}  // namespace

TfmHikakuMess2::TfmHikakuMess2(QWidget* owner) : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("fmHikakuMess2"));
    setWindowTitle(QStringLiteral("確認"));
    HikakuMess2Result = 1;
    // Scales the 96-dpi size to the screen, or uses 96 when there is none; at 144 dpi, 456 by 190
    // becomes 684 by 285.
    const qreal ppi = screen() != nullptr ? screen()->logicalDotsPerInch() : 96.0;
    setFixedSize(qRound(456 * ppi / 96.0), qRound(190 * ppi / 96.0));

    Label1 = Label(this, "Label1", QStringLiteral("中継サーバーに下記相違点のあるデータが存在します。"), 16, 12);
    Label3 = Label(this, "Label3", QStringLiteral("パスワードが違います。"), 32, 36);
    Label4 = Label(this, "Label4", QStringLiteral("商号が違います。"), 32, 58);
    Label5 = Label(this, "Label5", QString(), 48, 78, Qt::blue);
    Label6 = Label(this, "Label6", QString(), 48, 94, QColor(128, 0, 0));
    Label7 = Label(this, "Label7", QStringLiteral("会計期間が違います。"), 32, 100);
    Label8 = Label(this, "Label8", QString(), 48, 120, Qt::blue);
    Label9 = Label(this, "Label9", QString(), 48, 136, QColor(128, 0, 0));
    Label2 = Label(this, "Label2", QStringLiteral("このまま送信して上書きしてもいいですか？"), 16, 146);

    Button1 = new QPushButton(QStringLiteral("はい"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    // Placed from the scaled size. At 96 dpi, Button1 sits at 276,154 and Button2 at 364,154.
    Button1->setGeometry(width() - 180, height() - 36, 80, 28);
    Button2 = new QPushButton(QStringLiteral("いいえ"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setGeometry(width() - 92, height() - 36, 80, 28);
    connect(Button1, &QPushButton::clicked, this, AtEdge([this] { Button1Click(); }));
    connect(Button2, &QPushButton::clicked, this, AtEdge([this] { Button2Click(); }));
}

int TfmHikakuMess2::Scaled(int pixels) const
{
    const qreal ppi = screen() != nullptr ? screen()->logicalDotsPerInch() : 96.0;
    // For example, 36 pixels at 120 dpi gives qRound(45.0) = 45.
    return qRound(pixels * ppi / 96.0);
}

void TfmHikakuMess2::Arrange(const TLayout& layout)
{
    // Only the top changes and the left stays; a top of 0 hides the line without moving it. Label1
    // is never touched.
    const auto place = [this](QWidget* line, int top) {
        line->setVisible(top > 0);
        if (top > 0)
            line->move(line->x(), Scaled(top));
    };
    place(Label2, layout.Title2);
    place(Label3, layout.Password);
    place(Label4, layout.Name[0]);
    place(Label5, layout.Name[1]);
    place(Label6, layout.Name[2]);
    place(Label7, layout.Period[0]);
    place(Label8, layout.Period[1]);
    place(Label9, layout.Period[2]);
    setFixedHeight(Scaled(layout.Height));
    Button1->move(Button1->x(), Scaled(layout.Buttons));
    Button2->move(Button2->x(), Scaled(layout.Buttons));
}

void TfmHikakuMess2::UseSingleOkButton()
{
    Button1->setText(QStringLiteral("ＯＫ"));
    // Only the left moves, to the scaled 190. With Button2 hidden, the result can only be 1.
    Button1->move(Scaled(190), Button1->y());
    Button2->hide();
}

void TfmHikakuMess2::Button1Click()
{
    // Stored before closing, so the caller reads it after exec returns.
    HikakuMess2Result = 1;
    accept();
}

void TfmHikakuMess2::Button2Click()
{
    HikakuMess2Result = 0;
    reject();
}
