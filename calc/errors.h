// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one way the program signals a failure: an exception that carries the
// message the user will read. Every layer raises these; the error report of
// the application shows them.

#include <exception>
#include <string>
#include <string_view>

// Base of every failure. The message is UTF-16, as the window shows it;
// what() gives the same text in UTF-8.
class Exception : public std::exception {
  public:
    explicit Exception(std::u16string message);

    const std::u16string& Message() const noexcept { return message_; }
    const char* what() const noexcept override { return utf8_.c_str(); }

    // The kind of the failure, as the fatal start-up box names it.
    virtual const char* ClassName() const noexcept { return "Exception"; }

  private:
    std::u16string message_;
    std::string utf8_;
};

#define GEO_DECLARE_EXCEPTION(Name)                                       \
    class Name : public ::Exception {                                     \
      public:                                                             \
        using ::Exception::Exception;                                     \
        const char* ClassName() const noexcept override { return #Name; } \
    }

// A text that is not a number: "'abc' is not a valid floating point value".
GEO_DECLARE_EXCEPTION(EConvertError);
// A value too large for a 64-bit double: "Floating point overflow".
GEO_DECLARE_EXCEPTION(EOverflow);
// A NaN where a number is stored: "Invalid floating point operation".
GEO_DECLARE_EXCEPTION(EInvalidOp);
// Memory that cannot be had: "Out of memory". Raised for every std::bad_alloc
// (see OutOfMemory), so the user reads one text whatever ran out.
GEO_DECLARE_EXCEPTION(EOutOfMemory);

// The one error for memory that cannot be had.
EOutOfMemory OutOfMemory();
