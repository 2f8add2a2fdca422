/*
 * Drives a progress window with an animation, a one-line text and an optional cancel button; the
 * window is made by ShowProgressDialog when none exists. The setters store their values and apply
 * them at once only if the window exists; otherwise ShowProgressDialog applies them. With OnShow
 * set, a show runs the work inside the window's modal loop and deletes the window before
 * returning. Without it, the window stays up, not modal, over a disabled owner until
 * CloseProgressDialog or the destructor re-enables that owner and deletes the window. Cancelled
 * only records a press of the button and is cleared on each show.
 */
#include "controls/dialogs/TxAnimeProgressDialog.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include "controls/dialogs/TxProgressForm.h"
#include "foundation/hooks/ScreenServices.h"

namespace {

constexpr int ClientWidth = 380;
constexpr int ClientHeight = 100;

}  // namespace

TxAnimeProgressDialog::TxAnimeProgressDialog(QObject* owner) : QObject(owner) {}

TxAnimeProgressDialog::~TxAnimeProgressDialog()
{
    // The owner is re-enabled before the window goes, so an object destroyed without
    // CloseProgressDialog does not leave its form disabled.
    EnableOwner();
    delete window_;
}

QWidget* TxAnimeProgressDialog::Handle() const
{
    return window_;
}

void TxAnimeProgressDialog::SetCaption(const QString& caption)
{
    caption_ = caption;
    if (window_)
        window_->setWindowTitle(caption);
}

void TxAnimeProgressDialog::SetInfoLabel(const QString& text)
{
    info_ = text;
    if (window_) {
        window_->Info->setText(text);
        window_->repaint();
    }
}

void TxAnimeProgressDialog::SetLabelPosition(TxLabelPosition position)
{
    labelPosition_ = position;
    if (window_)
        LayOut();
}

void TxAnimeProgressDialog::SetCommonAVI(TCommonAVI avi)
{
    commonAvi_ = avi;
    if (window_)
        LoadAnimation();
}

void TxAnimeProgressDialog::SetAviFile(const QString& fileName)
{
    // A name that is not an existing file is stored as empty.
    aviFile_ = QFileInfo(fileName).isFile() ? fileName : QString();
    if (window_)
        LoadAnimation();
}

bool TxAnimeProgressDialog::AnimeActive() const
{
    return window_ && window_->AnimationActive();
}

void TxAnimeProgressDialog::SetAnimeActive(bool on)
{
    if (window_)
        window_->SetAnimationActive(on);
}

void TxAnimeProgressDialog::LoadAnimation()
{
    // Callers check window_ first; both LoadAnimation and LayOut assume it exists.
    window_->LoadAnimation(aviFile_);
}

void TxAnimeProgressDialog::LayOut()
{
    QLabel* animate = window_->Animate;
    QLabel* info = window_->Info;
    animate->setGeometry(20, 16, 32, 32);
    const int lineHeight = info->fontMetrics().boundingRect(QStringLiteral("Wq")).height();
    if (labelPosition_ == xlpRight)
        info->setGeometry(60, 24, 300, lineHeight);
    else
        info->setGeometry(20, 52, 300, lineHeight);
    // isVisibleTo is used because LayOut runs before the window itself is shown, when isVisible
    // would be false for every child.
    if (window_->CancelButton && window_->CancelButton->isVisibleTo(window_))
        return;
    // Without the button the animation and the line sit in the middle.
    const int half = ClientHeight / 2;
    // With ClientHeight 100, half is 50: the animation moves to 30, and the line to 42 beside it
    // or to 70 below it.
    animate->move(animate->x(), half - 20);
    info->move(info->x(), labelPosition_ == xlpRight ? half - 8 : half + 20);
}

void TxAnimeProgressDialog::PlaceOverOwner()
{
    QWidget* owner = disabledOwner_;
    const QRect area = owner ? owner->frameGeometry() : QRect();
    // With no disabled owner (the OnShow path never sets one) or an empty frame, the window is
    // kept on top and centred on its screen.
    if (area.isEmpty()) {
        window_->setWindowFlag(Qt::WindowStaysOnTopHint, true);
        if (const QScreen* screen = window_->screen())
            window_->move(screen->availableGeometry().center() - window_->rect().center());
        return;
    }
    const QSize size = window_->frameGeometry().size();
    // Example: an owner frame at (100, 100) of 800 by 600 and a window of 400 by 140 give (300,
    // 330).
    window_->move(area.left() + (area.width() - size.width()) / 2, area.top() + (area.height() - size.height()) / 2);
}

void TxAnimeProgressDialog::EnableOwner()
{
    if (disabledOwner_)
        disabledOwner_->setEnabled(true);
    // Clearing the pointer makes a second call do nothing, so the destructor after
    // CloseProgressDialog does not touch the owner again.
    disabledOwner_ = nullptr;
}

void TxAnimeProgressDialog::ShowProgressDialog(QWidget* form)
{
    form_ = form;
    // A form gives its top-level window as owner; without a form, the owner in ParentHandle is
    // reused, and either one is stored back for the next call.
    QWidget* owner = form ? form->window() : ParentHandle.data();
    ParentHandle = owner;
    // The window, and with it its parent, is made only when none exists, so a kept window keeps
    // the owner it was made with.
    if (!window_) {
        window_ = new TxProgressForm(owner);
        // finished fires when done(1) ends the modal loop, so OnClose sees the window before that
        // path deletes it.
        connect(window_, &QDialog::finished, this, [this] {
            if (OnClose)
                OnClose(window_);
        });
    }
    if (form)
        window_->setFont(form->font());
    window_->setWindowTitle(caption_);
    window_->setFixedSize(ClientWidth, ClientHeight);
    window_->Info->setText(info_);
    // Cleared on every show, so a press from an earlier run is not reported again.
    Cancelled = false;
    if (CancelBtnShow) {
        // The button is made once and is then shown or hidden on each show.
        if (!window_->CancelButton) {
            window_->CancelButton = new QPushButton(QStringLiteral("キャンセル"), window_);
            window_->CancelButton->setObjectName(QStringLiteral("CancelButton"));
            window_->CancelButton->setGeometry(152, 67, 76, 23);
            connect(window_->CancelButton, &QPushButton::clicked, this, [this] { Cancelled = true; });
        }
        window_->CancelButton->show();
    } else if (window_->CancelButton) {
        window_->CancelButton->hide();
    }
    // The layout depends on whether the button is visible, so it runs after the button has been
    // shown or hidden.
    LayOut();
    LoadAnimation();
    Active = true;
    window_->SetAnimationActive(true);

    if (OnShow) {
        // The work runs inside the window's own modal loop, once the window
        // shows; whatever it throws is kept until the loop has ended and the
        // window is gone, and only then reaches the caller.
        std::exception_ptr failure;
        // The queued call runs only once the event loop of exec is going, and done(1) ends that
        // loop even when OnShow throws.
        QMetaObject::invokeMethod(
            window_,
            [this, &failure] {
                try {
                    OnShow(window_);
                } catch (...) {
                    failure = std::current_exception();
                }
                window_->done(1);
            },
            Qt::QueuedConnection);
        window_->exec();
        // This path deletes the window, so the next show builds it again with the owner found at
        // that time.
        delete window_;
        window_ = nullptr;
        Active = false;
        if (failure)
            std::rethrow_exception(failure);
        return;
    }

    // Only the path that is not modal disables the owner, since nothing else blocks input to it;
    // EnableOwner undoes this.
    if (owner) {
        owner->setEnabled(false);
        disabledOwner_ = owner;
    }
    PlaceOverOwner();
    window_->show();
    // The window is owned by the disabled form; as a window of its own it
    // stays usable, so its cancel button can be pressed.
    window_->setEnabled(true);
    window_->raise();
    // processEvents lets the window paint before the caller's work goes on in this thread.
    QCoreApplication::processEvents();
    DelayMSec(50);
}

int TxAnimeProgressDialog::CloseProgressDialog()
{
    EnableOwner();
    Active = false;
    delete window_;
    window_ = nullptr;
    // The return value is always 0.
    return 0;
}
