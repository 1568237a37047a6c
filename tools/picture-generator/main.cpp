// SPDX-License-Identifier: GPL-3.0-or-later
// Draws the four shape pictures of the lessons and the window's design picture:
//
//   picture-generator [ROOT]
//
// writes ROOT/data/obd.jpg, troj.jpg, lich.jpg, kruz.jpg and
// ROOT/ui/design_picture.jpg (ROOT defaults to the current directory).
//
// Every picture is 284 x 260 pixels on white, a baseline JFIF JPEG with three
// colour components and 96 dots per inch. The window's picture box shows only
// the top-left 273 x 257 pixels, so everything is drawn inside the top-left
// 265 x 250 pixels.
//
// Text uses Liberation Sans, loaded from its files so that the result does not
// depend on which fonts fontconfig would pick; set PICTURE_FONT_DIR to use
// another folder holding LiberationSans-{Regular,Italic,Bold}.ttf.

#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <numbers>

namespace {

constexpr int kWidth = 284;
constexpr int kHeight = 260;
constexpr double kSafeWidth = 265;
constexpr double kCentreX = kSafeWidth / 2;
// 96 dots per inch; Qt's JPEG writer rounds 3780 * 0.0254 = 96.01 to 96.
constexpr int kDotsPerMeter = 3780;
// The shape pictures are drawings: a high quality keeps lines and letters clean.
constexpr int kShapeQuality = 92;
// The design picture is kept small (about 4 KB); this quality gives that size.
constexpr int kDesignQuality = 60;

const char kDefaultFontDir[] = "/usr/share/fonts/truetype/liberation";
const char kFontFamily[] = "Liberation Sans";

const QColor kInk(0, 0, 0);
const QColor kFill(221, 235, 247);
const QColor kDimension(64, 64, 64);
const QColor kAccent(198, 40, 40);  // height v and radius r
const QColor kBoxFill(246, 246, 242);
const QColor kBoxBorder(184, 184, 184);
const QColor kCaption(85, 85, 85);

// Heights, in pixels, of the texts.
constexpr double kHeadingSize = 15;
constexpr double kLabelSize = 17;
constexpr double kFormulaSize = 16;
constexpr double kCaptionSize = 13;

QFont MakeFont(double pixelSize, bool italic = false, bool bold = false) {
    QFont font(QString::fromLatin1(kFontFamily));
    font.setPixelSize(qRound(pixelSize));
    font.setItalic(italic);
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

// Loads the three faces of Liberation Sans; false when one is missing.
bool LoadFonts() {
    QString dir = qEnvironmentVariable("PICTURE_FONT_DIR", QString::fromLatin1(kDefaultFontDir));
    for (const char* face : {"Regular", "Italic", "Bold"}) {
        QString path = dir + QStringLiteral("/LiberationSans-%1.ttf").arg(QLatin1String(face));
        int id = QFontDatabase::addApplicationFont(path);
        if (id < 0 ||
            !QFontDatabase::applicationFontFamilies(id).contains(QLatin1String(kFontFamily))) {
            std::fprintf(stderr, "cannot load the font %s\n", qPrintable(path));
            return false;
        }
    }
    return true;
}

QPointF Unit(QPointF v) {
    double length = std::hypot(v.x(), v.y());
    return v / length;
}

// Draws `text` so that the centre of its ink lies on `centre`.
void DrawCentred(QPainter& p, const QFont& font, QPointF centre, const QString& text) {
    QRectF ink = QFontMetricsF(font).tightBoundingRect(text);
    p.setFont(font);
    p.drawText(centre - ink.center(), text);
}

// A formula split into runs: Latin letters (the quantities) are set in italic,
// digits, operators, brackets, the dot, pi and the exponent upright. "_x" sets
// the one character x as a subscript (v_a is the height on side a).
struct FormulaRun {
    QString text;
    bool italic;
    bool subscript;
};

// Subscripts are set smaller and below the baseline.
constexpr double kSubscriptScale = 0.7;
constexpr double kSubscriptDrop = 0.22;

QList<FormulaRun> SplitFormula(const QString& formula) {
    QList<FormulaRun> runs;
    for (qsizetype i = 0; i < formula.size(); ++i) {
        bool subscript = formula[i] == u'_' && i + 1 < formula.size();
        if (subscript) {
            ++i;
        }
        QChar ch = formula[i];
        bool italic = ch.isLetter() && ch.unicode() < 0x80;
        if (runs.isEmpty() || runs.back().italic != italic || runs.back().subscript != subscript) {
            runs.push_back({QString(), italic, subscript});
        }
        runs.back().text += ch;
    }
    return runs;
}

QFont RunFont(const FormulaRun& run, double size) {
    return MakeFont(run.subscript ? size * kSubscriptScale : size, run.italic);
}

// Width of `formula` as DrawFormula sets it.
double FormulaWidth(const QString& formula, double size) {
    double width = 0;
    for (const FormulaRun& run : SplitFormula(formula)) {
        width += QFontMetricsF(RunFont(run, size)).horizontalAdvance(run.text);
    }
    return width;
}

// Draws `formula` starting at `origin` on its baseline.
void DrawFormula(QPainter& p, QPointF origin, const QString& formula, double size) {
    double x = origin.x();
    for (const FormulaRun& run : SplitFormula(formula)) {
        QFont font = RunFont(run, size);
        p.setFont(font);
        p.drawText(QPointF(x, origin.y() + (run.subscript ? size * kSubscriptDrop : 0)), run.text);
        x += QFontMetricsF(font).horizontalAdvance(run.text);
    }
}

// Draws a formula "left = right" with its "=" starting at `equalsX`.
void DrawFormulaAligned(QPainter& p, double equalsX, double baseline, const QString& formula,
                        double size) {
    qsizetype split = formula.indexOf(QLatin1String(" = "));
    QString left = formula.left(split);
    DrawFormula(p, QPointF(equalsX - FormulaWidth(left, size), baseline), left, size);
    DrawFormula(p, QPointF(equalsX, baseline), formula.mid(split), size);
}

// A filled arrowhead in the current pen's colour whose tip is `tip`, pointing
// away from `from`.
void DrawArrowHead(QPainter& p, QPointF tip, QPointF from, double length = 8,
                   double halfWidth = 3) {
    QPointF back = Unit(from - tip);
    QPointF side(-back.y(), back.x());
    QPolygonF head;
    head << tip << tip + back * length + side * halfWidth << tip + back * length - side * halfWidth;
    QColor colour = p.pen().color();
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPolygon(head);
    p.restore();
}

// A line from `a` to `b` with an arrowhead at both ends, in the current pen.
void DrawDoubleArrow(QPainter& p, QPointF a, QPointF b, double headLength = 8) {
    QPointF along = Unit(b - a);
    // The line stops inside the heads so that its cap does not blunt the tips.
    p.drawLine(a + along * (headLength - 1), b - along * (headLength - 1));
    DrawArrowHead(p, a, b, headLength);
    DrawArrowHead(p, b, a, headLength);
}

// The small square that marks a right angle at `corner` between the unit
// directions `u` and `w`.
void DrawRightAngle(QPainter& p, QPointF corner, QPointF u, QPointF w, double size = 9) {
    QPainterPath mark;
    mark.moveTo(corner + u * size);
    mark.lineTo(corner + u * size + w * size);
    mark.lineTo(corner + w * size);
    p.save();
    p.setBrush(Qt::NoBrush);
    p.drawPath(mark);
    p.restore();
}

// Puts `label` beside the side from `from` to `to`, `distance` pixels from its
// middle on the side away from `inside`.
void LabelSide(QPainter& p, QPointF from, QPointF to, QPointF inside, const QString& label,
               double distance = 13) {
    QPointF middle = (from + to) / 2;
    QPointF along = Unit(to - from);
    QPointF normal(-along.y(), along.x());
    QPointF toInside = inside - middle;
    if (normal.x() * toInside.x() + normal.y() * toInside.y() > 0) {
        normal = -normal;
    }
    p.setPen(kInk);
    DrawCentred(p, MakeFont(kLabelSize, true), middle + normal * distance, label);
}

// Puts the vertex name `label` outside the shape, `distance` pixels from
// `vertex` in the direction away from `inside`.
void LabelVertex(QPainter& p, QPointF vertex, QPointF inside, const QString& label,
                 double distance = 13) {
    p.setPen(kInk);
    DrawCentred(p, MakeFont(kLabelSize, true), vertex + Unit(vertex - inside) * distance, label);
}

void DrawHeading(QPainter& p, const QString& heading) {
    p.setPen(kInk);
    QFont font = MakeFont(kHeadingSize, false, true);
    double width = QFontMetricsF(font).horizontalAdvance(heading);
    p.setFont(font);
    p.drawText(QPointF(kCentreX - width / 2, 20), heading);
}

// The box under the shape with the two formulas, each after its name. The
// formulas' "=" signs line up, after the wider name when the names are long.
void DrawFormulaBox(QPainter& p, const QString& perimeter, const QString& area,
                    const QString& perimeterCaption = QStringLiteral("Obvod"),
                    const QString& areaCaption = QStringLiteral("Obsah")) {
    QRectF box(14, 184, kSafeWidth - 28, 60);
    p.setPen(QPen(kBoxBorder, 1));
    p.setBrush(kBoxFill);
    p.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);

    const QFont captionFont = MakeFont(kCaptionSize);
    const QFontMetricsF captionMetrics(captionFont);
    const double captionX = box.left() + 12;
    const double captionWidth = std::max(captionMetrics.horizontalAdvance(perimeterCaption),
                                         captionMetrics.horizontalAdvance(areaCaption));
    const double equalsX = std::max(box.left() + 96, std::round(captionX + captionWidth + 24));
    const double rows[] = {box.top() + 24, box.top() + 49};
    const QString captions[] = {perimeterCaption, areaCaption};
    const QString formulas[] = {perimeter, area};
    for (int i = 0; i < 2; ++i) {
        p.setPen(kCaption);
        p.setFont(captionFont);
        p.drawText(QPointF(captionX, rows[i]), captions[i]);
        p.setPen(kInk);
        DrawFormulaAligned(p, equalsX, rows[i], formulas[i], kFormulaSize);
    }
}

QPen OutlinePen() {
    QPen pen(kInk, 2);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

QPen DimensionPen() {
    return QPen(kDimension, 1);
}

QPen HeightPen() {
    QPen pen(kAccent, 1.6);
    pen.setDashPattern({4, 3});
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

void DrawOutline(QPainter& p, const QPolygonF& shape) {
    p.setPen(OutlinePen());
    p.setBrush(kFill);
    p.drawPolygon(shape);
}

void DrawRectangle(QPainter& p) {
    DrawHeading(p, QStringLiteral("Obdélník"));
    const QRectF r(52, 42, 160, 92);
    DrawOutline(p, QPolygonF(r));
    p.setPen(QPen(kInk, 1));
    DrawRightAngle(p, r.bottomLeft(), QPointF(1, 0), QPointF(0, -1));

    // Side a: dimension line under the rectangle.
    const double aY = r.bottom() + 20;
    p.setPen(DimensionPen());
    p.drawLine(QPointF(r.left(), r.bottom() + 4), QPointF(r.left(), aY + 5));
    p.drawLine(QPointF(r.right(), r.bottom() + 4), QPointF(r.right(), aY + 5));
    DrawDoubleArrow(p, QPointF(r.left(), aY), QPointF(r.right(), aY));
    p.setPen(kInk);
    DrawCentred(p, MakeFont(kLabelSize, true), QPointF(r.center().x(), aY + 13),
                QStringLiteral("a"));

    // Side b: dimension line at the right.
    const double bX = r.right() + 20;
    p.setPen(DimensionPen());
    p.drawLine(QPointF(r.right() + 4, r.top()), QPointF(bX + 5, r.top()));
    p.drawLine(QPointF(r.right() + 4, r.bottom()), QPointF(bX + 5, r.bottom()));
    DrawDoubleArrow(p, QPointF(bX, r.top()), QPointF(bX, r.bottom()));
    p.setPen(kInk);
    DrawCentred(p, MakeFont(kLabelSize, true), QPointF(bX + 13, r.center().y()),
                QStringLiteral("b"));

    DrawFormulaBox(p, QStringLiteral("o = 2a + 2b"), QStringLiteral("S = ab"));
}

void DrawTriangle(QPainter& p) {
    DrawHeading(p, QStringLiteral("Trojúhelník"));
    // Vertices A, B, C anticlockwise, each side named after the vertex opposite
    // it: a = BC at the bottom, so that the height from A falls onto side a.
    const QPointF a(98, 48), b(38, 146), c(226, 146);
    const QPointF inside = (a + b + c) / 3;
    DrawOutline(p, QPolygonF({b, c, a}));

    const QPointF foot(a.x(), b.y());
    p.setPen(HeightPen());
    p.drawLine(a, foot);
    p.setPen(QPen(kAccent, 1));
    DrawRightAngle(p, foot, QPointF(1, 0), QPointF(0, -1), 8);
    DrawFormula(p, QPointF(a.x() + 5, (a.y() + foot.y()) / 2 + 10), QStringLiteral("v_a"),
                kLabelSize);

    LabelSide(p, b, c, inside, QStringLiteral("a"));
    LabelSide(p, c, a, inside, QStringLiteral("b"));
    LabelSide(p, a, b, inside, QStringLiteral("c"));
    LabelVertex(p, a, inside, QStringLiteral("A"));
    LabelVertex(p, b, inside, QStringLiteral("B"));
    LabelVertex(p, c, inside, QStringLiteral("C"));

    DrawFormulaBox(p, QStringLiteral("o = a + b + c"), QStringLiteral("S = a·v_a/2"));
}

void DrawTrapezoid(QPainter& p) {
    DrawHeading(p, QStringLiteral("Lichoběžník"));
    // a at the bottom and c at the top are the parallel sides; b and d the legs.
    const QPointF bottomLeft(26, 146), bottomRight(238, 146);
    const QPointF topRight(178, 52), topLeft(72, 52);
    const QPointF inside = (bottomLeft + bottomRight + topRight + topLeft) / 4;
    DrawOutline(p, QPolygonF({bottomLeft, bottomRight, topRight, topLeft}));

    const double heightX = 154;
    p.setPen(HeightPen());
    p.drawLine(QPointF(heightX, topLeft.y()), QPointF(heightX, bottomLeft.y()));
    p.setPen(QPen(kAccent, 1));
    DrawRightAngle(p, QPointF(heightX, bottomLeft.y()), QPointF(1, 0), QPointF(0, -1), 8);
    DrawCentred(p, MakeFont(kLabelSize, true),
                QPointF(heightX + 11, (topLeft.y() + bottomLeft.y()) / 2 + 4), QStringLiteral("v"));

    LabelSide(p, bottomLeft, bottomRight, inside, QStringLiteral("a"));
    LabelSide(p, bottomRight, topRight, inside, QStringLiteral("b"));
    LabelSide(p, topRight, topLeft, inside, QStringLiteral("c"));
    LabelSide(p, topLeft, bottomLeft, inside, QStringLiteral("d"));

    DrawFormulaBox(p, QStringLiteral("o = a + b + c + d"), QStringLiteral("S = (a + c)·v/2"));
}

// The kružnice is the curve, with a length; the kruh is the disc it bounds,
// with an area. The picture names both and pairs each with its formula.
void DrawCircle(QPainter& p) {
    DrawHeading(p, QStringLiteral("Kružnice a kruh"));
    const QPointF centre(kCentreX - 16, 102);
    const double radius = 64;
    p.setPen(OutlinePen());
    p.setBrush(kFill);
    p.drawEllipse(centre, radius, radius);

    // The radius from the centre up to the right.
    const double angle = 35 * std::numbers::pi / 180;
    const QPointF direction(std::cos(angle), -std::sin(angle));
    const QPointF end = centre + direction * radius;
    p.setPen(QPen(kAccent, 1.6));
    p.drawLine(centre, end - direction * 7);
    DrawArrowHead(p, end, centre, 9, 3.5);
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawEllipse(centre, 2.6, 2.6);

    const QPointF normal(direction.y(), -direction.x());  // up and to the left
    p.setPen(kAccent);
    DrawCentred(p, MakeFont(kLabelSize, true), (centre + end) / 2 + normal * 11,
                QStringLiteral("r"));

    // "kruh" inside the disc, "kružnice" outside with a leader to the curve.
    const QFont nameFont = MakeFont(kCaptionSize + 1);
    p.setPen(kInk);
    DrawCentred(p, nameFont, centre + QPointF(-6, 34), QStringLiteral("kruh"));
    const double leaderAngle = -40 * std::numbers::pi / 180;
    const QPointF onCurve =
        centre + QPointF(std::cos(leaderAngle), -std::sin(leaderAngle)) * radius;
    const QPointF nameAt(onCurve.x() + 42, onCurve.y() + 14);
    p.setPen(QPen(kDimension, 1));
    p.drawLine(onCurve, QPointF(nameAt.x() - 28, nameAt.y() - 6));
    p.setPen(kInk);
    DrawCentred(p, nameFont, nameAt, QStringLiteral("kružnice"));

    DrawFormulaBox(p, QStringLiteral("o = 2πr"), QStringLiteral("S = πr²"),
                   QStringLiteral("délka kružnice"), QStringLiteral("obsah kruhu"));
}

// The sketch the window shows before it loads its first picture: a rectangle,
// its sides a and b as dimension arrows, and the two formulas under it.
void DrawDesignSketch(QPainter& p) {
    const QRectF r(67, 26, 130, 74);
    p.setPen(OutlinePen());
    p.setBrush(Qt::NoBrush);
    p.drawRect(r);

    QPen arrowPen(kInk, 1.2);
    p.setPen(arrowPen);
    const double aY = r.bottom() + 14;
    DrawDoubleArrow(p, QPointF(r.left(), aY), QPointF(r.right(), aY));
    const double bX = r.right() + 14;
    DrawDoubleArrow(p, QPointF(bX, r.top()), QPointF(bX, r.bottom()));

    const QFont font = MakeFont(18);
    p.setPen(kInk);
    DrawCentred(p, font, QPointF(r.center().x(), aY + 15), QStringLiteral("a"));
    DrawCentred(p, font, QPointF(bX + 13, r.center().y()), QStringLiteral("b"));

    p.setFont(font);
    QFontMetricsF metrics(font);
    const QString formulas[] = {QStringLiteral("o = 2a + 2b"), QStringLiteral("S = ab")};
    const double baselines[] = {172, 204};
    for (int i = 0; i < 2; ++i) {
        double width = metrics.horizontalAdvance(formulas[i]);
        p.drawText(QPointF(r.center().x() - width / 2, baselines[i]), formulas[i]);
    }
}

bool WritePicture(const QString& path, int quality, const std::function<void(QPainter&)>& draw) {
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    image.setDotsPerMeterX(kDotsPerMeter);
    image.setDotsPerMeterY(kDotsPerMeter);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        draw(p);
    }
    QImageWriter writer(path, "jpeg");
    writer.setQuality(quality);
    writer.setProgressiveScanWrite(false);
    writer.setOptimizedWrite(false);
    if (!writer.write(image)) {
        std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(path),
                     qPrintable(writer.errorString()));
        return false;
    }
    std::printf("%s  %lld bytes\n", qPrintable(path), static_cast<long long>(QFile(path).size()));
    return true;
}

// The program's icon: a rectangle, a triangle and a circle overlapping on a
// transparent square, drawn for one edge length so that small sizes stay
// sharp.
QImage DrawIcon(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 64.0, size / 64.0);
    const double line = size <= 16 ? 4.0 : size <= 32 ? 3.0 : 2.0;
    p.setPen(QPen(kInk, line, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(kFill);
    p.drawRect(QRectF(4, 6, 40, 28));
    p.setBrush(QColor(255, 224, 130));
    p.drawPolygon(QPolygonF({QPointF(6, 58), QPointF(30, 22), QPointF(42, 58)}));
    p.setPen(QPen(kAccent.darker(130), line));
    p.setBrush(QColor(239, 154, 154));
    p.drawEllipse(QPointF(45, 41), 15, 15);
    return image;
}

bool WriteIcons(const QDir& root) {
    bool ok = true;
    for (int size : {16, 32, 48, 64, 128, 256}) {
        const QString path = root.filePath(QStringLiteral("app/icons/geometrie-%1.png").arg(size));
        if (!DrawIcon(size).save(path, "png")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            ok = false;
        }
    }
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    if (argc > 2) {
        std::fprintf(stderr, "usage: picture-generator [ROOT]\n");
        return 2;
    }
    const QDir root(argc == 2 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath());
    if (!root.exists(QStringLiteral("data")) || !root.exists(QStringLiteral("ui"))) {
        std::fprintf(stderr, "%s has no data/ and ui/ folders\n", qPrintable(root.absolutePath()));
        return 2;
    }
    if (!LoadFonts()) {
        return 1;
    }

    struct Picture {
        const char* path;
        int quality;
        void (*draw)(QPainter&);
    };
    const Picture pictures[] = {
        {"data/obd.jpg", kShapeQuality, DrawRectangle},
        {"data/troj.jpg", kShapeQuality, DrawTriangle},
        {"data/lich.jpg", kShapeQuality, DrawTrapezoid},
        {"data/kruz.jpg", kShapeQuality, DrawCircle},
        {"ui/design_picture.jpg", kDesignQuality, DrawDesignSketch},
    };
    bool ok = true;
    for (const Picture& picture : pictures) {
        ok = WritePicture(root.filePath(QLatin1String(picture.path)), picture.quality,
                          picture.draw) &&
             ok;
    }
    ok = WriteIcons(root) && ok;
    return ok ? 0 : 1;
}
