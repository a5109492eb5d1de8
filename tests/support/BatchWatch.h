#pragma once
// What a test of a batch watches: whether the batch waited anywhere, what
// its wait window painted, and the pages of the PDF it wrote.
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QWidget>

namespace velmora::test {

// Counts the turns of the event loop while it lives: a timer of no interval
// fires once at each turn, so a wait of any length in a local event loop
// shows as thousands of turns, while a batch that only paints between its
// sheets turns it about once a sheet.
class LoopTurns : public TimerTicks {
public:
    LoopTurns() : TimerTicks(0) {}
    int turns() const { return count(); }
};

// The texts of the labels of the windows named `windowName`, each time one
// of them is painted (a label painted shows its text then), for as long as
// it lives.
class PaintedTexts : public QObject {
public:
    explicit PaintedTexts(const QString& windowName) : name_(windowName) {
        QCoreApplication::instance()->installEventFilter(this);
    }
    const QStringList& texts() const { return texts_; }
    // Whether `text` was painted.
    bool painted(const QString& text) const { return texts_.contains(text); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            if (auto* label = qobject_cast<QLabel*>(watched); label && label->window()->objectName() == name_)
                texts_ << label->text();
        return QObject::eventFilter(watched, event);
    }

private:
    QString name_;
    QStringList texts_;
};

// The text of each page of a PDF as poppler reads it (pdftotext), folded to
// compatibility forms (Arabic presentation forms become letters) and
// without direction marks; empty when it cannot be read.
inline QStringList pdfPages(const QString& path) {
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path, QStringLiteral("-")});
    if (!text.waitForFinished(60000) || text.exitCode() != 0) return {};
    QString all = QString::fromUtf8(text.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
    all.remove(QRegularExpression(QStringLiteral("[\u200e\u200f\u202a-\u202e\u2066-\u2069]")));
    QStringList pages = all.split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
    return pages;
}

// `text` as pdfPages gives it back.
inline QString pdfForm(const QString& text) { return text.normalized(QString::NormalizationForm_KC); }

} // namespace velmora::test
