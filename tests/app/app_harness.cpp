// SPDX-License-Identifier: GPL-3.0-or-later
#include "app_harness.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <algorithm>
#include <stdexcept>

#include "app/application.h"
#include "app/modal_box.h"
#include "app/user_locale.h"
#include "calc/floating_point.h"
#include "calc/number_text.h"
#include "content/picture_formats.h"
#include "tests/support/content_files.h"
#include "ui/credit_ticker.h"
#include "ui/form1.h"

namespace {

using test_support::kContentFiles;

// Throws instead of returning an empty array, so a file that cannot be opened never passes for one
// with no content. ShippedContent and DesignPictureBytes inherit this, and a test that compares
// against them ends with the path in the message.
QByteArray ReadWhole(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw std::runtime_error("cannot read " + path.toStdString());
    }
    return file.readAll();
}

// QApplication keeps references to these for its whole life.
int argumentCount = 1;
char programName[] = "app_test";
// The null pointer is the end mark that argv has by convention and is not counted in
// argumentCount. The name is a writable array because QApplication takes its arguments as
// non-const pointers.
char* arguments[] = {programName, nullptr};

}  // namespace

// Entering the folder is the last step on purpose: a constructor that throws gets no destructor
// call, so after a failed copy the process is still in its previous directory. The half-filled
// folder goes away with folder_.
ContentFolder::ContentFolder() : previous_(QDir::currentPath()) {
    if (!folder_.isValid()) {
        throw std::runtime_error("cannot make a temporary folder");
    }
    for (const QString& name : kContentFiles) {
        // QFile::copy does not overwrite, so a name listed twice would also end here with an
        // exception.
        if (!QFile::copy(QStringLiteral(GEOMETRIE_DATA_DIR "/") + name, FilePath(name))) {
            throw std::runtime_error("cannot copy " + name.toStdString());
        }
    }
    if (!QDir::setCurrent(Path())) {
        throw std::runtime_error("cannot enter the temporary folder");
    }
}

// The body runs before folder_ is destroyed, so the process has left the folder by the time it is
// removed. Some systems refuse to delete a directory that is in use as the working directory.
ContentFolder::~ContentFolder() {
    QDir::setCurrent(previous_);
}

QString ContentFolder::Path() const {
    // canonicalPath gives an empty string for a path that does not exist, so this needs the folder
    // to be still on disk.
    return QDir(folder_.path()).canonicalPath();
}

QString ContentFolder::FilePath(const QString& name) const {
    return QDir(Path()).filePath(name);
}

QByteArray ShippedContent(const QString& name) {
    return ReadWhole(QStringLiteral(GEOMETRIE_DATA_DIR "/") + name);
}

QByteArray DesignPictureBytes() {
    return ReadWhole(QStringLiteral(GEOMETRIE_SOURCE_DIR "/ui/design_picture.jpg"));
}

bool CaptionShowsWhole(const QWidget* control, int width) {
    const auto textWidth = [control](const QString& text) {
        // With TextShowMnemonic an ampersand that marks a shortcut takes no width: "&Ab" is
        // measured as "Ab".
        return control->fontMetrics().size(Qt::TextShowMnemonic, text).width();
    };
    if (const auto* label = qobject_cast<const QLabel*>(control)) {
        // The frame around the contents keeps its size when the label's width changes, so the
        // difference in width comes straight off the contents. A label 100 wide with contents of
        // 96 and a margin of 2, asked about width 80, has 96 - 20 - 4 = 72 pixels of room. A
        // negative indent, Qt's mark for an automatic one, counts as 0.
        const int room = label->contentsRect().width() - (label->width() - width) -
                         2 * label->margin() - std::max(label->indent(), 0);
        return textWidth(label->text()) <= room;
    }
    const auto* button = qobject_cast<const QAbstractButton*>(control);
    const bool radio = qobject_cast<const QRadioButton*>(control) != nullptr;
    if (button == nullptr || (!radio && qobject_cast<const QCheckBox*>(control) == nullptr)) {
        return true;
    }
    // The style is asked about a rectangle of the wanted width, so the control itself is never
    // resized. initFrom supplies its font and state, and the height stays as it is now.
    QStyleOptionButton option;
    option.initFrom(button);
    option.rect = QRect(0, 0, width, button->height());
    option.text = button->text();
    const QRect contents = button->style()->subElementRect(
        radio ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents, &option, button);
    return textWidth(button->text()) <= contents.width();
}

bool CaptionShowsWhole(const QWidget* control) {
    return CaptionShowsWhole(control, control->width());
}

TestApplication::TestApplication(const QList<TestScreen>& screens) {
    // Qt's offscreen platform takes its monitors from a file named in the
    // platform's name. Without Qt's own high-resolution scaling the screen
    // reports its resolution as it is, as the program expects.
    QJsonArray list;
    for (qsizetype i = 0; i < screens.size(); ++i) {
        const TestScreen& screen = screens[i];
        list.append(QJsonObject{{"name", QStringLiteral("screen%1").arg(i)},
                                {"x", screen.geometry.x()},
                                {"y", screen.geometry.y()},
                                {"width", screen.geometry.width()},
                                {"height", screen.geometry.height()},
                                {"logicalDpi", screen.dotsPerInch},
                                {"logicalBaseDpi", 96},
                                {"dpr", 1}});
    }
    // The path is relative to the working directory, which therefore must not change until the
    // application object below has been made and has read the file.
    const QString config =
        QDir::current().relativeFilePath(QDir(platformFolder_.path()).filePath("screens.json"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(QJsonDocument(QJsonObject{{"screens", list}}).toJson()) < 0) {
        throw std::runtime_error("cannot write the platform's screens");
    }
    // Closing writes out what is still buffered, so the platform finds the whole file.
    file.close();
    // Both variables are read while the application object is being constructed; set after that
    // line they would have no effect on it.
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).toLocal8Bit());
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    application_ = std::make_unique<TApplication>(argumentCount, arguments);
}

// Defined here because the header only declares TApplication, and unique_ptr needs the complete
// type to delete it. The application goes before platformFolder_, the reverse of their
// declaration.
TestApplication::~TestApplication() = default;

BoxCloser::BoxCloser() {
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Look(); });
    timer_.start();
}

BoxCloser::~BoxCloser() = default;

// Leaves an empty list behind, so a second call gives only boxes seen since this one.
QList<SeenBox> BoxCloser::Take() {
    WaitUntilAnswered();
    return std::exchange(boxes_, {});
}

qsizetype BoxCloser::Count() {
    WaitUntilAnswered();
    return boxes_.size();
}

void BoxCloser::WaitUntilAnswered() {
    // The flag is shared with the callback rather than held on the stack, because the callback may
    // still run after the ten seconds are over and this function has returned. qWaitFor runs the
    // event loop meanwhile, which is what lets timer_ fire and Look do its work.
    auto answered = std::make_shared<bool>(false);
    AfterModalBoxes(&timer_, [answered] { *answered = true; });
    // A box the closer cannot close leaves the test with what it saw, and
    // Finish names the box still open.
    if (!QTest::qWaitFor([answered] { return *answered; }, 10000)) {
        qWarning("a box was not answered within 10 seconds");
    }
}

// Handles at most one box per tick, the active modal one. When several are open, the next tick
// finds the one that becomes active after this one has closed.
void BoxCloser::Look() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible()) {
        return;
    }
    SeenBox seen;
    seen.className = QString::fromLatin1(box->metaObject()->className());
    seen.caption = box->windowTitle();
    seen.text = box->text();
    seen.icon = box->icon();
    seen.programIcon = !QApplication::windowIcon().isNull();
    for (QAbstractButton* button : box->buttons()) {
        seen.buttons.append(box->standardButton(button));
    }
    seen.modality = box->windowModality();
    seen.hasOwner = box->parentWidget() != nullptr;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMessageBox*>(window) != nullptr && window->isVisible()) {
            ++seen.openBoxes;
        }
    }
    seen.mainWindowExists = Form1 != nullptr;
    seen.mainWindowVisible = Form1 != nullptr && Form1->isVisible();
    seen.mouseGrabbed = QWidget::mouseGrabber() != nullptr;
    // Recorded before whileOpen runs, so nothing the callback does to the box shows in the record.
    // The callback may close the box but must not delete it, since it is used again below.
    boxes_.append(seen);
    if (whileOpen) {
        whileOpen();
    }
    if (!box->isVisible()) {
        return;  // closed while open, by the test
    }
    if (QAbstractButton* ok = box->button(QMessageBox::Ok)) {
        ok->click();
    } else {
        // A box without an OK button would otherwise stay open and be recorded again at every
        // tick.
        box->reject();
    }
}

void ProgramUnderTest::Start() {
    folder_ = std::make_unique<ContentFolder>();
    application_ = std::make_unique<TestApplication>();
    closer_ = std::make_unique<BoxCloser>();
}

bool ProgramUnderTest::ShowMainWindow() {
    if (Form1 == nullptr) {
        Application().CreateForm();
    }
    Form1->show();
    Form1->activateWindow();
    return QTest::qWaitForWindowActive(Form1);
}

void ProgramUnderTest::Restart(const QList<TestScreen>& screens) {
    closer_.reset();
    // Reset first, because assigning the result of make_unique directly would construct the new
    // application while the old one still existed.
    application_.reset();
    application_ = std::make_unique<TestApplication>(screens);
    closer_ = std::make_unique<BoxCloser>();
}

QStringList ProgramUnderTest::Finish() {
    QStringList leftovers;
    // Windows are listed before Take, which runs the event loop and has open boxes closed. A box
    // still open here is therefore named as an open window as well.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window != Form1) {
            leftovers.append(QStringLiteral("open window ") + window->metaObject()->className());
        }
    }
    // Null when Start threw before it got this far.
    if (closer_ != nullptr) {
        for (const SeenBox& box : closer_->Take()) {
            leftovers.append(QStringLiteral("unexpected box ") + box.text);
        }
    }
    closer_.reset();
    application_.reset();
    // Only meaningful after the reset above: destroying the application must destroy the main
    // window and clear Form1, or the next test would start with a dangling window.
    if (Form1 != nullptr) {
        leftovers.append(QStringLiteral("Form1 outlived the application"));
    }
    // Last, because the application's screen file lies in a folder inside this one.
    folder_.reset();
    return leftovers;
}

void PrepareProcess() {
    // Qt wants a private runtime folder of its own.
    static QTemporaryDir runtimeFolder;
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeFolder.path()));
    SetUpFloatingPoint();
    ProgramNumberFormat() = LoadNumberFormat();
    SeedRandom();
    RegisterJpegPictureFormats();
}
