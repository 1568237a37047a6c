#include <QLocale>

#include "calc/number_text.h"

NumberFormat LoadNumberFormat() {
    NumberFormat format;
    // On Linux the system locale follows LC_ALL, LC_NUMERIC and LANG.
    const QString separator = QLocale::system().decimalPoint();
    format.DecimalSeparator = separator.size() == 1 ? separator.front().unicode() : u'.';
    return format;
}
