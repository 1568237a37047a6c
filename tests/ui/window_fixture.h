// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window built as the program builds it, in a scratch working
// directory that holds copies of the ten content files, with every reported
// error recorded instead of shown in a box.

#include <QAbstractButton>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScreen>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <exception>
#include <memory>

#include "calc/errors.h"
#include "calc/floating_point.h"
#include "content/jpeg_picture.h"
#include "content/picture_formats.h"
#include "content/text_decoding.h"
#include "tests/support/content_files.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/system_facts.h"
#include "ui/credit_ticker.h"
#include "ui/form1.h"
#include "ui/guard.h"
#include "ui/memo_text.h"
#include "ui/window_fonts.h"

namespace ui_test {

using test_support::kLessonFiles;
using test_support::kPictureFiles;

// Text put into the panel as if the pupil had typed it: a panel that must
// stay unchanged still shows it afterwards.
inline const QString kTypedText = QStringLiteral("napsal žák");

// What start-up does before any window exists; once per test program.
inline void SetUpProgram() {
    SetUpFloatingPoint();
    RegisterWindowFonts();
    RegisterJpegPictureFormats();
}

inline QByteArray ContentFileBytes(const QString& name) {
    QFile file(QDir(QStringLiteral(GEOMETRIE_DATA_DIR)).filePath(name));
    if (!file.open(QIODevice::ReadOnly)) {
        throw std::runtime_error("a content file is missing from data/");
    }
    return file.readAll();
}

// Every error that reaches the error report, by its message.
class ErrorLog {
  public:
    ErrorLog() {
        SetErrorReporter([this](std::exception_ptr error, QObject*) {
            try {
                std::rethrow_exception(error);
            } catch (const Exception& e) {
                messages_ << QString::fromStdU16String(e.Message());
            } catch (const std::exception& e) {
                messages_ << QStringLiteral("unexpected error: ") + QString::fromUtf8(e.what());
            }
        });
    }
    ~ErrorLog() { SetErrorReporter({}); }
    ErrorLog(const ErrorLog&) = delete;
    ErrorLog& operator=(const ErrorLog&) = delete;

    const QStringList& Messages() const { return messages_; }
    void Clear() { messages_.clear(); }

  private:
    QStringList messages_;
};

// Delivers what is pending: queued reports and the repaints that updates
// have asked for.
inline void DeliverPendingEvents() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// What the window's surface holds now, after every pending repaint: what
// the window shows, the credit line included.
inline QImage ShownSurface(QWidget& window) {
    DeliverPendingEvents();
    return window.screen()
        ->grabWindow(window.winId())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// Clicks a control as the user does: a check box or a radio button on its
// indicator, a push button in its middle.
inline void Click(QAbstractButton* button) {
    QStyleOptionButton option;
    option.initFrom(button);
    QPoint where = button->rect().center();
    if (qobject_cast<QCheckBox*>(button) != nullptr) {
        where =
            button->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, button).center();
    } else if (qobject_cast<QRadioButton*>(button) != nullptr) {
        where = button->style()
                    ->subElementRect(QStyle::SE_RadioButtonIndicator, &option, button)
                    .center();
    }
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, where);
}

// The window after start-up (FormCreate), shown, in a scratch folder with
// the ten content files. The timer is stopped: tests tick by hand.
// Only one may exist at a time, as only one TForm1 may.
class Window {
  public:
    Window() {
        for (const QString& name : kLessonFiles + kPictureFiles) {
            folder_.Write(name, ContentFileBytes(name));
        }
        form_ = std::make_unique<TForm1>();
        form_->Timer1->stop();
        Guarded(form_.get(), [] { Form1->FormCreate(); });
        form_->show();
    }

    // Waits until the window is on the screen and its first paint is done.
    [[nodiscard]] bool WaitUntilShown() {
        const bool shown = QTest::qWaitForWindowExposed(form_.get());
        DeliverPendingEvents();
        return shown;
    }

    TForm1& Form() { return *form_; }

    QRadioButton* Radio(ShapeKind shape) const {
        switch (shape) {
            case ShapeKind::Rectangle:
                return form_->RadioButton1;
            case ShapeKind::Triangle:
                return form_->RadioButton2;
            case ShapeKind::Trapezoid:
                return form_->RadioButton3;
            case ShapeKind::Circle:
                break;
        }
        return form_->RadioButton4;
    }
    const ScratchDirectory& Folder() const { return folder_; }
    ErrorLog& Errors() { return errors_; }

    // The full path that a "Cannot open file" message names.
    QString PathOf(const QString& name) const { return QDir(folder_.Path()).filePath(name); }
    QString CannotOpen(const QString& name) const {
        return QStringLiteral("Cannot open file \"%1\". %2")
            .arg(QDir::toNativeSeparators(PathOf(name)), MissingFileReason());
    }

    void Remove(const QString& name) const { QFile::remove(PathOf(name)); }
    void RemoveAll(const QStringList& names) const {
        for (const QString& name : names) {
            Remove(name);
        }
    }
    void Write(const QString& name, const QByteArray& bytes) const { folder_.Write(name, bytes); }

    // Which lesson file the panel shows, by comparing it with each decoded
    // file; "" when it shows none of them.
    QString LessonShown() const {
        const QString shown = MemoText(*form_->Memo1);
        for (const QString& name : kLessonFiles) {
            if (shown == DecodeLessonText(ContentFileBytes(name))) {
                return name;
            }
        }
        return QString();
    }

    // Which picture file the picture box holds, by its bytes; "" for none
    // of them (the design picture).
    QString PictureShown() const {
        const auto* jpeg = dynamic_cast<const JpegPicture*>(form_->Image1->Picture.GetGraphic());
        if (jpeg == nullptr) {
            return QStringLiteral("(not a JPEG picture)");
        }
        for (const QString& name : kPictureFiles) {
            if (jpeg->Bytes() == ContentFileBytes(name)) {
                return name;
            }
        }
        return QString();
    }

  private:
    ScratchDirectory folder_;
    ErrorLog errors_;
    std::unique_ptr<TForm1> form_;
};

// The base of every window test class: each test function gets a new window
// after start-up (Window), shown, with the credit line at its start.
class WindowTest : public QObject {
    Q_OBJECT

  protected:
    // What a test class needs done before each window is built.
    virtual void BeforeEachWindow() {}

    std::unique_ptr<Window> window_;
    TForm1& Form() { return window_->Form(); }

  private slots:
    void initTestCase() { SetUpProgram(); }
    void init() {
        CreditPos = 0;
        BeforeEachWindow();
        window_ = std::make_unique<Window>();
        QVERIFY(window_->WaitUntilShown());
    }
    void cleanup() { window_.reset(); }
};

}  // namespace ui_test
