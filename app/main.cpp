// The program's entry point: start-up in its fixed order.
#include "app/application.h"
#include "calc/floating_point.h"
#include "calc/number_text.h"
#include "content/picture_formats.h"
#include "ui/credit_ticker.h"

int main(int argc, char** argv) {
    SetUpFloatingPoint();
    ProgramNumberFormat() = LoadNumberFormat();
    SeedRandom();
    TApplication application(argc, argv);
    RegisterJpegPictureFormats();
    application.MainFormOnTaskBar = true;
    return application.Start();
}
