#pragma once
// Acts once, when a progress window shows (one with the caption, where a
// caption is given): a named point in a step, reached on the main thread
// just before the work the window stands for.

#include <QApplication>
#include <QEvent>
#include <QString>
#include <QWidget>

#include <functional>
#include <utility>

class WhenProgressShows final : public QObject {
public:
    explicit WhenProgressShows(std::function<void()> act, QString caption = {})
        : act_(std::move(act)), caption_(std::move(caption))
    {
        qApp->installEventFilter(this);
    }
    ~WhenProgressShows() override { qApp->removeEventFilter(this); }
    WhenProgressShows(const WhenProgressShows&) = delete;
    WhenProgressShows& operator=(const WhenProgressShows&) = delete;

    bool Acted() const { return acted_; }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!acted_ && event->type() == QEvent::Show && watched->inherits("TxProgressForm") &&
            (caption_.isEmpty() || static_cast<QWidget*>(watched)->windowTitle() == caption_)) {
            acted_ = true;
            act_();
        }
        return false;
    }

private:
    std::function<void()> act_;
    QString caption_;
    bool acted_ = false;
};
