// SPDX-License-Identifier: GPL-3.0-or-later
// Loading and first drawing of each content picture: our JPEG picture against
// Qt's own JPEG reader on the same file, both drawn into an image the size of
// the picture box. Ratios at the end: Qt's time / ours (goal: at least 1).
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <string>

#include "content/picture.h"
#include "content/picture_formats.h"
#include "ratio_reporter.h"

namespace {

const char* const kPictures[] = {"obd.jpg", "troj.jpg", "lich.jpg", "kruz.jpg"};

QImage BoxSurface() {
    QImage surface(273, 257, QImage::Format_ARGB32_Premultiplied);
    surface.fill(Qt::white);
    return surface;
}

void Ours(benchmark::State& state, const char* file) {
    QImage surface = BoxSurface();
    for (auto _ : state) {
        Picture picture;
        picture.LoadFromFile(QString::fromLatin1(file));
        QPainter painter(&surface);
        picture.Draw(painter, QPoint(0, 0));
    }
}

void QtReader(benchmark::State& state, const char* file) {
    QImage surface = BoxSurface();
    for (auto _ : state) {
        QImageReader reader(QString::fromLatin1(file));
        const QImage image = reader.read();
        if (image.isNull()) {
            state.SkipWithError("Qt cannot read the picture");
            return;
        }
        QPainter painter(&surface);
        painter.drawImage(QPoint(0, 0), image);
    }
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    RegisterJpegPictureFormats();
    for (const char* file : kPictures) {
        benchmark::RegisterBenchmark((std::string("Picture/ours/") + file).c_str(), Ours, file);
        benchmark::RegisterBenchmark((std::string("Picture/qt/") + file).c_str(), QtReader, file);
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nRatios (Qt's reader / ours):\n");
    for (const char* file : kPictures) {
        reporter.PrintRatio(std::string("Qt / ours, ") + file, std::string("Picture/qt/") + file,
                            std::string("Picture/ours/") + file, 1.0, false);
    }
    benchmark::Shutdown();
    return 0;
}
