#include "LayoutLoader.h"
#include "platform/BidiText.h"

#include "platform/ui/Colors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QVector>
#include <cmath>

namespace velmora::report {

namespace {

struct Context {
    QString origin; // file named in messages
    QString folder; // where blocks and images lie
};

[[noreturn]] void fail(const Context& ctx, const QString& what) {
    throw ReportError(ReportErrorKind::BadLayout, QStringLiteral("%1: %2").arg(ctx.origin, what));
}

void checkKeys(const Context& ctx, const QJsonObject& obj, const QStringList& allowed, const QString& where) {
    for (auto it = obj.begin(); it != obj.end(); ++it)
        if (!allowed.contains(it.key()))
            fail(ctx, QStringLiteral("%1: unknown property \"%2\"").arg(where, it.key()));
}

double number(const Context& ctx, const QJsonObject& obj, const QString& key, const QString& where,
              bool required, double fallback = 0) {
    const QJsonValue v = obj.value(key);
    if (v.isUndefined()) {
        if (required) fail(ctx, QStringLiteral("%1: \"%2\" is missing").arg(where, key));
        return fallback;
    }
    if (!v.isDouble() || !std::isfinite(v.toDouble()))
        fail(ctx, QStringLiteral("%1: \"%2\" must be a number").arg(where, key));
    return v.toDouble();
}

bool boolean(const Context& ctx, const QJsonObject& obj, const QString& key, const QString& where,
             bool fallback) {
    const QJsonValue v = obj.value(key);
    if (v.isUndefined()) return fallback;
    if (!v.isBool()) fail(ctx, QStringLiteral("%1: \"%2\" must be true or false").arg(where, key));
    return v.toBool();
}

QString string(const Context& ctx, const QJsonObject& obj, const QString& key, const QString& where,
               const QString& fallback = {}) {
    const QJsonValue v = obj.value(key);
    if (v.isUndefined()) return fallback;
    if (!v.isString()) fail(ctx, QStringLiteral("%1: \"%2\" must be a text").arg(where, key));
    return v.toString();
}

QColor colour(const Context& ctx, const QString& text, const QString& where) {
    QString t = text.trimmed();
    if (t.startsWith(QLatin1Char('#'))) {
        const QColor c(t);
        if (c.isValid()) return c;
    } else if (t.startsWith(QLatin1String("&H"), Qt::CaseInsensitive)) {
        if (t.endsWith(QLatin1Char('&'))) t.chop(1);
        bool ok = false;
        const quint32 value = t.mid(2).toUInt(&ok, 16);
        if (ok) return ui::vbColor(value);
    }
    fail(ctx, QStringLiteral("%1: \"%2\" is not a colour (#RRGGBB or &H00BBGGRR&)").arg(where, text));
}

FontSpec font(const Context& ctx, const QJsonValue& v, const FontSpec& fallback, const QString& where) {
    if (v.isUndefined()) return fallback;
    if (!v.isObject()) fail(ctx, QStringLiteral("%1: \"font\" must be an object").arg(where));
    const QJsonObject o = v.toObject();
    const QString w = where + QStringLiteral(" font");
    checkKeys(ctx, o, {"family", "size", "weight", "bold", "italic", "underline"}, w);
    FontSpec f = fallback;
    f.family = string(ctx, o, "family", w, fallback.family);
    if (f.family.trimmed().isEmpty()) fail(ctx, w + QStringLiteral(": empty family"));
    f.points = number(ctx, o, "size", w, false, fallback.points);
    if (f.points <= 0 || f.points > 200) fail(ctx, w + QStringLiteral(": size out of range"));
    f.weight = int(number(ctx, o, "weight", w, false, fallback.weight));
    if (boolean(ctx, o, "bold", w, false)) f.weight = 700;
    if (f.weight < 1 || f.weight > 1000) fail(ctx, w + QStringLiteral(": weight out of range"));
    f.italic = boolean(ctx, o, "italic", w, fallback.italic);
    f.underline = boolean(ctx, o, "underline", w, fallback.underline);
    return f;
}

int alignment(const Context& ctx, const QString& text, const QString& where) {
    if (text == QLatin1String("left")) return AlignLeftCode;
    if (text == QLatin1String("right")) return AlignRightCode;
    if (text == QLatin1String("center")) return AlignCenterCode;
    fail(ctx, QStringLiteral("%1: \"align\" must be left, right or center").arg(where));
}

int verticalAlignment(const Context& ctx, const QString& text, const QString& where) {
    if (text == QLatin1String("top")) return Qt::AlignTop;
    if (text == QLatin1String("center")) return Qt::AlignVCenter;
    if (text == QLatin1String("bottom")) return Qt::AlignBottom;
    fail(ctx, QStringLiteral("%1: \"valign\" must be top, center or bottom").arg(where));
}

// ---- styles and repeats: both are expanded on the JSON objects, before any
// element is built, so that what follows sees ordinary elements ----

using Styles = QHash<QString, QJsonObject>;

// The "styles" object of a layout or a block.
Styles readStyles(const Context& ctx, const QJsonValue& value, const QString& where) {
    Styles styles;
    if (value.isUndefined()) return styles;
    if (!value.isObject()) fail(ctx, QStringLiteral("%1: \"styles\" must be an object").arg(where));
    const QJsonObject o = value.toObject();
    for (auto it = o.begin(); it != o.end(); ++it) {
        const QString sw = QStringLiteral("%1: style \"%2\"").arg(where, it.key());
        if (!it.value().isObject()) fail(ctx, sw + QStringLiteral(" must be an object"));
        const QJsonObject style = it.value().toObject();
        if (style.contains(QLatin1String("name"))) fail(ctx, sw + QStringLiteral(" must not hold \"name\""));
        for (const char* key : {"style", "repeat", "each"})
            if (style.contains(QLatin1String(key)))
                fail(ctx, sw + QStringLiteral(" must not hold \"%1\"").arg(QLatin1String(key)));
        styles.insert(it.key(), style);
    }
    return styles;
}

// The element with the properties of its "style" beneath its own: the
// element's own win, and a font merges key by key. The style is looked up in
// `own` first (a block's styles), then in `outer` (the layout's).
QJsonObject applyStyle(const Context& ctx, const QJsonObject& eo, const Styles& own, const Styles* outer,
                       const QString& where) {
    const QJsonValue sv = eo.value(QLatin1String("style"));
    if (sv.isUndefined()) return eo;
    if (!sv.isString()) fail(ctx, QStringLiteral("%1: \"style\" must be a text").arg(where));
    const QString name = sv.toString();
    QJsonObject style;
    if (own.contains(name)) style = own.value(name);
    else if (outer && outer->contains(name)) style = outer->value(name);
    else fail(ctx, QStringLiteral("%1: unknown style \"%2\"").arg(where, name));
    QJsonObject merged = style;
    for (auto k = eo.begin(); k != eo.end(); ++k) {
        if (k.key() == QLatin1String("style")) continue;
        if (k.key() == QLatin1String("font") && k.value().isObject() && style.value("font").isObject()) {
            QJsonObject f = style.value("font").toObject();
            const QJsonObject mine = k.value().toObject();
            for (auto fk = mine.begin(); fk != mine.end(); ++fk) f[fk.key()] = fk.value();
            merged[k.key()] = f;
        } else {
            merged[k.key()] = k.value();
        }
    }
    return merged;
}

QJsonValue withIndex(const QJsonValue& v, const QString& index) {
    if (!v.isString()) return v;
    return v.toString().replace(QLatin1String("{i}"), index);
}

// An element with "repeat" as the elements it stands for; any other element
// as itself.
QList<QJsonObject> expandRepeat(const Context& ctx, const QJsonObject& eo, const QString& where) {
    const QString pattern = eo.value(QLatin1String("name")).toString();
    const QString ew = where + QLatin1Char('.') + pattern;
    if (!eo.contains(QLatin1String("repeat"))) {
        if (eo.contains(QLatin1String("each"))) fail(ctx, ew + QStringLiteral(": \"each\" needs \"repeat\""));
        return {eo};
    }
    const QJsonValue rv = eo.value(QLatin1String("repeat"));
    if (!rv.isObject()) fail(ctx, ew + QStringLiteral(": \"repeat\" must be an object"));
    const QJsonObject r = rv.toObject();
    const QString rw = ew + QStringLiteral(" repeat");
    checkKeys(ctx, r, {"lefts", "tops", "count", "left", "top", "step", "start"}, rw);
    const int forms = int(r.contains(QLatin1String("lefts"))) + int(r.contains(QLatin1String("tops"))) +
                      int(r.contains(QLatin1String("count")));
    if (forms != 1)
        fail(ctx, rw + QStringLiteral(": give exactly one of \"lefts\", \"tops\" or \"count\""));

    QString axis;
    QVector<double> positions;
    if (!r.contains(QLatin1String("count"))) {
        axis = r.contains(QLatin1String("lefts")) ? QStringLiteral("left") : QStringLiteral("top");
        const QString listKey = axis + QLatin1Char('s');
        for (const char* key : {"left", "top", "step"})
            if (r.contains(QLatin1String(key)))
                fail(ctx, rw + QStringLiteral(": \"%1\" goes with \"count\", not with \"%2\"")
                                   .arg(QLatin1String(key), listKey));
        const QJsonValue lv = r.value(listKey);
        if (!lv.isArray()) fail(ctx, rw + QStringLiteral(": \"%1\" must be a list of numbers").arg(listKey));
        for (const QJsonValue& v : lv.toArray()) {
            if (!v.isDouble() || !std::isfinite(v.toDouble()))
                fail(ctx, rw + QStringLiteral(": \"%1\" must be a list of numbers").arg(listKey));
            positions << v.toDouble();
        }
        if (positions.isEmpty()) fail(ctx, rw + QStringLiteral(": \"%1\" is an empty list").arg(listKey));
    } else {
        const double count = number(ctx, r, "count", rw, true);
        if (count < 1 || count != std::floor(count) || count > 10000)
            fail(ctx, rw + QStringLiteral(": \"count\" must be a whole number of at least 1"));
        if (!r.contains(QLatin1String("step"))) fail(ctx, rw + QStringLiteral(": a \"count\" needs a \"step\""));
        const double step = number(ctx, r, "step", rw, true);
        const bool hasLeft = r.contains(QLatin1String("left")), hasTop = r.contains(QLatin1String("top"));
        if (hasLeft == hasTop) fail(ctx, rw + QStringLiteral(": a \"count\" needs one of \"left\" or \"top\""));
        axis = hasLeft ? QStringLiteral("left") : QStringLiteral("top");
        const double first = number(ctx, r, axis, rw, true);
        for (int k = 0; k < int(count); ++k) positions << first + k * step;
    }
    const double start = number(ctx, r, "start", rw, false, 1);
    if (start != std::floor(start) || std::fabs(start) > 1e6)
        fail(ctx, rw + QStringLiteral(": \"start\" must be a whole number"));
    if (!pattern.contains(QLatin1String("{i}")))
        fail(ctx, ew + QStringLiteral(": the name of a repeated element must hold {i}"));

    QJsonObject each;
    const QJsonValue eachValue = eo.value(QLatin1String("each"));
    if (!eachValue.isUndefined()) {
        if (!eachValue.isObject()) fail(ctx, ew + QStringLiteral(": \"each\" must be an object"));
        each = eachValue.toObject();
        for (auto it = each.begin(); it != each.end(); ++it) {
            if (it.key() == QLatin1String("name") || it.key() == QLatin1String("repeat") ||
                it.key() == QLatin1String("each"))
                fail(ctx, ew + QStringLiteral(": \"each\" must not give \"%1\"").arg(it.key()));
            if (!it.value().isArray() || it.value().toArray().size() != positions.size())
                fail(ctx, ew + QStringLiteral(": \"each\" \"%1\" must give one value for each of the %2 elements")
                                   .arg(it.key())
                                   .arg(positions.size()));
        }
    }

    QList<QJsonObject> expanded;
    for (int k = 0; k < positions.size(); ++k) {
        const QString index = QString::number(qint64(start) + k);
        QJsonObject o = eo;
        o.remove(QLatin1String("repeat"));
        o.remove(QLatin1String("each"));
        o[axis] = positions[k];
        for (auto it = each.begin(); it != each.end(); ++it) o[it.key()] = it.value().toArray().at(k);
        for (const char* key : {"name", "caption", "field"})
            if (o.contains(QLatin1String(key))) o[QLatin1String(key)] = withIndex(o.value(QLatin1String(key)), index);
        expanded << o;
    }
    return expanded;
}

} // namespace


QString LayoutLoader::storedFolder() { return QStringLiteral(":/layouts"); }

QStringList LayoutLoader::storedNames() {
    QStringList names;
    const QDir dir(storedFolder());
    for (const QString& f : dir.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name))
        names << QFileInfo(f).completeBaseName();
    return names;
}

std::unique_ptr<ReportLayout> LayoutLoader::loadStored(const QString& name) {
    for (const QString& n : storedNames())
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return loadFile(storedFolder() + QLatin1Char('/') + n + QStringLiteral(".json"));
    throw ReportError(ReportErrorKind::BadLayout, QStringLiteral("لا يوجد تقرير باسم %1").arg(isolated(name)));
}

std::unique_ptr<ReportLayout> LayoutLoader::loadFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ReportError(ReportErrorKind::BadLayout, QStringLiteral("%1: cannot be read").arg(path));
    return parse(file.readAll(), path, QFileInfo(path).path());
}

std::unique_ptr<ReportLayout> LayoutLoader::parse(const QByteArray& json, const QString& origin,
                                                  const QString& folder) {
    const Context ctx{origin, folder};
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError)
        fail(ctx, QStringLiteral("JSON error at offset %1: %2").arg(error.offset).arg(error.errorString()));
    if (!doc.isObject()) fail(ctx, QStringLiteral("the file must hold one object"));
    const QJsonObject root = doc.object();
    checkKeys(ctx, root,
              {"name", "caption", "reportWidth", "margins", "orientation", "window", "font",
               "rightToLeft", "styles", "sections", "note"},
              QStringLiteral("layout"));

    auto layout = std::make_unique<ReportLayout>();
    ReportLayout& L = *layout;
    L.name_ = string(ctx, root, "name", "layout");
    if (L.name_.trimmed().isEmpty()) fail(ctx, QStringLiteral("\"name\" is missing"));
    const QString base = QFileInfo(origin).completeBaseName();
    if (origin.endsWith(QLatin1String(".json"), Qt::CaseInsensitive) &&
        base.compare(L.name_, Qt::CaseInsensitive) != 0)
        fail(ctx, QStringLiteral("\"name\" %1 differs from the file name").arg(L.name_));
    L.caption_ = string(ctx, root, "caption", "layout", QStringLiteral("Velmora"));
    L.reportWidth_ = number(ctx, root, "reportWidth", "layout", true);
    if (L.reportWidth_ <= 0) fail(ctx, QStringLiteral("\"reportWidth\" must be positive"));

    const QJsonValue margins = root.value("margins");
    if (margins.isDouble()) {
        const double m = margins.toDouble();
        L.margins_ = QMarginsF(m, m, m, m);
    } else if (margins.isObject()) {
        const QJsonObject m = margins.toObject();
        checkKeys(ctx, m, {"left", "top", "right", "bottom"}, "margins");
        L.margins_ = QMarginsF(number(ctx, m, "left", "margins", false, 200),
                               number(ctx, m, "top", "margins", false, 200),
                               number(ctx, m, "right", "margins", false, 200),
                               number(ctx, m, "bottom", "margins", false, 200));
    } else if (!margins.isUndefined()) {
        fail(ctx, QStringLiteral("\"margins\" must be a number or an object"));
    }
    if (L.margins_.left() < 0 || L.margins_.top() < 0 || L.margins_.right() < 0 || L.margins_.bottom() < 0)
        fail(ctx, QStringLiteral("margins must not be negative"));

    const QString orientation = string(ctx, root, "orientation", "layout", QStringLiteral("portrait"));
    if (orientation == QLatin1String("portrait")) L.orientation_ = PortraitCode;
    else if (orientation == QLatin1String("landscape")) L.orientation_ = LandscapeCode;
    else fail(ctx, QStringLiteral("\"orientation\" must be portrait or landscape"));

    L.windowWidth_ = L.orientation_ == LandscapeCode ? LandscapeWindowWidth : PortraitWindowWidth;
    L.windowHeight_ = 7410;
    const QJsonValue window = root.value("window");
    if (window.isObject()) {
        const QJsonObject w = window.toObject();
        checkKeys(ctx, w, {"width", "height"}, "window");
        L.windowWidth_ = number(ctx, w, "width", "window", false, L.windowWidth_);
        L.windowHeight_ = number(ctx, w, "height", "window", false, L.windowHeight_);
        if (L.windowWidth_ <= 0 || L.windowHeight_ <= 0) fail(ctx, QStringLiteral("window size must be positive"));
    } else if (!window.isUndefined()) {
        fail(ctx, QStringLiteral("\"window\" must be an object"));
    }

    L.defaultFont_ = font(ctx, root.value("font"), FontSpec{}, "layout");
    const bool rtlDefault = boolean(ctx, root, "rightToLeft", "layout", true);
    const Styles layoutStyles = readStyles(ctx, root.value("styles"), QStringLiteral("layout"));

    const QJsonValue sectionsValue = root.value("sections");
    if (!sectionsValue.isObject()) fail(ctx, QStringLiteral("\"sections\" must be an object"));
    const QJsonObject sections = sectionsValue.toObject();

    QSet<QString> seenSections;
    QSet<QString> seenNames;
    QHash<QString, PictureRef> images;

    for (auto sit = sections.begin(); sit != sections.end(); ++sit) {
        Section* section = nullptr;
        for (const auto& s : L.sections_)
            if (s->name().compare(sit.key(), Qt::CaseInsensitive) == 0) section = s.get();
        if (!section)
            fail(ctx, QStringLiteral("unknown section \"%1\" (Section1 to Section5)").arg(sit.key()));
        if (seenSections.contains(section->name()))
            fail(ctx, QStringLiteral("section %1 given twice").arg(section->name()));
        seenSections.insert(section->name());
        if (!sit.value().isObject()) fail(ctx, QStringLiteral("section %1 must be an object").arg(sit.key()));
        const QJsonObject so = sit.value().toObject();
        const QString where = section->name();
        checkKeys(ctx, so, {"height", "use", "offset", "change", "elements", "note"}, where);
        section->height_ = number(ctx, so, "height", where, false, 0);
        if (section->height_ < 0) fail(ctx, where + QStringLiteral(": negative height"));

        // The element objects of the section: a shared block first (moved
        // and changed as asked), then the section's own.
        QList<QJsonObject> objects;
        const QString use = string(ctx, so, "use", where);
        if (!use.isEmpty()) {
            const QString blockPath = folder + QStringLiteral("/blocks/") + use + QStringLiteral(".json");
            QFile bf(blockPath);
            if (!bf.open(QIODevice::ReadOnly)) fail(ctx, QStringLiteral("%1: block \"%2\" not found").arg(where, use));
            const QJsonDocument bd = QJsonDocument::fromJson(bf.readAll(), &error);
            if (error.error != QJsonParseError::NoError || !bd.isObject() ||
                !bd.object().value("elements").isArray())
                fail(ctx, QStringLiteral("%1: block \"%2\" is not a sound block").arg(where, use));
            const QString bw = QStringLiteral("%1 block %2").arg(where, use);
            checkKeys(ctx, bd.object(), {"elements", "styles", "note"}, bw);
            const Styles blockStyles = readStyles(ctx, bd.object().value("styles"), bw);
            // Block elements: repeats expanded and styles applied (the
            // block's own styles before the layout's), then moved, then
            // changed.
            QList<QJsonObject> blockObjects;
            for (const QJsonValue& bv : bd.object().value("elements").toArray()) {
                if (!bv.isObject()) fail(ctx, bw + QStringLiteral(": every element must be an object"));
                for (const QJsonObject& one : expandRepeat(ctx, bv.toObject(), bw))
                    blockObjects << applyStyle(ctx, one, blockStyles, &layoutStyles,
                                               bw + QLatin1Char('.') + one.value("name").toString());
            }
            double dx = 0, dy = 0;
            const QJsonValue off = so.value("offset");
            if (!off.isUndefined()) {
                const QJsonArray a = off.toArray();
                if (!off.isArray() || a.size() != 2 || !a[0].isDouble() || !a[1].isDouble())
                    fail(ctx, where + QStringLiteral(": \"offset\" must be [dx, dy]"));
                dx = a[0].toDouble();
                dy = a[1].toDouble();
            }
            const QJsonValue changeValue = so.value("change");
            if (!changeValue.isUndefined() && !changeValue.isObject())
                fail(ctx, where + QStringLiteral(": \"change\" must be an object"));
            const QJsonObject changes = changeValue.toObject();
            QSet<QString> used;
            for (QJsonObject eo : blockObjects) {
                if (eo.contains("left")) eo["left"] = eo.value("left").toDouble() + dx;
                if (eo.contains("top")) eo["top"] = eo.value("top").toDouble() + dy;
                const QString ename = eo.value("name").toString();
                bool removed = false;
                for (auto cit = changes.begin(); cit != changes.end(); ++cit) {
                    if (cit.key().compare(ename, Qt::CaseInsensitive) != 0) continue;
                    used.insert(cit.key());
                    if (!cit.value().isObject())
                        fail(ctx, QStringLiteral("%1: change of %2 must be an object").arg(where, ename));
                    // A style named in a change brings its properties over
                    // the element's, beneath the change's own.
                    const QJsonObject co = applyStyle(ctx, cit.value().toObject(), layoutStyles, nullptr,
                                                      where + QLatin1Char('.') + ename);
                    for (auto k = co.begin(); k != co.end(); ++k) {
                        if (k.key() == QLatin1String("remove")) removed = k.value().toBool();
                        else eo[k.key()] = k.value();
                    }
                }
                if (!removed) objects << eo;
            }
            for (auto cit = changes.begin(); cit != changes.end(); ++cit)
                if (!used.contains(cit.key()))
                    fail(ctx, QStringLiteral("%1: block \"%2\" has no element %3").arg(where, use, cit.key()));
        } else if (so.contains("offset") || so.contains("change")) {
            fail(ctx, where + QStringLiteral(": \"offset\" and \"change\" need \"use\""));
        }
        const QJsonValue ev = so.value("elements");
        if (!ev.isUndefined() && !ev.isArray()) fail(ctx, where + QStringLiteral(": \"elements\" must be a list"));
        for (const QJsonValue& v : ev.toArray()) {
            if (!v.isObject()) fail(ctx, where + QStringLiteral(": every element must be an object"));
            for (const QJsonObject& one : expandRepeat(ctx, v.toObject(), where))
                objects << applyStyle(ctx, one, layoutStyles, nullptr,
                                      where + QLatin1Char('.') + one.value("name").toString());
        }

        for (const QJsonObject& eo : objects) {
            auto e = std::make_unique<Element>();
            e->section_ = section;
            e->name_ = string(ctx, eo, "name", where);
            if (e->name_.trimmed().isEmpty()) fail(ctx, where + QStringLiteral(": an element has no name"));
            const QString ew = where + QLatin1Char('.') + e->name_;
            if (seenNames.contains(e->name_.toLower()))
                fail(ctx, QStringLiteral("element name %1 used twice (names are compared without regard to case)")
                              .arg(e->name_));
            seenNames.insert(e->name_.toLower());

            const QString type = string(ctx, eo, "type", ew);
            QStringList allowed = {"name", "type", "left", "top", "width", "height", "hidden", "note"};
            const QStringList textKeys = {"font", "align", "valign", "rtl", "wrap", "back", "color", "border", "grow"};
            if (type == QLatin1String("label")) {
                e->kind_ = ElementKind::Label;
                allowed << textKeys << "caption" << "rotate";
            } else if (type == QLatin1String("field")) {
                e->kind_ = ElementKind::Field;
                allowed << textKeys << "field";
            } else if (type == QLatin1String("box")) {
                e->kind_ = ElementKind::Box;
                allowed << "fill" << "rounded" << "outline";
            } else if (type == QLatin1String("line")) {
                e->kind_ = ElementKind::Line;
                allowed << "dotted" << "color";
            } else if (type == QLatin1String("picture")) {
                e->kind_ = ElementKind::Picture;
                allowed << "image" << "back";
            } else {
                fail(ctx, QStringLiteral("%1: unknown type \"%2\" (label, field, box, line, picture)").arg(ew, type));
            }
            checkKeys(ctx, eo, allowed, ew);

            e->left_ = number(ctx, eo, "left", ew, true);
            e->top_ = number(ctx, eo, "top", ew, true);
            e->width_ = number(ctx, eo, "width", ew, true);
            e->height_ = number(ctx, eo, "height", ew, true);
            e->visible_ = !boolean(ctx, eo, "hidden", ew, false);

            // In range: inside the report width and inside its section.
            if (e->left_ < 0 || e->top_ < 0 || e->width_ < 0 || e->height_ < 0)
                fail(ctx, ew + QStringLiteral(": negative position or size"));
            if (e->left_ + e->width_ > L.reportWidth_ + 0.5)
                fail(ctx, QStringLiteral("%1: reaches %2, beyond the report width %3")
                              .arg(ew).arg(e->left_ + e->width_).arg(L.reportWidth_));
            if (e->top_ + e->height_ > section->height_ + 0.5)
                fail(ctx, QStringLiteral("%1: reaches %2, below the section height %3")
                              .arg(ew).arg(e->top_ + e->height_).arg(section->height_));

            if (e->isText()) {
                e->font_ = font(ctx, eo.value("font"), L.defaultFont_, ew);
                e->alignment_ = alignment(ctx, string(ctx, eo, "align", ew, QStringLiteral("left")), ew);
                e->verticalAlignment_ = verticalAlignment(ctx, string(ctx, eo, "valign", ew, QStringLiteral("top")), ew);
                e->rightToLeft_ = boolean(ctx, eo, "rtl", ew, rtlDefault);
                e->wordWrap_ = boolean(ctx, eo, "wrap", ew, true);
                if (eo.contains("back")) e->backColor_ = colour(ctx, string(ctx, eo, "back", ew), ew);
                if (eo.contains("color")) e->foreColor_ = colour(ctx, string(ctx, eo, "color", ew), ew);
                e->outlined_ = boolean(ctx, eo, "border", ew, false);
                e->grows_ = boolean(ctx, eo, "grow", ew, false);
                if (e->kind_ == ElementKind::Label) {
                    e->caption_ = string(ctx, eo, "caption", ew);
                    e->rotation_ = int(number(ctx, eo, "rotate", ew, false, 0));
                    if (e->rotation_ != 0 && e->rotation_ != 90 && e->rotation_ != 270)
                        fail(ctx, ew + QStringLiteral(": \"rotate\" must be 0, 90 or 270"));
                } else {
                    e->dataField_ = string(ctx, eo, "field", ew);
                    if (e->dataField_.trimmed().isEmpty()) fail(ctx, ew + QStringLiteral(": \"field\" is missing"));
                }
            } else if (e->kind_ == ElementKind::Box) {
                e->outlined_ = boolean(ctx, eo, "outline", ew, true);
                e->rounded_ = boolean(ctx, eo, "rounded", ew, false);
                const QString fill = string(ctx, eo, "fill", ew, QStringLiteral("none"));
                if (fill == QLatin1String("none")) e->backColor_ = QColor();
                else if (fill == QLatin1String("shaded")) e->backColor_ = shadedColor();
                else if (fill == QLatin1String("white")) e->backColor_ = QColor(Qt::white);
                else if (fill == QLatin1String("black")) e->backColor_ = QColor(Qt::black);
                else e->backColor_ = colour(ctx, fill, ew);
            } else if (e->kind_ == ElementKind::Line) {
                e->dotted_ = boolean(ctx, eo, "dotted", ew, false);
                if (eo.contains("color")) e->foreColor_ = colour(ctx, string(ctx, eo, "color", ew), ew);
            } else if (e->kind_ == ElementKind::Picture) {
                if (eo.contains("back")) e->backColor_ = colour(ctx, string(ctx, eo, "back", ew), ew);
                const QString image = string(ctx, eo, "image", ew);
                if (!image.isEmpty()) {
                    PictureRef& pic = images[image];
                    if (!pic) {
                        QImage img(folder + QLatin1Char('/') + image);
                        if (img.isNull()) fail(ctx, QStringLiteral("%1: image \"%2\" cannot be read").arg(ew, image));
                        pic = std::make_shared<const QImage>(img);
                    }
                    e->picture_ = pic;
                }
            }
            section->elements_.push_back(std::move(e));
        }
    }
    return layout;
}

} // namespace velmora::report
