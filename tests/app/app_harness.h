// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the tests of the application shell share: a working directory holding
// the content files, a fresh application object per test on screens of the
// test's choosing, and a closer for the modal boxes the program opens.

#include <QList>
#include <QMessageBox>
#include <QMetaType>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <memory>

class TApplication;

// A temporary folder with copies of the ten content files from data/, made
// the working directory until it is destroyed.
class ContentFolder {
  public:
    ContentFolder();
    ~ContentFolder();
    ContentFolder(const ContentFolder&) = delete;
    ContentFolder& operator=(const ContentFolder&) = delete;

    // The folder as the system names it (no symbolic links).
    QString Path() const;
    QString FilePath(const QString& name) const;

  private:
    QString previous_;
    QTemporaryDir folder_;
};

// The bytes of a content file as shipped in data/.
QByteArray ShippedContent(const QString& name);

// The bytes of the window's design picture.
QByteArray DesignPictureBytes();

// Whether `control`'s caption would show whole were the control `width`
// pixels wide: a label's text within its contents rectangle, a check box's
// or radio button's text within the rectangle its style leaves beside the
// mark. True for controls of other kinds.
bool CaptionShowsWhole(const QWidget* control, int width);
bool CaptionShowsWhole(const QWidget* control);  // at its width now

// One monitor of the offscreen platform.
struct TestScreen {
    QRect geometry;
    int dotsPerInch = 96;
};
Q_DECLARE_METATYPE(TestScreen)

// The application object, made as the program's start-up makes it, on the
// given monitors (the first is the primary one). Only one exists at a time;
// destroying it destroys the main window with it.
class TestApplication {
  public:
    explicit TestApplication(const QList<TestScreen>& screens = {{QRect(0, 0, 1920, 1080)}});
    ~TestApplication();
    TestApplication(const TestApplication&) = delete;
    TestApplication& operator=(const TestApplication&) = delete;

    TApplication& operator*() const { return *application_; }
    TApplication* operator->() const { return application_.get(); }

  private:
    // In the working directory: the platform's name, which carries the
    // file's name, is split at colons, so a Windows drive letter would cut it.
    QTemporaryDir platformFolder_{QStringLiteral("platform-XXXXXX")};
    std::unique_ptr<TApplication> application_;
};

// What a modal message box looked like when the closer found it open.
struct SeenBox {
    QString className;
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QList<QMessageBox::StandardButton> buttons;
    Qt::WindowModality modality = Qt::NonModal;
    bool hasOwner = false;
    int openBoxes = 0;              // message boxes visible at that moment, this one included
    bool mainWindowExists = false;  // Form1 set at that moment
    bool mainWindowVisible = false;
    bool mouseGrabbed = false;  // some widget held the mouse capture
    bool programIcon = false;   // the application had its icon
};

// From its creation on, finds every modal message box the program opens,
// records it and closes it with its OK button, as the user would. Boxes are
// looked for from a timer: the program's event loop finds them, since a box
// never waits in a loop of its own.
class BoxCloser {
  public:
    BoxCloser();
    ~BoxCloser();
    BoxCloser(const BoxCloser&) = delete;
    BoxCloser& operator=(const BoxCloser&) = delete;

    // The boxes seen since the last Take, oldest first, once every open box
    // has been answered; forgets them.
    QList<SeenBox> Take();
    // How many Take would give.
    qsizetype Count();

    // Runs while each box is open, before it is closed.
    std::function<void()> whileOpen;

  private:
    void Look();
    void WaitUntilAnswered();

    QTimer timer_;
    QList<SeenBox> boxes_;
};

// The pieces of a test of the running program, made in this order and
// destroyed in the reverse one: the working directory, the application
// object and the closer of its boxes.
class ProgramUnderTest {
  public:
    void Start();
    // A new application object on other monitors, in the same folder.
    void Restart(const QList<TestScreen>& screens);
    // The main window, made as start-up makes it where there is none yet,
    // shown and active; false when it did not become active.
    [[nodiscard]] bool ShowMainWindow();
    // Ends it all, whatever state the test left it in, and names what the
    // test left behind: windows still open besides the main window, and
    // boxes that were shown but not looked at by the test.
    QStringList Finish();

    ContentFolder& Folder() const { return *folder_; }
    TApplication& Application() const { return **application_; }
    BoxCloser& Closer() const { return *closer_; }

  private:
    std::unique_ptr<ContentFolder> folder_;
    std::unique_ptr<TestApplication> application_;
    std::unique_ptr<BoxCloser> closer_;
};

// The program's start-up steps around the application object that a test
// process takes once: the floating-point mode, the number format, the random
// seed and the picture formats.
void PrepareProcess();

// A test program of the application shell: the start-up steps taken once,
// then the test object's functions, each making its own application object.
#define GEOMETRIE_APP_TEST_MAIN(TestObject)     \
    int main(int argc, char** argv) {           \
        PrepareProcess();                       \
        TestObject test;                        \
        return QTest::qExec(&test, argc, argv); \
    }
