#pragma once
// The modeless preview window of a layout: its pages drawn from the snapshot
// taken when the layout was shown, one under the other, with a button that
// prints that snapshot. Width from the layout's Width, caption as stored.
#include "Document.h"

#include <QHash>
#include <QWidget>

class QLabel;
class QScrollArea;

namespace velmora::report {

class PageStrip;

class PreviewWindow : public QWidget {
    Q_OBJECT
public:
    explicit PreviewWindow(ReportLayout& layout);
    ~PreviewWindow() override;
    // Shows the snapshot (replacing any earlier one), sized from the layout.
    void showSnapshot(ReportDocument doc);
    const ReportDocument& document() const { return doc_; }
    // Prints the snapshot shown (the print button).
    PrintOutcome printShown();

private:
    ReportLayout& layout_;
    ReportDocument doc_;
    QScrollArea* scroll_ = nullptr;
    PageStrip* strip_ = nullptr;
    QLabel* pages_ = nullptr;
};

} // namespace velmora::report
