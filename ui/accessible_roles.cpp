#include "ui/accessible_roles.h"

#include <QAccessibleWidget>

#include "ui/canvas.h"

namespace {

// The drawing layer reads as the text it shows now, in reading order.
class CanvasLayerAccessible : public QAccessibleWidget {
  public:
    explicit CanvasLayerAccessible(CanvasLayer* layer)
        : QAccessibleWidget(layer, QAccessible::StaticText) {}

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name) {
            return static_cast<const CanvasLayer*>(widget())->ShownText();
        }
        return QAccessibleWidget::text(kind);
    }
};

QAccessibleInterface* AccessibleRole(const QString& className, QObject* object) {
    if (object == nullptr || !object->isWidgetType()) {
        return nullptr;
    }
    auto* widget = static_cast<QWidget*>(object);
    if (className == QLatin1String("TForm1")) {
        // Its name is the caption, as for any window.
        return new QAccessibleWidget(widget, QAccessible::Window);
    }
    if (className == QLatin1String("TImage")) {
        // Its name and description (the hint) come from the widget.
        return new QAccessibleWidget(widget, QAccessible::Graphic);
    }
    if (className == QLatin1String("CanvasLayer")) {
        return new CanvasLayerAccessible(static_cast<CanvasLayer*>(widget));
    }
    return nullptr;
}

}  // namespace

void InstallAccessibleRoles() {
    static const bool installed = [] {
        QAccessible::installFactory(AccessibleRole);
        return true;
    }();
    Q_UNUSED(installed);
}
