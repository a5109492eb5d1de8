#!/usr/bin/env python3
"""The installed program. Run by CTest as

    python3 InstallTest.py <cmake> <build folder> <drive plugin> <workbook> <version>

Installs the build into a fresh prefix with `cmake --install` and checks:
  - every file is where the README says (program, reader, desktop entry,
    icon, AppStream metadata), and desktop-file-validate and
    `appstreamcli validate --no-net` accept the entry and the metadata;
  - no installed program names the build folder, so nothing installed
    reaches into it (the reader above all);
  - --version and --help answer on standard output without a display and
    without making the program folder; an unknown option is one line on
    standard error and a non-zero exit;
  - the installed program, started offscreen as from its desktop entry with a
    fresh home, imports a courses workbook: Qt loads the drive plugin into it
    (DrivePlugin.cpp), which goes through the main menu, the file chooser and
    the import window as a person would; the rows land in the database of the
    default program folder and the log file is there.
Prints what it did; fails naming each fault."""
import os
import shutil
import sqlite3
import subprocess
import sys
import tempfile

cmake, build, plugin, workbook, version = sys.argv[1:6]
faults = []


def fault(text):
    faults.append(text)
    print("FAULT: " + text)


def run(command, env=None, timeout=60):
    done = subprocess.run(command, env=env, capture_output=True, text=True, timeout=timeout)
    return done.returncode, done.stdout, done.stderr


def bare_environment(home):
    """What a desktop session without a display gives a program: no display,
    no platform chosen, no program folder chosen, a home of its own."""
    env = {k: v for k, v in os.environ.items()
           if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "VELMORA_HOME", "XDG_DATA_HOME",
                        "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "QT_PLUGIN_PATH", "QT_QPA_GENERIC_PLUGINS")}
    env["HOME"] = home
    return env


work = tempfile.mkdtemp(prefix="velmora-install-")
try:
    prefix = os.path.join(work, "prefix")
    code, out, err = run([cmake, "--install", build, "--prefix", prefix], timeout=120)
    if code != 0:
        fault("cmake --install failed: " + err.strip())
        sys.exit(1)

    app_id = "org.velmora.velmora"
    files = {
        "program": "bin/velmora",
        "reader": "libexec/velmora/velmora-reader",
        "desktop entry": "share/applications/velmora.desktop",
        "icon": "share/icons/hicolor/scalable/apps/velmora.svg",
        "metadata": "share/metainfo/%s.metainfo.xml" % app_id,
    }
    for what, rel in files.items():
        path = os.path.join(prefix, rel)
        if not os.path.isfile(path):
            fault("%s not installed at %s" % (what, rel))
    for rel in ("bin/velmora", "libexec/velmora/velmora-reader"):
        if not os.access(os.path.join(prefix, rel), os.X_OK):
            fault(rel + " is not executable")
    installed = sorted(os.path.relpath(os.path.join(d, f), prefix) for d, _, fs in os.walk(prefix) for f in fs)
    if installed != sorted(files.values()):
        fault("installed files: %s" % installed)
    print("installed: " + ", ".join(installed))

    # The validators.
    entry = os.path.join(prefix, files["desktop entry"])
    code, out, err = run(["desktop-file-validate", entry])
    print("desktop-file-validate: exit %d %s" % (code, (out + err).strip()))
    # A hint is no fault (two main categories, Office and Education, are wanted).
    complaints = [l for l in (out + err).splitlines() if ": error:" in l or ": warning:" in l]
    if code != 0 or complaints:
        fault("desktop-file-validate: " + (out + err).strip())
    code, out, err = run(["appstreamcli", "validate", "--no-net", "--pedantic",
                          os.path.join(prefix, files["metadata"])])
    print("appstreamcli validate: exit %d %s" % (code, (out + err).strip()))
    if code != 0 or "Validation was successful" not in out or "pedantic" in out:
        fault("appstreamcli validate: " + (out + err).strip())
    with open(entry, encoding="utf-8") as f:
        lines = f.read().splitlines()
    for wanted in ("Name=Velmora", "Name[ar]=فيلمورا", "Exec=velmora", "Icon=velmora",
                   "Categories=Office;Education;"):
        if wanted not in lines:
            fault("the desktop entry lacks " + wanted)
    if not any(l.startswith("Comment=") for l in lines) or not any(l.startswith("Comment[ar]=") for l in lines):
        fault("the desktop entry lacks its English or Arabic comment")

    # Nothing installed names the folder it was built in.
    for rel in ("bin/velmora", "libexec/velmora/velmora-reader"):
        with open(os.path.join(prefix, rel), "rb") as f:
            data = f.read()
        folder = os.path.realpath(build)
        # As a C string, or as a QStringLiteral keeps it (UTF-16).
        if folder.encode() in data or folder.encode("utf-16-le") in data:
            fault("%s names the build folder %s" % (rel, folder))

    # The command line, with no display at all.
    home = os.path.join(work, "home")
    os.makedirs(home)
    env = bare_environment(home)
    program = os.path.join(prefix, "bin/velmora")
    code, out, err = run([program, "--version"], env)
    if (code, out, err) != (0, "velmora %s\n" % version, ""):
        fault("--version: exit %d, out %r, err %r" % (code, out, err))
    code, out, err = run([program, "--help"], env)
    if code != 0 or not out.startswith("Usage: velmora [options]") or "--version" not in out or err:
        fault("--help: exit %d, out %r, err %r" % (code, out, err))
    for wrong in (["--bogus"], ["a-file.xls"]):
        code, out, err = run([program] + wrong, env)
        if code == 0 or out or len(err.splitlines()) != 1 or wrong[0].lstrip("-") not in err:
            fault("%s: exit %d, out %r, err %r" % (wrong[0], code, out, err))
    data_folder = os.path.join(home, ".local/share/velmora")
    if os.path.exists(data_folder):
        fault("answering the command line made the program folder")

    # An import by the installed program, started as its desktop entry does.
    downloads = os.path.join(home, "Downloads")
    os.makedirs(downloads)
    shutil.copy(workbook, downloads)
    plugins = os.path.join(work, "plugins", "generic")
    os.makedirs(plugins)
    shutil.copy(plugin, plugins)
    env.update({"QT_QPA_PLATFORM": "offscreen", "QT_PLUGIN_PATH": os.path.dirname(plugins),
                "QT_QPA_GENERIC_PLUGINS": "velmoradrive", "VELMORA_DRIVE_WORKBOOK": os.path.basename(workbook)})
    exec_line = [l for l in lines if l.startswith("Exec=")][0][len("Exec="):].split()
    exec_line[0] = os.path.join(prefix, "bin", exec_line[0])
    code, out, err = run(exec_line, env, timeout=120)
    print(out.strip())
    if err.strip():
        print("standard error: " + err.strip())
    if code != 0 or "drive: imported" not in out:
        fault("the import by the installed program: exit %d" % code)
    if "drive: main window icon: set" not in out:
        fault("the main window has no icon")
    database = os.path.join(data_folder, "Database", "MyDatabase.mdb")
    try:
        rows = sqlite3.connect("file:%s?mode=ro" % database, uri=True).execute("SELECT COUNT(*) FROM T1").fetchone()[0]
    except sqlite3.Error as e:
        rows = "unreadable (%s)" % e
    print("T1 rows after the import: %s" % rows)
    if rows != 13:
        fault("T1 holds %s rows after the import, not 13" % rows)
    if not os.path.isfile(os.path.join(data_folder, "velmora.log")):
        fault("no velmora.log in the program folder")
finally:
    shutil.rmtree(work, ignore_errors=True)

print("%d fault(s)" % len(faults))
sys.exit(1 if faults else 0)
