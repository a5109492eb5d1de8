/*
 * Implements the two interfaces through which the calendar window reaches its surroundings, using
 * plain public fields. A test sets the fields that the getters return, lets the window run, then
 * reads back what the setters stored. The register fake also keeps a log of calls in order, so a
 * test can tell which action came last as well as the final state.
 */
#pragma once
// Fakes of the main window and the register for the calendar window's tests.
#include "calendar/PickTargets.h"

#include <QMap>
#include <QStringList>

namespace velmora::calendar::test {

class FakeHost : public CalendarHost {
public:
    void setDayNumber(int n) override { dayNumber = n; }
    QRect mainWindowGeometry() const override { return geometry; }
    bool isMainWindowEnabled() const override { return mainEnabled; }
    void enableMainWindow() override { ++enableMainCalls; }

    int dayNumber = 0;
    QRect geometry{100, 50, 1026, 701};
    bool mainEnabled = false;
    int enableMainCalls = 0;
};

class FakeRegister : public RegisterPickTarget {
public:
    QString fieldText(RegisterField f) const override { return fields.value(f); }
    // The log entry carries the field's enum number, while the text goes into the map, where a
    // second write replaces the first.
    void setFieldText(RegisterField f, const QString& text) override {
        fields[f] = text;
        calls << QStringLiteral("set:%1").arg(static_cast<int>(f));
    }
    bool isEditPanelVisible() const override { return editPanel; }
    bool isKindSelected(int index) const override { return index == 0 ? kind0 : index == 1 ? kind1 : false; }
    bool isCheck2Ticked() const override { return check2; }
    // Leaves no entry in the log, so tests check the flag itself.
    void setCheck2Ticked(bool t) override { check2 = t; }
    bool isRegisterVisible() const override { return visible; }
    void showRegister() override { visible = true; calls << QStringLiteral("show"); }
    void enableRegister() override { enabled = true; calls << QStringLiteral("enable"); }
    void focusRegister() override { calls << QStringLiteral("focus"); }
    void ComEdit_Click() override { calls << QStringLiteral("ComEdit"); }

    QMap<RegisterField, QString> fields;
    QStringList calls;
    bool editPanel = false, kind0 = false, kind1 = false, check2 = false;
    bool visible = false, enabled = false;
};

} // namespace velmora::calendar::test
