#include "app/application.h"

#include <unistd.h>
#include <QFileInfo>
#include <QIcon>
#include <QPointer>
#include <QScreen>
#include <QSocketNotifier>
#include <csignal>

#include "app/error_text.h"
#include "app/title.h"
#include "app/window_placement.h"
#include "calc/errors.h"
#include "calc/number_text.h"
#include "content/jpeg_picture.h"
#include "ui/form1.h"
#include "ui/guard.h"
#include "ui/hints.h"
#include "ui/layout_scaling.h"
#include "ui/window_fonts.h"

TApplication* Application = nullptr;

// The icons are a resource of this static library, which the linker keeps
// only when it is named. Its file has a name of its own: resource files of
// the same name in two libraries define the same initialiser, and the linker
// would keep only one of them (the window's design picture would be lost).
static void InitialiseResources() {
    Q_INIT_RESOURCE(icons);
}

namespace {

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

QString MessageOf(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const Exception& e) {
        return QString::fromStdU16String(e.Message());
    } catch (const std::bad_alloc&) {
        return QStringLiteral("Out of memory");
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}

QString KindOf(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const Exception& e) {
        return QString::fromLatin1(e.ClassName());
    } catch (const std::bad_alloc&) {
        return QStringLiteral("EOutOfMemory");
    } catch (...) {
        return QStringLiteral("Exception");
    }
}

int sessionEndPipe[2] = {-1, -1};

void OnSessionEndSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(sessionEndPipe[1], &byte, 1);
}

}  // namespace

TApplication::TApplication(int& argc, char** argv)
    : qt_(std::make_unique<GuardedQApplication>(argc, argv)) {
    Application = this;
    dotsPerInch_ = qRound(QGuiApplication::primaryScreen()->logicalDotsPerInchY());
    Title = ProgramTitle(QCoreApplication::applicationFilePath());
    InitialiseResources();
    QIcon icon;
    for (const char* size : {"16", "32", "48", "64", "128", "256"}) {
        icon.addFile(QStringLiteral(":/icons/%1.png").arg(QLatin1String(size)));
    }
    QApplication::setWindowIcon(icon);
    ShowHint = true;
    InstallHints({HintPause, HintShortPause, HintHidePause});
    RegisterWindowFonts();
    SetLowColourDisplay(QGuiApplication::primaryScreen()->depth() <= 8);
    SetErrorReporter(
        [this](std::exception_ptr error, QObject* sender) { HandleException(error, sender); });
    qt_->installEventFilter(this);
    WatchSessionEnd();
}

TApplication::~TApplication() {
    SetErrorReporter({});
    mainForm_.reset();
    if (Application == this) {
        Application = nullptr;
    }
}

void TApplication::CreateForm(const FormFactory& build) {
    try {
        mainForm_ = build ? build() : std::make_unique<TForm1>();
    } catch (...) {
        Form1 = nullptr;
        throw;
    }
    ScaleLayout(mainForm_.get(), dotsPerInch_);
    TForm1* const form = mainForm_.get();
    Guarded(form, [form] { form->FormCreate(); });
}

int TApplication::Run() {
    TForm1* const form = mainForm_.get();
    if (ShowMainForm) {
        const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();
        form->move(CentredPosition(desktop, form->OuterSize()));
        form->show();
        form->raise();
        form->activateWindow();
        if (form->Edit1->isEnabled()) {
            form->Edit1->setFocus(Qt::ActiveWindowFocusReason);
        }
    }
    QGuiApplication::setQuitOnLastWindowClosed(false);
    connect(qt_.get(), &QGuiApplication::lastWindowClosed, this, &TApplication::Terminate);
    return QCoreApplication::exec();
}

void TApplication::Terminate() {
    QCoreApplication::exit(0);
}

int TApplication::Start(const FormFactory& build) {
    try {
        CreateForm(build);
    } catch (...) {
        ShowFatalError(std::current_exception());
        // The end of the session ends the program with 0, even from this box.
        return sessionEnded_ ? 0 : 1;
    }
    return Run();
}

void TApplication::HandleException(std::exception_ptr error, QObject*) {
    if (QWidget* grabber = QWidget::mouseGrabber()) {
        grabber->releaseMouse();
    }
    ShowException(MessageOf(error));
}

void TApplication::ShowException(const QString& message) {
    MessageBox(ErrorBoxText(message), Title);
}

QMessageBox::StandardButton TApplication::MessageBox(const QString& text, const QString& caption) {
    // Owned by the active window, or by none when no window of ours is active.
    const QPointer<QWidget> owner = QApplication::activeWindow();
    QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok, owner);
    box.setWindowModality(Qt::ApplicationModal);
    box.setEscapeButton(QMessageBox::Ok);
    box.exec();
    // The window that was active is active again, not left to the window
    // system; it gives the focus back to the control that had it.
    if (owner != nullptr && owner->isVisible()) {
        owner->activateWindow();
    }
    return QMessageBox::Ok;
}

void TApplication::ShowFatalError(std::exception_ptr error) {
    const QString module = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Application Error"),
                    FatalErrorText(KindOf(error), module, 0, MessageOf(error)), QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

bool TApplication::eventFilter(QObject* watched, QEvent* event) {
    if (watched == qt_.get() && event->type() == QEvent::LocaleChange) {
        // Between two handlers: the next conversion uses the new separator.
        ProgramNumberFormat() = LoadNumberFormat();
    }
    return QObject::eventFilter(watched, event);
}

// The end of the user's session (a hang-up or termination request) ends
// the program at once with exit code 0.
void TApplication::WatchSessionEnd() {
    if (::pipe(sessionEndPipe) != 0) {
        return;
    }
    auto* notifier = new QSocketNotifier(sessionEndPipe[0], QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, [this] {
        sessionEnded_ = true;
        QCoreApplication::exit(0);
    });
    struct sigaction action {};
    action.sa_handler = OnSessionEndSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
}
