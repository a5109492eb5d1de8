#!/usr/bin/env python3
"""The check that no exception crosses Qt finds what it must: run on a small
tree made here, with one routine handed to Qt unguarded for each form (each
line marked FAULT) and the guarded, Qt-own and program-own ones it must let
pass, it fails naming exactly the marked lines.

    python3 QtCallbacksSelfTest.py <QtCallbacks.py> <empty folder> <Qt's include folder>"""
import os
import re
import shutil
import subprocess
import sys

TREE = {
    "src/app/Window.h": r'''
#pragma once
#include <QWidget>
namespace velmora {
class Window : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int count READ count)
public:
    void build(std::function<void()> handler);
    int count() const { return rows_.size(); } // FAULT a property's accessor, called by name
    Q_INVOKABLE void refresh() { load(); } // FAULT Q_INVOKABLE, called by name
    void Ok_Click();
    void Cancel_Click();
public slots:
    void Refresh_Click(); // (its body is judged where it is defined)
signals:
    void picked(int row);
protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event); // Qt's virtual, without override
    void closeEvent(QCloseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override { QWidget::mouseMoveEvent(event); }
    QSize sizeHint() const override { return QSize(rows_.size(), 10); } // FAULT
private:
    QList<int> rows_;
};
}
''',
    "src/app/Window.cpp": r'''
#include "Window.h"
#define LATER(object, body) QTimer::singleShot(0, object, body) // FAULT a macro's body
namespace velmora {
void Window::build(std::function<void()> handler) {
    struct Keeper : QObject {
        bool eventFilter(QObject*, QEvent* e) override { return e->type() == QEvent::Close; } // FAULT in a body
    };
    // Guarded, Qt's own, a signal: pass.
    connect(ok, &QPushButton::clicked, this, ui::guard(lcApp(), "Window::Ok_Click", this, &Window::Ok_Click));
    connect(cancel, &QPushButton::clicked, this, ui::guard(lcApp(), "Window::Cancel", [this] { Cancel_Click(); }));
    connect(timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    connect(list, &QListWidget::currentRowChanged, this, &Window::picked);
    QTimer::singleShot(0, this, ui::guard(lcApp(), "Window: later", [this] { raise(); }));
    QMetaObject::invokeMethod(this, "update", Qt::QueuedConnection);
    // The program's own, the standard library's, Qt's at once: pass.
    std::sort(rows_.begin(), rows_.end(), [](int a, int b) { return a > b; });
    rows_.removeIf([](int r) { return r < 0; });
    desktop::setUrlOpener([](const QString&) {});
    const auto later = [this] { update(); };
    [this] { rows_.clear(); }();
    // Each form of handing a routine to Qt unguarded.
    timer->connect(timer, &QTimer::timeout, [this] { update(); }); // FAULT obj->connect
    QObject::connect(ok, &QPushButton::clicked, this, &Window::Ok_Click); // FAULT a member function
    QObject::connect(cancel, &QPushButton::clicked, [this] { Cancel_Click(); }); // FAULT a lambda
    connect(apply, &QPushButton::clicked, this, handler); // FAULT a routine held in a parameter
    connect(help, SIGNAL(clicked()), this, SLOT(Refresh_Click())); // FAULT by name
    QMetaObject::invokeMethod(this, "Refresh_Click", Qt::QueuedConnection); // FAULT by name
    QMetaObject::invokeMethod(this, [this] { update(); }, Qt::QueuedConnection); // FAULT a functor
    QTimer::singleShot(0, this, [this] { raise(); }); // FAULT
    timer->callOnTimeout(this, [this] { update(); }); // FAULT
    menu->addAction(QStringLiteral("طباعة"), this, [this] { print(); }); // FAULT
    new QShortcut(QKeySequence::Print, this, [this] { print(); }); // FAULT
    auto shortcut = std::make_unique<QShortcut>(QKeySequence::Save, this, [this] { save(); }); // FAULT
    connect(&watcher, &QFutureWatcher<int>::finished, this, [this] { done(); }); // FAULT
    connect(notifier, &QSocketNotifier::activated, this, [this](QSocketDescriptor) { read(); }); // FAULT
    QtConcurrent::run([this] { work(); }); // FAULT
    LATER(this, later); // FAULT handed to a macro: what it does with it is not read here
}

void Window::Refresh_Click() { load(); } // FAULT a slot

void Window::paintEvent(QPaintEvent* event) { // FAULT
    QPainter p(this);
    p.drawLine(0, 0, 1, 1);
}

void Window::mousePressEvent(QMouseEvent* event) { pick(event->pos()); } // FAULT

void Window::closeEvent(QCloseEvent* event) {
    ui::guarded(lcApp(), "Window::closeEvent", [&] { Form_Unload(); });
}

class Filter : public QObject {
    bool eventFilter(QObject* watched, QEvent* event) override { return handle(event); } // FAULT
};

using Watcher = QObject;
class Watching : public Watcher {
    bool eventFilter(QObject* watched, QEvent* event) override { return handle(event); } // FAULT through an alias
    Q_SLOT void Refresh() { load(); } // FAULT a slot of its own
};

class Quiet : public QObject {
    bool eventFilter(QObject* watched, QEvent* event) override {
        return ui::guardedOr(false, lcApp(), "Quiet::eventFilter", [&] { return handle(event); });
    }
};

// A label of the program's own, and a class deriving from it.
class Hover : public QLabel {
public:
    virtual void hovered(); // the program's own virtual: not Qt's
};
class Corner : public Hover {
    void hovered() override { update(); }
    void enterEvent(QEnterEvent* event) override { hovered(); } // FAULT through a class of the program
};
}
''',
    "src/platform/log/Handler.cpp": r'''
namespace velmora::log {
namespace {
void quiet(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    try {
        keep(type, context, text);
    } catch (...) {
        std::fputs("line lost\\n", stderr);
    }
}
void loud(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    keep(type, context, text);
}
void partly(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    try {
        keep(type, context, text);
    } catch (const std::exception&) {
    }
}
}
void start(bool which) {
    qInstallMessageHandler(quiet); // catches everything itself: passes
    qInstallMessageHandler(loud); // FAULT a message handler that lets an exception out
    qInstallMessageHandler(partly); // FAULT a message handler that catches only some
    // Taking Qt's own slot off a signal hands nothing to Qt: passes.
    QObject::disconnect(buttons, SIGNAL(accepted()), dialog, SLOT(_q_checkFields()));
}
}
''',
    "src/platform/desktop/Shell.h": r'''
namespace velmora::desktop {
void setUrlOpener(std::function<void(const QString&)> opener);
}
''',
    "src/platform/report/Preview.cpp": r'''
namespace {
class Texts : public QTranslator {
    bool isEmpty() const override { return false; }
    QString translate(const char* c, const char* s, const char*, int) const override { // FAULT
        return texts_.value(QString::fromLatin1(c));
    }
};
class Rows : public QStyledItemDelegate {
    void paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) const override { // FAULT
        p->drawText(o.rect, i.data().toString());
    }
};
class Sink : public QIODevice {
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override { return put(data, size); } // FAULT
};
void emptyAll() { registry().clear(); }
void emptyGuarded() {
    ui::guarded(lcReport(), "emptyGuarded", [] { registry().clear(); }, ui::Tell::Never);
}
}
void Preview::arm() {
    qAddPostRoutine(emptyAll); // FAULT
    qAddPostRoutine(emptyGuarded);
}
''',
    "src/app/Application.cpp": r'''
namespace velmora::app {
class Application : public QApplication {
    bool notify(QObject* receiver, QEvent* event) override;
};
bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        return false;
    }
}
}
''',
}


def main():
    check, work, qt = sys.argv[1], sys.argv[2], sys.argv[3]
    shutil.rmtree(work, ignore_errors=True)
    expected = []
    for path, text in TREE.items():
        full = os.path.join(work, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as f:
            f.write(text)
        for number, line in enumerate(text.split("\n"), 1):
            if "// FAULT" in line:
                expected.append(f"{path}:{number}")
    run = subprocess.run([sys.executable, check, work, qt], capture_output=True, text=True)
    out = run.stdout + run.stderr
    reported = [m.group(1) for m in re.finditer(r"^  (src/[^:]+:\d+): ", out, re.M)]
    problems = []
    if run.returncode == 0:
        problems.append("the check passed a tree with faults")
    for place in expected:
        if place not in reported:
            problems.append("not reported: " + place)
    for place in reported:
        if place not in expected:
            problems.append("reported, but no fault: " + place)
    if len(reported) != len(set(reported)):
        problems.append("a fault reported twice")
    if problems:
        print("\n".join(problems) + "\n" + out)
        return 1
    shutil.rmtree(work)
    return 0


if __name__ == "__main__":
    sys.exit(main())
