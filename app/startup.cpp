// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/startup.h"

#include "app/application.h"
#include "app/on_screen_keyboard.h"
#include "app/screen_changes.h"
#include "app/user_locale.h"
#include "calc/floating_point.h"
#include "content/picture_formats.h"
#include "ui/credit_ticker.h"

// Number format, random seed and screen preparation come before the application object, picture
// formats and the caller's hook after it.
int RunProgram(int argc, char** argv, const std::function<void(TApplication&)>& beforeWindow) {
    SetUpFloatingPoint();
    // The program takes no command line.
    ProgramNumberFormat() = LoadNumberFormat();
    SeedRandom();
    PrepareOnScreenKeyboard();
    PrepareScreenScale();
    TApplication application(argc, argv);
    RegisterJpegPictureFormats();
    // The default argument is an empty function, and calling that would throw
    // std::bad_function_call.
    if (beforeWindow) {
        beforeWindow(application);
    }
    return application.Start();
}
