#pragma once
// A page of the wizard whose controls are made the first time they are
// needed: when the page is first shown, or earlier when a step fills them on
// the way to it (leaving the data page sets up the conditions page). The
// wizard's first page is then on the screen without waiting for the pages
// behind it.
//
// The controls are made inside the show, before the page control moves the
// focus onto the incoming page and before anything is painted, so the page
// looks and takes the focus as if it had always been there.

#include <QWidget>
#include <functional>

class TDeferredPage final : public QWidget {
    Q_OBJECT
public:
    using TBuild = std::function<void(QWidget& page)>;

    TDeferredPage(const QString& name, TBuild build, QWidget* parent);

    // Makes the page's controls unless they are made already.
    void Build();
    bool Built() const { return !build_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    TBuild build_;
};
