#pragma once
// The texts of the error boxes.

#include <QString>

// The box text of an error message: the message, with a full stop added when
// it is not empty and its last UTF-16 unit is above U+002E.
//   "'abc' is not a valid floating point value" -> "... value."
//   "Unknown picture file extension (.txt)" -> unchanged; "" -> ""
QString ErrorBoxText(const QString& message);

// The text of the box shown when the window cannot be built:
// "Exception <kind> in module <file> at <address>.\r\n<message><.>\r\n".
QString FatalErrorText(const QString& kind, const QString& module, quintptr address,
                       const QString& message);
