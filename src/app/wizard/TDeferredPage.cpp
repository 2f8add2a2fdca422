#include "app/wizard/TDeferredPage.h"

TDeferredPage::TDeferredPage(const QString& name, TBuild build, QWidget* parent)
    : QWidget(parent), build_(std::move(build))
{
    setObjectName(name);
}

void TDeferredPage::Build()
{
    if (!build_)
        return;
    // Taken out first: a build that asks for its own page again finds it
    // made.
    const TBuild build = std::move(build_);
    build_ = nullptr;
    build(*this);
    // A page on the screen already showed its children before these
    // existed; they show now as they would have with it.
    if (isVisible())
        for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (!child->isWindow() && !child->testAttribute(Qt::WA_WState_ExplicitShowHide))
                child->show();
}

void TDeferredPage::showEvent(QShowEvent* event)
{
    Build();
    QWidget::showEvent(event);
}
