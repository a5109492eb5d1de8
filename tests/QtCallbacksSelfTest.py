#!/usr/bin/env python3
"""The check that no exception crosses Qt finds what it must: run on a small
tree made here, with one unguarded routine of each kind Qt calls and the
guarded and Qt-own ones it must let pass, it fails naming exactly the faults.

    python3 QtCallbacksSelfTest.py <QtCallbacks.py> <empty folder>"""
import os
import shutil
import subprocess
import sys

TREE = {
    "src/app/Window.cpp": r'''
void Window::build() {
    connect(ok, &QPushButton::clicked, this, ui::guard(lcApp(), "Window::Ok_Click", this, &Window::Ok_Click));
    connect(cancel, &QPushButton::clicked, this, [this] { Cancel_Click(); });
    connect(timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    connect(list, &QListWidget::itemClicked, this, &Window::List_Click, Qt::QueuedConnection);
    // connect(old, &QPushButton::clicked, this, [this] { Old_Click(); });
    QTimer::singleShot(0, this, ui::guard(lcApp(), "Window::raiseLater", [this] { raise(); }));
    QTimer::singleShot(0, this, [this] { raise(); });
    QMetaObject::invokeMethod(this, "update", Qt::QueuedConnection);
    QMetaObject::invokeMethod(this, [this] { update(); }, Qt::QueuedConnection);
}

void Window::closeEvent(QCloseEvent* event) {
    ui::guarded(lcApp(), "Window::closeEvent", [&] { Form_Unload(); });
}

void Window::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    p.drawLine(0, 0, 1, 1);
}

void Window::mouseMoveEvent(QMouseEvent* event) { QWidget::mouseMoveEvent(event); }

bool Window::eventFilter(QObject* watched, QEvent* event) {
    return ui::guardedOr(false, lcApp(), "Window::eventFilter", [&]() -> bool { return false; });
}
''',
    "src/platform/report/Preview.cpp": r'''
namespace {
class Texts : public QTranslator {
    bool isEmpty() const override { return false; }
    QString translate(const char* c, const char* s, const char*, int) const override {
        return texts_.value(QString::fromLatin1(c));
    }
};
void emptyAll() { registry().clear(); }
}
void Preview::arm() { qAddPostRoutine(emptyAll); }
''',
}

EXPECTED = [
    "src/app/Window.cpp:4: connect() to an unguarded routine",
    "src/app/Window.cpp:6: connect() to an unguarded routine",
    "src/app/Window.cpp:9: QTimer::singleShot with an unguarded routine",
    "src/app/Window.cpp:11: invokeMethod with an unguarded routine",
    "src/app/Window.cpp:18: Window::paintEvent runs unguarded",
    "src/platform/report/Preview.cpp:5: translate runs unguarded",
    "src/platform/report/Preview.cpp:11: the post routine emptyAll is not guarded",
]


def main():
    check, work = sys.argv[1], sys.argv[2]
    shutil.rmtree(work, ignore_errors=True)
    for path, text in TREE.items():
        full = os.path.join(work, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as f:
            f.write(text)
    run = subprocess.run([sys.executable, check, work], capture_output=True, text=True)
    out = run.stdout + run.stderr
    problems = []
    if run.returncode == 0:
        problems.append("the check passed a tree with faults")
    for line in EXPECTED:
        if line not in out:
            problems.append("not reported: " + line)
    reported = [l for l in out.splitlines() if l.startswith("  src/")]
    if len(reported) != len(EXPECTED):
        problems.append(f"reported {len(reported)} faults, expected {len(EXPECTED)}")
    if problems:
        print("\n".join(problems) + "\n" + out)
        return 1
    shutil.rmtree(work)
    return 0


if __name__ == "__main__":
    sys.exit(main())
