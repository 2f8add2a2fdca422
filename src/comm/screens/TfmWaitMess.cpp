/*
 * Builds the progress window of a send, receive or check. Each step is a non-clickable tick box
 * beside an animation loaded from the program directory. SetTexts, or the send and receive
 * presets, choose the visible lines and store their start, running and done texts. Step then
 * switches one line, by its one-based number, to its running or done text and colour, and repaints
 * at once. ShowAnalysisLine adds or drops the fifth line and its texts, so Step can reach it only
 * while that line is shown.
 */
#include "comm/screens/TfmWaitMess.h"

#include "foundation/program/SystemDef.h"

#include <QCheckBox>
#include <QFont>
#include <QLabel>
#include <QMovie>
#include <algorithm>

namespace {

constexpr int FormWidth = 435;
constexpr int FormHeight = 214;
constexpr int LinesLeft = 88;
// Blue marks the step under way, grey a finished one.
const QColor RunningColour(0, 0, 255);   // blue
const QColor DoneColour(128, 128, 128);  // grey

void Colour(QCheckBox* box, const QColor& colour)
{
    QPalette palette = box->palette();
    palette.setColor(QPalette::WindowText, colour);
    box->setPalette(palette);
}

}  // namespace

TfmWaitMess::TfmWaitMess(QWidget* owner)
    : TfmWaitMess(owner, {QStringLiteral("送信用データ保存"), QStringLiteral("送信用データ圧縮"),
                          QStringLiteral("送信用データ暗号化"), QStringLiteral("中継サーバーへデータ送信"),
                          QStringLiteral("経営Navigore（クラウド）へデータ送信")})
{
    // With the five default captions, the first is ticked from the start.
    Lines.front()->setChecked(true);
}

TfmWaitMess::TfmWaitMess(QWidget* owner, const QStringList& captions)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("fmWaitMess"));
    setFixedSize(FormWidth, FormHeight);
    setFont(QFont(QStringLiteral("IPAPGothic"), 12));
    // Lines stack 34 pixels apart from top 24, so the fifth line sits at 24 + 4 × 34 = 160.
    for (int i = 0; i < captions.size(); ++i) {
        auto* box = new QCheckBox(captions[i], this);
        box->setObjectName(QStringLiteral("CheckBox%1").arg(i + 1));
        // To the window's right edge: the longest line, the web-analysis
        // upload under way, needs all of it.
        box->setGeometry(LinesLeft, 24 + i * 34, FormWidth - LinesLeft, 28);
        box->setFocusPolicy(Qt::NoFocus);
        // The boxes show progress only; clicks and focus pass them by.
        box->setAttribute(Qt::WA_TransparentForMouseEvents);
        Lines.push_back(box);
    }
    Animate = new QLabel(this);
    Animate->setObjectName(QStringLiteral("Animate"));
    Animate->setGeometry(40, 16, 32, 32);
    Animate->setAlignment(Qt::AlignCenter);
    auto* movie = new QMovie(QString::fromStdString(SystemDef.ProgramDir + "/progress.avi"), QByteArray(), this);
    // If the file is missing or unreadable, the movie is dropped. Animate then stays empty, and
    // showEvent and Step skip the animation.
    if (movie->isValid()) {
        movie_ = movie;
        Animate->setMovie(movie_);
    } else {
        delete movie;
    }
}

void TfmWaitMess::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (movie_)
        movie_->start();
}

void TfmWaitMess::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // In the middle of the window's height, beside the lines.
    Animate->move(Animate->x(), height() / 2 - 20);
}

void TfmWaitMess::SetTexts(const std::vector<TLineTexts>& texts)
{
    // Kept for Step, whose range is the size of this list.
    texts_ = texts;
    for (std::size_t i = 0; i < Lines.size(); ++i) {
        // Lines beyond the given texts are hidden. Only the first line is ticked and blue; the
        // rest reset to unticked black.
        Lines[i]->setVisible(i < texts.size());
        if (i < texts.size())
            Lines[i]->setText(texts[i].Start);
        Lines[i]->setChecked(i == 0);
        Colour(Lines[i], i == 0 ? RunningColour : Qt::black);
    }
}

void TfmWaitMess::UseSendTexts(bool cloudShare)
{
    const QString server =
        cloudShare ? QStringLiteral("クラウドへデータ送信") : QStringLiteral("中継サーバーへデータ送信");
    // Four lines, with the fifth hidden. The first already reads as running, since saving starts
    // at once.
    SetTexts({{QStringLiteral("送信用データ保存　実行中"), QStringLiteral("送信用データ保存　実行中"),
               QStringLiteral("送信用データ保存　終了")},
              {QStringLiteral("送信用データ圧縮"), QStringLiteral("送信用データ圧縮　実行中"),
               QStringLiteral("送信用データ圧縮　終了")},
              {QStringLiteral("送信用データ暗号化"), QStringLiteral("送信用データ暗号化　実行中"),
               QStringLiteral("送信用データ暗号化　終了")},
              {server, server + QStringLiteral("　実行中"), server + QStringLiteral("　終了")}});
}

void TfmWaitMess::ShowAnalysisLine(bool shown)
{
    constexpr std::size_t Fifth = 4;
    // Shown: resized to five entries so Step(5) works. Hidden: cut to at most four, so Step(5) is
    // ignored.
    texts_.resize(shown ? Fifth + 1 : std::min(texts_.size(), Fifth));
    QCheckBox* line = Lines[Fifth];
    line->setVisible(shown);
    if (!shown)
        return;
    const QString text = QStringLiteral("経営Navigoreクラウドへデータ送信");
    texts_[Fifth] = {text, text + QStringLiteral("　実行中"), text + QStringLiteral("　終了")};
    line->setText(text);
    line->setChecked(false);
    Colour(line, Qt::black);
}

void TfmWaitMess::UseReceiveTexts(bool cloudShare)
{
    const QString server =
        cloudShare ? QStringLiteral("クラウドからデータ受信") : QStringLiteral("中継サーバーからデータ受信");
    SetTexts(
        {{server + QStringLiteral("　実行中"), server + QStringLiteral("　実行中"), server + QStringLiteral("　終了")},
         {QStringLiteral("受信データ暗号解読"), QStringLiteral("受信データ暗号解読　実行中"),
          QStringLiteral("受信データ暗号解読　終了")},
         {QStringLiteral("受信データ圧縮解凍"), QStringLiteral("受信データ圧縮解凍　実行中"),
          QStringLiteral("受信データ圧縮解凍　終了")},
         {QStringLiteral("受信データ復元・照合"), QStringLiteral("受信データ復元・照合　実行中"),
          QStringLiteral("受信データ復元　終了")}});
}

void TfmWaitMess::Step(int line, comm::TProgressStep step)
{
    const auto index = static_cast<std::size_t>(line - 1);
    // Numbers outside 1 to the stored text count are ignored. For example, after UseSendTexts,
    // Step(5) gives index 4, which is not below 4, so nothing changes.
    if (line < 1 || index >= texts_.size())
        return;
    QCheckBox* box = Lines[index];
    const bool done = step == comm::TProgressStep::Done;
    box->setText(done ? texts_[index].Done : texts_[index].Running);
    box->setChecked(true);
    Colour(box, done ? DoneColour : RunningColour);
    if (movie_)
        movie_->jumpToNextFrame();
    // Draws at once, so the step is visible while the caller goes on working.
    repaint();
    setFocus();
}
