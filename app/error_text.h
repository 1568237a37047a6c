// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The texts of the error boxes.

#include <QString>
#include <exception>

// The box text of an error message: the message, with a full stop added when
// it is not empty and its last UTF-16 unit is above U+002E.
//   "'abc' is not a valid floating point value" -> "... value."
//   "Unknown picture file extension (.txt)" -> unchanged; "" -> ""
QString ErrorBoxText(const QString& message);

// The text of the box shown when the window cannot be built, a full stop
// added to a message that does not end in one. A code address means nothing
// to a user of this program, so its place holds zeros:
//   "EOutOfResources", "geometrie", "Not enough timers available"
//     -> "Exception EOutOfResources in module geometrie at 00000000.\r\n"
//        "Not enough timers available.\r\n"
QString FatalErrorText(const QString& kind, const QString& module, const QString& message);

// The kind and the message of the error being handled, as the boxes show them:
//   EConvertError "'x' is not a valid floating point value" -> that kind, that text
//   std::bad_alloc -> "EOutOfMemory", "Out of memory"
//   another std::exception -> "Exception", its what(); anything else ->
//   "Exception", "Unknown error"
struct ErrorDescription {
    QString kind;
    QString message;
};
ErrorDescription DescribeError(std::exception_ptr error);
