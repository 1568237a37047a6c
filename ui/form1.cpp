// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/form1.h"

#include <QEvent>
#include <QExposeEvent>
#include <QFile>
#include <QLabel>
#include <QPaintEvent>
#include <QResizeEvent>
#include <QWindow>

#include "calc/shape_catalogue.h"
#include "ui/accessible_roles.h"
#include "ui/caption_fit.h"
#include "ui/guard.h"
#include "ui/keyboard_navigation.h"
#include "ui/touch_scrolling.h"
#include "ui/window_errors.h"
#include "ui/window_fonts.h"

TForm1* Form1 = nullptr;

// The design picture is a resource of this static library, which the linker
// keeps only when it is named.
static void InitialiseResources() {
    Q_INIT_RESOURCE(resources);
}

namespace {

QByteArray DesignPicture() {
    InitialiseResources();
    QFile file(QStringLiteral(":/design_picture.jpg"));
    if (!file.open(QIODevice::ReadOnly)) {
        throw EResNotFound(u"The window's design picture is missing");
    }
    return file.readAll();
}

}  // namespace

TForm1::TForm1() : Canvas(this) {
    Form1 = this;
    // The window with the text drawn on it, and its picture box, as screen
    // readers meet them.
    InstallAccessibleRoles();
    // The controls are made in the window's font: laying their texts out in
    // Qt's default font first would load that font for nothing.
    setFont(WindowFont());
    setupUi(this);
    // Captions keep their place and grow where this font's text is wider
    // than the design allowed for.
    FitCaptions(this);

    Canvas.Font = TFont{font(), palette().color(QPalette::WindowText)};
    Canvas.BrushColor = palette().color(QPalette::Window);

    Image1->Picture.LoadFromBytes(DesignPicture(), u"jpg");
    // The lesson panel has no scroll bars: a swipe scrolls it.
    ScrollByTouch(Memo1);

    InstallArrowKeyNavigation(this, {Edit1, Edit2, Edit3, RadioGroup1, RadioButton1, RadioButton2,
                                     RadioButton3, RadioButton4, Button1, Edit4, Edit5, Edit6,
                                     Edit7, Edit8, Memo1, Button2, CheckBox1, CheckBox2});
    ConnectEvents();

    Timer1 = new QTimer(this);
    Timer1->setInterval(100);
    // Ticks never come closer than the interval: a coarse timer may fire a
    // little early, and a tick held up by a busy moment would otherwise be
    // followed by one brought forward.
    Timer1->setTimerType(Qt::PreciseTimer);
    connect(Timer1, &QTimer::timeout, this, [this] {
        Timer1->start();
        Guarded(Timer1, [this] { Timer1Timer(Timer1); });
    });
    Timer1->start();
    if (!Timer1->isActive()) {
        throw EOutOfResources(u"Not enough timers available");
    }

    frameWatch_.setInterval(25);
    connect(&frameWatch_, &QTimer::timeout, this,
            [this] { Guarded(this, [this] { WatchFrameMargins(); }); });
}

TForm1::~TForm1() {
    if (Form1 == this) {
        Form1 = nullptr;
    }
}

void TForm1::ConnectEvents() {
    // When a control raises its event: a radio button when it becomes
    // checked, a push button when clicked, a check box at every change.
    enum class Event { Checked, Clicked, Changed };
    struct Binding {
        QAbstractButton* control;
        Event event;
        void (::TForm1::*handler)();
    };
    const Binding bindings[] = {
        {RadioButton1, Event::Checked, &::TForm1::RadioButton1Click},
        {RadioButton2, Event::Checked, &::TForm1::RadioButton2Click},
        {RadioButton3, Event::Checked, &::TForm1::RadioButton3Click},
        {RadioButton4, Event::Checked, &::TForm1::RadioButton4Click},
        {Button1, Event::Clicked, &::TForm1::Button1Click},
        {Button2, Event::Clicked, &::TForm1::Button2Click},
        {CheckBox1, Event::Changed, &::TForm1::CheckBox1Click},
        {CheckBox2, Event::Changed, &::TForm1::CheckBox2Click},
    };
    for (const Binding& binding : bindings) {
        const auto run = [this, binding] {
            Guarded(binding.control, [this, binding] { (this->*binding.handler)(); });
        };
        switch (binding.event) {
            case Event::Checked:
                connect(binding.control, &QAbstractButton::toggled, this, [run](bool checked) {
                    if (checked) {
                        run();
                    }
                });
                break;
            case Event::Clicked:
                connect(binding.control, &QAbstractButton::clicked, this, run);
                break;
            case Event::Changed:
                connect(binding.control, &QAbstractButton::toggled, this, run);
                break;
        }
    }
}

QRadioButton* TForm1::RadioButtonOf(ShapeKind shape) const {
    const std::u16string_view name = FactsOf(shape).radioButton;
    return findChild<QRadioButton*>(
        QString::fromUtf16(name.data(), static_cast<qsizetype>(name.size())),
        Qt::FindDirectChildrenOnly);
}

ShapeKind TForm1::ShapeOf(const QRadioButton* button) const {
    for (const ShapeFacts& shape : kShapeCatalogue) {
        if (RadioButtonOf(shape.kind) == button) {
            return shape.kind;
        }
    }
    return kShapeCatalogue.front().kind;
}

void TForm1::SetChecked(QCheckBox* box, bool checked, void (::TForm1::*handler)()) {
    if (box->isChecked() == checked) {
        return;
    }
    {
        const QSignalBlocker quiet(box);
        box->setChecked(checked);
    }
    (this->*handler)();
}

QSize TForm1::OuterSize() const {
    return frameGeometry().size();
}

void TForm1::SetOuterSize(int width, int height) {
    outerSize_ = QSize(width, height);
    ApplyOuterSize();
}

void TForm1::ApplyOuterSize() {
    QWindow* const surface = windowHandle();
    const QMargins frame = surface != nullptr ? surface->frameMargins() : QMargins();
    appliedMargins_ = frame;
    const QSize client(outerSize_.width() - frame.left() - frame.right(),
                       outerSize_.height() - frame.top() - frame.bottom());
    // On the screen the window system resizes the window, as when the user
    // drags its frame.
    if (surface != nullptr && surface->isExposed()) {
        surface->resize(client);
    } else {
        resize(client);
    }
}

// The window manager reports the frame only after the window is shown; the
// outer size is corrected once it is known.
void TForm1::WatchFrameMargins() {
    const QMargins frame = windowHandle() != nullptr ? windowHandle()->frameMargins() : QMargins();
    if (frame != appliedMargins_ && outerSize_.isValid() && windowState() == Qt::WindowNoState) {
        ApplyOuterSize();
    }
    if (frame != QMargins() || --frameWatchesLeft_ <= 0) {
        frameWatch_.stop();
    }
}

void TForm1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (windowHandle() != nullptr) {
        windowHandle()->installEventFilter(this);
        // The platform window exists now; where it already knows its frame,
        // the outer size is right before the first paint.
        if (outerSize_.isValid() && windowHandle()->frameMargins() != appliedMargins_) {
            ApplyOuterSize();
        }
    }
    // The first control the user types into when the window first appears.
    if (!shownBefore_) {
        shownBefore_ = true;
        if (Edit1->isEnabled()) {
            Edit1->setFocus(Qt::ActiveWindowFocusReason);
        }
    }
    if (!event->spontaneous() && frameWatchesLeft_ == 0 && !frameWatch_.isActive()) {
        frameWatchesLeft_ = 40;
        frameWatch_.start();
    }
}

// Qt restores an uncovered area from its own copy of the window without a
// paint event; the window system would have repainted it. Repainting it here
// makes it lose what the ticker drew there, as the window's surface does.
bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == windowHandle() && event->type() == QEvent::Expose) {
        QT_WARNING_PUSH
        QT_WARNING_DISABLE_DEPRECATED
        const QRegion region = static_cast<QExposeEvent*>(event)->region();
        QT_WARNING_POP
        // A change of size repaints the window whole, so that no control
        // keeps pixels of the old size and no credit character stays where
        // the line no longer runs. The first expose after the window appears
        // is painted whole by Qt anyway; only later ones come from Qt's copy.
        if (!region.isEmpty() && wasExposed_) {
            update(size() != exposedSize_ ? QRegion(rect()) : region);
        }
        // The window left the screen (minimised, hidden): when it comes back
        // Qt shows its copy, where the window system repaints it whole.
        if (region.isEmpty()) {
            update();
        }
        wasExposed_ = !region.isEmpty();
        exposedSize_ = size();
    }
    return QWidget::eventFilter(watched, event);
}

void TForm1::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Canvas.Resized();
    update();
}

void TForm1::paintEvent(QPaintEvent* event) {
    Guarded(
        this, [this, event] { Canvas.Repainted(event->region()); }, ReportTime::AfterPaint);
}

void TForm1::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        // The drawing font follows every change of the window's font.
        Canvas.Font = TFont{font(), palette().color(QPalette::WindowText)};
    }
}
