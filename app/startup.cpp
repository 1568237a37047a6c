#include "app/startup.h"

#include "app/application.h"
#include "calc/floating_point.h"
#include "calc/number_text.h"
#include "content/picture_formats.h"
#include "ui/credit_ticker.h"

int RunProgram(int argc, char** argv, const std::function<void(TApplication&)>& beforeWindow) {
    SetUpFloatingPoint();
    // The program takes no command line and knows no start-up show request
    // on this platform: the window opens in its normal state.
    ProgramNumberFormat() = LoadNumberFormat();
    SeedRandom();
    TApplication application(argc, argv);
    RegisterJpegPictureFormats();
    application.MainFormOnTaskBar = true;
    if (beforeWindow) {
        beforeWindow(application);
    }
    return application.Start();
}
