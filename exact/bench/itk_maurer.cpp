// ITK's SignedMaurerDistanceMapImageFilter as an unsigned exact distance
// transform: the voxels that hold a nonzero value are the object (background
// value 0), distances use the image's spacing, are not squared, and are
// positive outside the object; inside it they are negative or 0, so the
// distance to the nearest object voxel is max(0, output).
//   itk_maurer <volume.u8> d0 d1 d2 s0 s1 s2 runs <distance.f64>
// Each timed run makes a filter and updates it on the image, which is built
// once from the file. Prints "seconds" (the median) and writes the last run's
// max(0, output) in the volume's order (d0 fastest).
#include <itkImage.h>
#include <itkImportImageFilter.h>
#include <itkMultiThreaderBase.h>
#include <itkSignedMaurerDistanceMapImageFilter.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <exception>

#include "bench_driver.hpp"

using Volume = itk::Image<std::uint8_t, 3>;
using Distance = itk::Image<double, 3>;
using Filter = itk::SignedMaurerDistanceMapImageFilter<Volume, Distance>;

int main(int argc, char** argv) try {
    if (argc != 10)
        throw std::runtime_error("usage: itk_maurer volume.u8 d0 d1 d2 s0 s1 s2 runs out.f64");
    // The plug-ins run on one thread; so does ITK here.
    itk::MultiThreaderBase::SetGlobalDefaultNumberOfThreads(1);
    Volume::SizeType size;
    Volume::SpacingType spacing;
    for (int axis = 0; axis < 3; ++axis) {
        size[axis] = bench::Arg(argv, 2 + axis);
        spacing[axis] = std::atof(argv[5 + axis]);
    }
    const int runs = bench::Arg(argv, 8);
    const std::size_t n = size[0] * size[1] * size[2];
    auto voxels = bench::ReadRaw<std::uint8_t>(argv[1], n);

    auto volume = Volume::New();
    volume->SetRegions(Volume::RegionType(size));
    volume->SetSpacing(spacing);
    volume->GetPixelContainer()->SetImportPointer(voxels.data(), n, false);

    Distance::Pointer distance;
    bench::Print("seconds", bench::MedianSeconds(runs, [&] {
                     distance = nullptr;
                     auto filter = Filter::New();
                     filter->SetInput(volume);
                     filter->SetBackgroundValue(0);
                     filter->SetUseImageSpacing(true);
                     filter->SetSquaredDistance(false);
                     filter->SetInsideIsPositive(false);
                     filter->SetNumberOfWorkUnits(1);
                     filter->Update();
                     distance = filter->GetOutput();
                 }));
    double* d = distance->GetBufferPointer();
    std::transform(d, d + n, d, [](double v) { return std::max(v, 0.0); });
    bench::WriteRaw(argv[9], d, n);
    return 0;
} catch (const std::exception& e) {
    std::fprintf(stderr, "itk_maurer: %s\n", e.what());
    return 1;
}
