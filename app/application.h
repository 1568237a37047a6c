// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The application object: start-up around the main window, the event loop,
// the error report through which every failure reaches the user, and the end.

#include <QApplication>
#include <QMessageBox>
#include <QString>
#include <chrono>
#include <exception>
#include <functional>
#include <memory>

class QTranslator;
class TForm1;

class TApplication : public QObject {
    Q_OBJECT

  public:
    // Creates the platform's application object, installs Qt's translation
    // for the user's languages and reads what start-up needs of the screen;
    // computes Title, switches hints on and makes the window's font the
    // application's.
    TApplication(int& argc, char** argv);
    ~TApplication() override;

    // Caption of every error box, from the program file's name.
    QString Title;
    // The shell's settings under the names the application object gives
    // them; this program never changes them: Run always shows the window,
    // and the constructor reads the hint delays once.
    bool ShowMainForm = true;
    std::chrono::milliseconds HintPause{500};
    std::chrono::milliseconds HintShortPause{0};
    std::chrono::milliseconds HintHidePause{2500};

    // The screen's logical resolution, read at start-up.
    int ScreenDotsPerInch() const { return dotsPerInch_; }

    using FormFactory = std::function<std::unique_ptr<TForm1>()>;

    // Builds the main window (by default TForm1), scales its layout for the
    // screen and runs its start-up handler inside the guard: an error there
    // is reported at once, before the window is visible. Throws when the
    // window itself cannot be built.
    void CreateForm(const FormFactory& build = {});
    TForm1* MainForm() const { return mainForm_.get(); }

    // Shows the main window centred on the desktop, once every box of
    // start-up has been answered, and runs the event loop until the window
    // is closed; returns the exit code.
    int Run();

    // Asks the event loop to end.
    void Terminate();

    // Whether the user's session has ended (a hang-up or termination
    // request): the program then ends at once with exit code 0.
    bool SessionEnded() const { return sessionEnded_; }

    // The error report: shows the error being handled in one modal box.
    // The report's interface carries `sender`, the object in whose event the
    // error arose (every guard knows it); the box is the same whatever it is.
    void HandleException(std::exception_ptr error, QObject* sender);
    void ShowException(const QString& message);
    // Shows the box and returns; once the user has closed it, the window
    // that was active is active again and `answered` learns the button that
    // closed it: OK, its only button, for which Esc and the close button
    // count too.
    void MessageBox(const QString& text, const QString& caption,
                    std::function<void(QMessageBox::StandardButton)> answered = {});

    // Start-up from CreateForm to the end of the event loop, with the fatal
    // box when the window cannot be built: returns the program's exit code
    // (0 after the window is closed, 1 when it could not be built).
    int Start(const FormFactory& build = {});

  protected:
    bool event(QEvent* event) override;

  private:
    // The box of a window that could not be built; answering it ends the
    // event loop with 1.
    void ShowFatalError(std::exception_ptr error);
    // Run's steps once start-up's boxes are answered: the window placed and
    // shown as requested, and the watches on it (its closing, the screens,
    // the window menu).
    void ShowMainWindow();
    // What start-up leaves until the main window has painted itself (or a
    // box must show before it does): the program's icon. Once.
    void AfterFirstPaint();

    std::unique_ptr<QApplication> qt_;
    // Qt's own texts in the user's language, while the application lives.
    std::unique_ptr<QTranslator> qtTranslation_;
    std::unique_ptr<TForm1> mainForm_;
    int dotsPerInch_ = 96;
    bool sessionEnded_ = false;
    bool firstPaintDone_ = false;
};
