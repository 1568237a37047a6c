// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/accessible_roles.h"

#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QPointer>

#include "ui/form1.h"

namespace {

// The text drawn on the window, read as the text still to be seen there in
// reading order. It is no widget: the window draws it on its own surface.
class CreditLineAccessible : public QAccessibleInterface {
  public:
    explicit CreditLineAccessible(TForm1* form) : form_(form) {}

    bool isValid() const override { return !form_.isNull(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return form_ ? form_->windowHandle() : nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(form_.data());
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text kind) const override {
        return kind == QAccessible::Name && form_ ? form_->Canvas.DrawnText() : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!form_) {
            return QRect();
        }
        const QRect drawn = form_->Canvas.DrawnBounds();
        return QRect(form_->mapToGlobal(drawn.topLeft()), drawn.size());
    }
    QAccessible::Role role() const override { return QAccessible::StaticText; }
    QAccessible::State state() const override {
        QAccessible::State state;
        state.readOnly = true;
        state.invisible = !form_ || !form_->isVisible();
        return state;
    }

  private:
    QPointer<TForm1> form_;
};

// The main window: a window named by its caption, whose last child is the
// text drawn on it.
class FormAccessible : public QAccessibleWidget {
  public:
    explicit FormAccessible(TForm1* form)
        : QAccessibleWidget(form, QAccessible::Window),
          creditLine_(QAccessible::registerAccessibleInterface(new CreditLineAccessible(form))) {}
    ~FormAccessible() override { QAccessible::deleteAccessibleInterface(creditLine_); }
    FormAccessible(const FormAccessible&) = delete;
    FormAccessible& operator=(const FormAccessible&) = delete;

    int childCount() const override { return QAccessibleWidget::childCount() + 1; }
    QAccessibleInterface* child(int index) const override {
        return index == QAccessibleWidget::childCount()
                   ? QAccessible::accessibleInterface(creditLine_)
                   : QAccessibleWidget::child(index);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child == QAccessible::accessibleInterface(creditLine_)
                   ? QAccessibleWidget::childCount()
                   : QAccessibleWidget::indexOfChild(child);
    }

  private:
    QAccessible::Id creditLine_;
};

QAccessibleInterface* AccessibleRole(const QString& className, QObject* object) {
    if (object == nullptr || !object->isWidgetType()) {
        return nullptr;
    }
    auto* widget = static_cast<QWidget*>(object);
    if (className == QLatin1String("TForm1")) {
        // Its name is the caption, as for any window.
        return new FormAccessible(static_cast<TForm1*>(widget));
    }
    if (className == QLatin1String("TImage")) {
        // Its name and description (the hint) come from the widget.
        return new QAccessibleWidget(widget, QAccessible::Graphic);
    }
    if (className == QLatin1String("RefusedKeyNotice")) {
        // Its name is the title, its description the text.
        return new QAccessibleWidget(widget, QAccessible::Notification);
    }
    return nullptr;
}

}  // namespace

void InstallAccessibleRoles() {
    static QPointer<QCoreApplication> installedFor;
    if (installedFor != QCoreApplication::instance()) {
        QAccessible::installFactory(AccessibleRole);
        installedFor = QCoreApplication::instance();
    }
}
