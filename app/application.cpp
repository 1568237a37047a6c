// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/application.h"

#include <QEvent>
#include <QFileInfo>
#include <QIcon>
#include <QPointer>
#include <QScreen>
#include <QTranslator>

#include "app/error_box.h"
#include "app/error_text.h"
#include "app/event_loop.h"
#include "app/modal_box.h"
#include "app/pointer_leave.h"
#include "app/program_file.h"
#include "app/qt_translations.h"
#include "app/screen_changes.h"
#include "app/screen_reader_mirror.h"
#include "app/session_end.h"
#include "app/show_request.h"
#include "app/title.h"
#include "app/user_locale.h"
#include "app/window_menu.h"
#include "app/window_placement.h"
#include "content/jpeg_picture.h"
#include "ui/caption_fit.h"
#include "ui/form1.h"
#include "ui/guard.h"
#include "ui/hints.h"
#include "ui/layout_scaling.h"
#include "ui/window_fonts.h"

// The icons are a resource of this static library, which the linker keeps
// only when it is named. Its file has a name of its own: resource files of
// the same name in two libraries define the same initialiser, and the linker
// would keep only one of them (the window's design picture would be lost).
static void InitialiseResources() {
    Q_INIT_RESOURCE(icons);
}

namespace {

const auto kAfterFirstPaintEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

// Asks for what waits for the first paint once the window it watches has
// painted itself.
class FirstPaintWatch : public QObject {
  public:
    FirstPaintWatch(QWidget* window, QObject* application)
        : QObject(window), application_(application) {
        window->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            // After the whole of this paint and what it queued: it waits
            // for everything else.
            QCoreApplication::postEvent(application_, new QEvent(kAfterFirstPaintEvent),
                                        Qt::LowEventPriority);
            deleteLater();
            parent()->removeEventFilter(this);
        }
        return false;
    }

  private:
    QObject* application_;
};

// The platform's application, with a last net under event dispatch: every
// handler of ours has its own guard, but nothing may escape the loop.
class GuardedQApplication : public QApplication {
  public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override {
        try {
            return QApplication::notify(receiver, event);
        } catch (...) {
            ReportError(std::current_exception(), qApp);
            return true;
        }
    }
};

}  // namespace

TApplication::TApplication(int& argc, char** argv)
    : qt_(std::make_unique<GuardedQApplication>(argc, argv)) {
    dotsPerInch_ = qRound(QGuiApplication::primaryScreen()->logicalDotsPerInchY());
    Title = ProgramTitle(ProgramFilePath());
    InitialiseResources();
    qtTranslation_ = InstallQtTranslation(QtTranslationsFolder(), UserLanguages());
    InstallHints({HintPause, HintShortPause, HintHidePause});
    RegisterWindowFonts();
    // Hints, the fields' menus and the error boxes speak in the window's
    // font at its size on this screen, on every system, not in the system's
    // fonts for them or Qt's default (16 pixels in the browser): the
    // application's font replaces both. And Qt lays a field's text out in
    // the application's font before the field takes the window's, so Qt's
    // own font is never loaded for nothing.
    QApplication::setFont(WindowFont(dotsPerInch_));
    SetLowColourDisplay(QGuiApplication::primaryScreen()->depth() <= 8);
    // The program ends by Terminate, the fatal box or the session's end,
    // never because a box was the last window to close.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    SetErrorReporter(
        [this](std::exception_ptr error, QObject* sender) { HandleException(error, sender); });
    // Between two handlers: the next conversion uses the new separator.
    WatchUserLocale(this, [] { ProgramNumberFormat() = LoadNumberFormat(); });
    WatchPointerLeavingScreen();
    MirrorForScreenReaders();
    WatchSessionEnd(this, [this] {
        sessionEnded_ = true;
        QCoreApplication::exit(0);
    });
}

bool TApplication::event(QEvent* event) {
    if (event->type() == kAfterFirstPaintEvent) {
        Guarded(this, [this] { AfterFirstPaint(); });
        return true;
    }
    return QObject::event(event);
}

void TApplication::AfterFirstPaint() {
    if (firstPaintDone_) {
        return;
    }
    firstPaintDone_ = true;
    // The pictures of six sizes take milliseconds to decode, and only the
    // window manager shows them: the window's first paint does not wait.
    QIcon icon;
    for (const char* size : {"16", "32", "48", "64", "128", "256"}) {
        icon.addFile(QStringLiteral(":/icons/%1.png").arg(QLatin1String(size)));
    }
    QApplication::setWindowIcon(icon);
}

TApplication::~TApplication() {
    DiscardModalBoxes();
    SetErrorReporter({});
    mainForm_.reset();
}

void TApplication::CreateForm(const FormFactory& build) {
    mainForm_ = build ? build() : std::make_unique<TForm1>();
    ScaleLayout(mainForm_.get(), dotsPerInch_);
    // The window fitted its captions to the design's font when it was built.
    if (dotsPerInch_ != kDesignDotsPerInch) {
        FitCaptions(mainForm_.get());
    }
    TForm1* const form = mainForm_.get();
    Guarded(form, [form] { form->FormCreate(); });
}

int TApplication::Run() {
    // A box of the start-up handler is answered before the window shows,
    // unless the session has ended meanwhile.
    AfterModalBoxes(this, [this] {
        if (!sessionEnded_) {
            ShowMainWindow();
        }
    });
    return RunEventLoop();
}

void TApplication::ShowMainWindow() {
    TForm1* const form = mainForm_.get();
    if (ShowMainForm) {
        const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();
        form->move(CentredPosition(desktop, form->OuterSize()));
        const ShowRequest request = StartupShowRequest();
        // A minimised window is not painted, but its icon is shown.
        if (request == ShowRequest::MinimizedNoActivate) {
            AfterFirstPaint();
        } else {
            new FirstPaintWatch(form, this);
        }
        ShowAsRequested(form, request);
    }
    WatchLastWindowClosed(this, [this] { Terminate(); });
    WatchScreenChanges(this, form);
    InstallWindowMenus(this);
}

void TApplication::Terminate() {
    QCoreApplication::exit(0);
}

int TApplication::Start(const FormFactory& build) {
    try {
        CreateForm(build);
    } catch (...) {
        ShowFatalError(std::current_exception());
        return RunEventLoop();
    }
    return Run();
}

void TApplication::HandleException(std::exception_ptr error, QObject*) {
    if (QWidget* grabber = QWidget::mouseGrabber()) {
        grabber->releaseMouse();
    }
    ShowException(DescribeError(error).message);
}

void TApplication::ShowException(const QString& message) {
    MessageBox(ErrorBoxText(message), Title);
}

void TApplication::MessageBox(const QString& text, const QString& caption,
                              std::function<void(QMessageBox::StandardButton)> answered) {
    AfterFirstPaint();
    // Owned by the active window, or by none when no window of ours is active.
    const QPointer<QWidget> owner = QApplication::activeWindow();
    auto box =
        std::make_unique<ErrorBox>(QMessageBox::Critical, caption, text, QMessageBox::Ok, owner);
    box->setEscapeButton(QMessageBox::Ok);
    ShowModal(std::move(box), [owner, answered = std::move(answered)](int result) {
        // The window that was active is active again, not left to the window
        // system; it gives the focus back to the control that had it.
        if (owner != nullptr && owner->isVisible()) {
            owner->activateWindow();
        }
        if (answered) {
            answered(static_cast<QMessageBox::StandardButton>(result));
        }
    });
}

void TApplication::ShowFatalError(std::exception_ptr error) {
    AfterFirstPaint();
    const QString module = QFileInfo(ProgramFilePath()).fileName();
    const ErrorDescription described = DescribeError(error);
    auto box = std::make_unique<ErrorBox>(
        QMessageBox::Critical, QStringLiteral("Application Error"),
        FatalErrorText(described.kind, module, described.message), QMessageBox::Ok);
    // The end of the session ends the program with 0, even from this box.
    ShowModal(std::move(box), [this](int) { QCoreApplication::exit(sessionEnded_ ? 0 : 1); });
}
