// ITK's FastMarchingImageFilter as a distance transform: every voxel that holds
// 1 is a trial point at 0, the speed is 1 everywhere, the spacing 1.
//   itk_fast_marching <volume.u8> d0 d1 d2 runs <distance.f64>
// Each timed run collects the trial points and runs the filter, as a caller
// does. Prints "seconds" (the median) and "peak_mb" (how far the resident
// memory rose during one more run, its output included, in MiB) and writes the
// last run's distances in the volume's order (d0 fastest).
#include <itkFastMarchingImageFilter.h>
#include <itkImage.h>
#include <itkMultiThreaderBase.h>

#include <cstdint>
#include <exception>

#include "bench_driver.hpp"

using Image = itk::Image<double, 3>;
using Filter = itk::FastMarchingImageFilter<Image, Image>;

static Image::Pointer FastMarching(const std::vector<std::uint8_t>& volume,
                                   const Image::SizeType& size) {
    auto trial = Filter::NodeContainer::New();
    trial->Initialize();
    Filter::NodeType node;
    node.SetValue(0.0);
    std::size_t p = 0, count = 0;
    for (itk::IndexValueType k = 0; k < itk::IndexValueType(size[2]); ++k)
        for (itk::IndexValueType j = 0; j < itk::IndexValueType(size[1]); ++j)
            for (itk::IndexValueType i = 0; i < itk::IndexValueType(size[0]); ++i, ++p)
                if (volume[p] == 1) {
                    node.SetIndex({{i, j, k}});
                    trial->InsertElement(count++, node);
                }
    auto filter = Filter::New();
    filter->SetTrialPoints(trial);
    filter->SetSpeedConstant(1.0);
    filter->SetOutputSize(size);
    filter->Update();
    return filter->GetOutput();
}

int main(int argc, char** argv) try {
    if (argc != 7)
        throw std::runtime_error("usage: itk_fast_marching volume.u8 d0 d1 d2 runs out.f64");
    // The plug-ins run on one thread; so does ITK here.
    itk::MultiThreaderBase::SetGlobalDefaultNumberOfThreads(1);
    Image::SizeType size;
    for (int axis = 0; axis < 3; ++axis) size[axis] = bench::Arg(argv, 2 + axis);
    const int runs = bench::Arg(argv, 5);
    const std::size_t n = size[0] * size[1] * size[2];
    const auto volume = bench::ReadRaw<std::uint8_t>(argv[1], n);

    Image::Pointer distance;
    bench::Print("seconds",
                 bench::MedianSeconds(runs, [&] { distance = FastMarching(volume, size); }));
    distance = nullptr;
    const double peak = bench::PeakResidentBytes([&] { distance = FastMarching(volume, size); });
    bench::Print("peak_mb", peak / (1 << 20));
    bench::WriteRaw(argv[6], distance->GetBufferPointer(), n);
    return 0;
} catch (const std::exception& e) {
    std::fprintf(stderr, "itk_fast_marching: %s\n", e.what());
    return 1;
}
