// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The system's clipboard, as a field's menu reads it to paste. On the
// desktop (system_clipboard.cpp) Qt's clipboard is the system's and answers
// at once. In the browser (system_clipboard_wasm.cpp) Qt knows only what the
// program copied itself and what a Ctrl+V brought; the browser's clipboard
// is read through its Clipboard API, which answers later and may first ask
// the user.

#include <QString>
#include <functional>

class QObject;

// Whether the clipboard holds text, where that can be known without asking
// the user: `done` is called with the answer, at once or later from the
// event loop for as long as `context` lives; or not at all where only a
// read would tell.
void QueryClipboardText(QObject* context, std::function<void(bool hasText)> done);

// The clipboard's text onto Qt's clipboard, where a field's paste takes it,
// then `done`, at once or later from the event loop for as long as
// `context` lives. A clipboard that holds no text, or may not be read,
// leaves Qt's as it is.
void FetchClipboardText(QObject* context, std::function<void()> done);
