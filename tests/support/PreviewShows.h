#pragma once
// What a report's preview window must show (support/Pictures.h): its toolbar
// with the captions of its text buttons (each known by its action's name),
// the page box, the page count and the zoom percentage, and the current page
// drawn in the view. Header only: for the tests that link the report library.
#include "support/Pictures.h"

#include "platform/report/PageView.h"
#include "platform/report/PreviewWindow.h"

#include <QAction>
#include <QCoreApplication>
#include <QScrollBar>
#include <QToolBar>
#include <QToolButton>

namespace velmora::test {

inline Shows previewShows(report::PreviewWindow* w) {
    // The view fitted to a size just given, its percentage told.
    QCoreApplication::processEvents();
    Shows shows;
    shows.drawn = {"PreviewTools", "PreviewPages", "PageNumber", "PageCount", "ZoomFactor"};
    if (auto* bar = w->findChild<QToolBar*>(QStringLiteral("PreviewTools")))
        for (QAction* action : bar->actions())
            if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action));
                button && button->toolButtonStyle() != Qt::ToolButtonIconOnly && !button->text().isEmpty())
                shows.texts << Text{action->objectName(), button->text()};
    report::PageView* view = w->view();
    shows.texts << Text{QStringLiteral("PageCount"), QStringLiteral(" من %1 ").arg(view->pageCount())}
                << Text{QStringLiteral("ZoomFactor"), QStringLiteral("%1%").arg(qRound(view->zoomFactor() * 100))}
                << Text{QStringLiteral("PageNumber"), QString::number(view->currentPage())};
    // The current page across the view, as far down as the view reaches.
    QRect page = view->pageRect(view->currentPage()).toAlignedRect();
    page.setTop(std::max(page.top(), 0));
    page.setBottom(std::min(page.bottom(), view->viewport()->height() - 1));
    shows.areas << Area{QStringLiteral("page %1").arg(view->currentPage()),
                        page.translated(view->viewport()->mapTo(w, QPoint(0, 0)))};
    return shows;
}

} // namespace velmora::test
