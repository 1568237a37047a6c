// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's accessible objects (the same Qt interfaces that the
// desktop's screen readers read) as a flat outline for a page to show to the
// browser's screen readers, which see nothing of what Qt draws. Each node
// carries its role as the browser names it and what a screen reader says of
// it; a node's parent comes before it, children in the objects' order, which
// is the tab order. Left out: what is hidden, a label (its text is the name
// of the field it labels), and the text the window draws itself (the credit
// line, decoration on the page):
//   the main window      -> {"region", name "Výpočet obvodu a obsahu …"}
//   Edit6 after "Kružnice" -> {"textbox", name "Poloměr r", disabled false}
//   the error box        -> {"alertdialog", name its caption, modal}, its
//                            message {"paragraph", name the message}, its
//                            OK {"button", name "OK"}
//   the refused-key notice -> {"status", name its title, description its text}

#include <QAccessible>
#include <QByteArray>
#include <QList>
#include <QString>

struct OutlineNode {
    QAccessible::Id id = 0;
    QAccessible::Id parent = 0;  // 0 for a window
    QString role;                // WAI-ARIA's name of the role
    QString name;
    QString description;  // the control's hint
    QString value;        // a field's or the lesson panel's text
    bool focused = false;
    bool disabled = false;
    bool readOnly = false;
    bool checked = false;
    bool modal = false;  // a window that blocks the others
};

// Of every visible top-level window, in the order Qt lists them.
QList<OutlineNode> AccessibleOutline();

// As a JSON array of objects with the fields' names; texts are JSON strings
// (no markup survives as markup).
QByteArray OutlineJson(const QList<OutlineNode>& outline);

// What a screen reader asks of a node: its default action (a button
// clicked, a choice made or toggled), or the focus. False when the node is
// gone or cannot do it.
enum class OutlineAction { Press, Focus };
bool DoOutlineAction(QAccessible::Id id, OutlineAction action);

// Text typed into a node's control as if typed on its keyboard, one
// character at a time, after giving it the focus: the control's own rules
// (digits only, and the notice of a refused character) apply. False when
// the node is gone.
bool TypeIntoOutlineNode(QAccessible::Id id, const QString& text);
