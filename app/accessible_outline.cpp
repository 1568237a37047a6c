// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/accessible_outline.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QWidget>
#include <algorithm>
#include <iterator>

namespace {

// The roles a screen reader is told of, by Qt's name and the browser's.
// Other roles (panes, fillers, scroll bars' parts) are no node of their own;
// their children are.
struct RoleName {
    QAccessible::Role qt;
    const char* browser;
};
constexpr RoleName kRoles[] = {
    {QAccessible::Window, "region"},
    {QAccessible::Dialog, "dialog"},
    {QAccessible::AlertMessage, "alertdialog"},
    {QAccessible::EditableText, "textbox"},
    {QAccessible::RadioButton, "radio"},
    {QAccessible::CheckBox, "checkbox"},
    {QAccessible::PushButton, "button"},
    {QAccessible::Grouping, "group"},
    {QAccessible::Graphic, "img"},
    {QAccessible::Notification, "status"},
    {QAccessible::StaticText, "paragraph"},
};

// Nodes whose parts are no nodes of their own: a field's text is its value.
bool IsLeaf(const QString& role) {
    // Containers are listed and whatever else comes in is a leaf, so an empty role would count as
    // one too; Walk therefore tests for the empty role before it asks here.
    return role != QLatin1String("region") && role != QLatin1String("dialog") &&
           role != QLatin1String("alertdialog") && role != QLatin1String("group") &&
           role != QLatin1String("radiogroup");
}

// A frame drawn beside the controls it frames (siblings, not children, in
// the window's design) holds those whose rectangles lie within its own.
bool Frames(QAccessibleInterface* frame, QAccessibleInterface* control) {
    // A grouping is never held by another grouping, so holding goes one level deep and Walk can
    // hand framed controls on with an empty list. Edges may touch: a frame at 10,10 of 100 by 80
    // holds a control of the same rectangle, but not one that reaches a pixel further.
    return frame != control && frame->role() == QAccessible::Grouping &&
           control->role() != QAccessible::Grouping && frame->rect().contains(control->rect());
}

// The browser's role of `iface`, or an empty string where it is no node.
//   a multi-line field (the lesson panel) -> "document"
//   a group of radio buttons              -> "radiogroup"
//   a label of a field, the credit line   -> ""
QString BrowserRole(QAccessibleInterface* iface, const QAccessible::State& state,
                    bool holdsRadioButtons) {
    const QAccessible::Role role = iface->role();
    const auto* known = std::find_if(std::begin(kRoles), std::end(kRoles),
                                     [role](const RoleName& r) { return r.qt == role; });
    // The empty role drops only this object: Walk still goes on to its children and hangs them
    // under the nearest node above.
    if (known == std::end(kRoles)) {
        return QString();
    }
    const QString name = iface->text(QAccessible::Name);
    switch (role) {
        case QAccessible::EditableText:
            // The state decides here, so the table's "textbox" stands only for the single-line
            // case.
            return state.multiLine ? QStringLiteral("document") : QStringLiteral("textbox");
        case QAccessible::Grouping:
            // A frame without a caption only holds its controls.
            if (name.isEmpty()) {
                return QString();
            }
            return holdsRadioButtons ? QStringLiteral("radiogroup") : QStringLiteral("group");
        case QAccessible::StaticText:
            // A label is read as the name of its field; the text the window
            // draws itself is no object's.
            if (iface->object() == nullptr || !iface->relations(QAccessible::Labelled).isEmpty() ||
                name.isEmpty()) {
                return QString();
            }
            break;
        case QAccessible::Graphic:
            // A box's icon says nothing its caption does not.
            if (name.isEmpty() && iface->text(QAccessible::Description).isEmpty()) {
                return QString();
            }
            break;
        default:
            break;
    }
    return QString::fromLatin1(known->browser);
}

// The text interface is asked first because it gives the whole content, from offset 0 up to the
// character count; an object without one gives its plain value text.
QString ValueOf(QAccessibleInterface* iface) {
    if (QAccessibleTextInterface* text = iface->textInterface()) {
        return text->text(0, text->characterCount());
    }
    return iface->text(QAccessible::Value);
}

// Declared ahead because Walk and WalkChildren call each other.
void Walk(QAccessibleInterface* iface, QAccessible::Id parent,
          const QList<QAccessibleInterface*>& framed, QList<OutlineNode>& outline);

// The children of `iface`, each followed by the siblings it frames, which
// are left out at their own places.
void WalkChildren(QAccessibleInterface* iface, QAccessible::Id parent,
                  QList<OutlineNode>& outline) {
    // All children are gathered before any is walked, since a frame may come before or after the
    // controls it holds, and each pair has to be compared first.
    QList<QAccessibleInterface*> children;
    for (int i = 0; i < iface->childCount(); ++i) {
        if (QAccessibleInterface* child = iface->child(i); child != nullptr && child->isValid()) {
            children.append(child);
        }
    }
    QList<QList<QAccessibleInterface*>> framedBy(children.size());
    QList<bool> framed(children.size(), false);
    for (qsizetype f = 0; f < children.size(); ++f) {
        for (qsizetype c = 0; c < children.size(); ++c) {
            // The first frame in child order keeps a control, so one lying within two overlapping
            // frames still appears once in the outline.
            if (!framed[c] && Frames(children[f], children[c])) {
                framedBy[f].append(children[c]);
                framed[c] = true;
            }
        }
    }
    for (qsizetype i = 0; i < children.size(); ++i) {
        // Nothing is lost by skipping here: a framed control is never a frame itself, so the frame
        // that holds it is walked in this loop and passes it on.
        if (!framed[i]) {
            Walk(children[i], parent, framedBy[i], outline);
        }
    }
}

// Appends the node of `iface`, if it has one, then those below it, depth first. `framed` holds
// siblings that are to appear as its children, and `parent` is the id of the nearest node above, 0
// at the top.
void Walk(QAccessibleInterface* iface, QAccessible::Id parent,
          const QList<QAccessibleInterface*>& framed, QList<OutlineNode>& outline) {
    const QAccessible::State state = iface->state();
    // An invisible object takes its own children out with it, but the controls it frames are
    // siblings with a visibility of their own, so they are walked under the outer parent.
    if (state.invisible) {
        for (QAccessibleInterface* control : framed) {
            Walk(control, parent, {}, outline);
        }
        return;
    }
    // Only framed siblings are looked at, not the object's own children, and a single radio button
    // among them is enough.
    const bool holdsRadioButtons =
        std::any_of(framed.cbegin(), framed.cend(), [](const QAccessibleInterface* control) {
            return control->role() == QAccessible::RadioButton;
        });
    const QString role = BrowserRole(iface, state, holdsRadioButtons);
    // Stays the outer parent when the object gets no node, so that its descendants never name an
    // id missing from the outline.
    QAccessible::Id here = parent;
    if (!role.isEmpty()) {
        OutlineNode node;
        // The id is what a later DoOutlineAction or TypeIntoOutlineNode uses to find this object
        // again.
        node.id = QAccessible::uniqueId(iface);
        node.parent = parent;
        node.role = role;
        node.name = iface->text(QAccessible::Name);
        node.description = iface->text(QAccessible::Description);
        if (role == QLatin1String("textbox") || role == QLatin1String("document")) {
            node.value = ValueOf(iface);
        }
        node.focused = state.focused;
        node.disabled = state.disabled;
        node.readOnly = state.readOnly;
        node.checked = state.checked;
        const auto* widget = qobject_cast<const QWidget*>(iface->object());
        // An object need not be a widget, and a control inside a modal window is not marked, only
        // the window itself.
        node.modal = widget != nullptr && widget->isWindow() && widget->isModal();
        // Appended before the descent below, which is what puts every parent ahead of its children
        // in the list.
        outline.append(node);
        here = node.id;
    }
    if (role.isEmpty() || !IsLeaf(role)) {
        WalkChildren(iface, here, outline);
    }
    // Framed controls follow the frame's own children. With a captionless frame `here` is still
    // the outer parent, so they join its level.
    for (QAccessibleInterface* control : framed) {
        Walk(control, here, {}, outline);
    }
}

// An id may outlast its object, as the outline is a snapshot; both a missing and an invalid
// interface come back as null, so callers need one test.
QAccessibleInterface* InterfaceOf(QAccessible::Id id) {
    QAccessibleInterface* iface = QAccessible::accessibleInterface(id);
    return iface != nullptr && iface->isValid() ? iface : nullptr;
}

}  // namespace

QList<OutlineNode> AccessibleOutline() {
    QList<OutlineNode> outline;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible()) {
            continue;
        }
        if (QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(window)) {
            Walk(iface, 0, {}, outline);
        }
    }
    return outline;
}

QByteArray OutlineJson(const QList<OutlineNode>& outline) {
    QJsonArray nodes;
    for (const OutlineNode& node : outline) {
        // Ids are unsigned, and the wider signed type holds their full range, so a large id does
        // not turn negative in the JSON.
        nodes.append(QJsonObject{
            {QStringLiteral("id"), static_cast<qint64>(node.id)},
            {QStringLiteral("parent"), static_cast<qint64>(node.parent)},
            {QStringLiteral("role"), node.role},
            {QStringLiteral("name"), node.name},
            {QStringLiteral("description"), node.description},
            {QStringLiteral("value"), node.value},
            {QStringLiteral("focused"), node.focused},
            {QStringLiteral("disabled"), node.disabled},
            {QStringLiteral("readOnly"), node.readOnly},
            {QStringLiteral("checked"), node.checked},
            {QStringLiteral("modal"), node.modal},
        });
    }
    // Compact form has no line breaks or indentation; an outline without nodes gives "[]".
    return QJsonDocument(nodes).toJson(QJsonDocument::Compact);
}

bool DoOutlineAction(QAccessible::Id id, OutlineAction action) {
    QAccessibleInterface* iface = InterfaceOf(id);
    if (iface == nullptr) {
        return false;
    }
    if (action == OutlineAction::Focus) {
        auto* widget = qobject_cast<QWidget*>(iface->object());
        // A control that takes no focus or is disabled is refused here, because setFocus itself
        // reports nothing back.
        if (widget == nullptr || widget->focusPolicy() == Qt::NoFocus || !widget->isEnabled()) {
            return false;
        }
        // A control that already has the focus is left alone and still counts as success.
        if (!widget->hasFocus()) {
            widget->setFocus(Qt::OtherFocusReason);
        }
        return true;
    }
    QAccessibleActionInterface* actions = iface->actionInterface();
    if (actions == nullptr || iface->state().disabled) {
        return false;
    }
    const QStringList names = actions->actionNames();
    // The order matters: a control that offers both is pressed and not toggled as well, since the
    // first match returns.
    for (const QString& name :
         {QAccessibleActionInterface::pressAction(), QAccessibleActionInterface::toggleAction()}) {
        if (names.contains(name)) {
            actions->doAction(name);
            return true;
        }
    }
    return false;
}

bool TypeIntoOutlineNode(QAccessible::Id id, const QString& text) {
    QAccessibleInterface* iface = InterfaceOf(id);
    auto* widget = iface != nullptr ? qobject_cast<QWidget*>(iface->object()) : nullptr;
    if (widget == nullptr) {
        return false;
    }
    // The result is not needed: the key events below are sent straight to the widget, not to
    // whatever holds the focus. Empty text thus only moves the focus and still returns true.
    DoOutlineAction(id, OutlineAction::Focus);
    for (const QChar c : text) {
        // No real key is named, so the control has to go by the event's text. "12" arrives as
        // press 1, release 1, press 2, release 2, each handled before the next is sent.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(widget, &release);
    }
    return true;
}
