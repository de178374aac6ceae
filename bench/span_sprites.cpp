// Draws N rotated, moving alpha sprites straight through the span path on one kernel, for counting
// instructions per sprite where timing means nothing (the aarch64 build under qemu; see README.md):
//   span_sprites KERNEL COUNT SIZE    (KERNEL: portable, sse2, avx2 or neon)
// Run it with COUNT 0 and COUNT N; the difference over N is the cost of one sprite.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/core/Types.h"
#include "engine/render/SpanRaster.h"

using namespace engine;

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: span_sprites KERNEL COUNT SIZE\n");
    return 2;
  }
  span::Kernel kernel = span::Kernel::Portable;
  bool known = false;
  for (span::Kernel k : span::allKernels())
    if (std::strcmp(argv[1], span::kernelName(k)) == 0) {
      kernel = k;
      known = span::kernelAvailable(k);
    }
  if (!known) {
    std::fprintf(stderr, "span_sprites: no kernel \"%s\" here\n", argv[1]);
    return 2;
  }
  span::setKernel(kernel);
  const int count = std::atoi(argv[2]), size = std::atoi(argv[3]);
  if (count < 0 || size < 2 || size > 512) {
    std::fprintf(stderr, "span_sprites: bad count or size\n");
    return 2;
  }
  constexpr int kW = 640, kH = 960;
  std::vector<uint32_t> frame(static_cast<size_t>(kW) * kH, 0xFF204060u);
  // A hard-edged disc with transparent corners, as in the Draw benchmarks.
  std::vector<uint32_t> disc(static_cast<size_t>(size) * size);
  const float c = size / 2.0f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float d = std::hypot(x + 0.5f - c, y + 0.5f - c) / c;
      const unsigned a = static_cast<unsigned>(std::fmin(std::fmax((1.0f - d) * c, 0.0f), 1.0f) * 255 + 0.5f);
      disc[static_cast<size_t>(y) * size + x] = (a << 24) | ((a * 230 / 255) << 16) | ((a * x * 255 / size / 255) << 8) | (a * 60 / 255);
    }
  // With the footprint map and, where the kernel reads one, the footprint table the compositor keeps for
  // such a picture.
  std::vector<uint8_t> footprints(disc.size());
  span::footprintMap(disc.data(), size, size, size, footprints.data());
  std::vector<uint32_t> table;
  if (span::kernelUsesFootprintTables()) {
    table.resize(span::footprintTableSize(size, size));
    span::footprintTable(disc.data(), size, size, size, table.data());
  }
  const span::Source src{disc.data(), size, size, size, footprints.data(), table.empty() ? nullptr : table.data()};
  for (int i = 0; i < count; ++i) {
    const float x = std::fmod(i * 97.31f, static_cast<float>(kW - size)) + size / 2.0f;
    const float y = std::fmod(i * 61.77f, static_cast<float>(kH - size)) + size / 2.0f;
    const Affine toDevice = Affine::translation(x, y) * Affine::rotation(degToRad(i * 13.0f + 7)) *
                            Affine::translation(-size / 2.0f, -size / 2.0f);
    const Rect r = toDevice.applyRect(Rect(0, 0, static_cast<float>(size), static_cast<float>(size)));
    const span::Box bounds = span::Box{static_cast<int>(std::floor(r.getMinX())), static_cast<int>(std::floor(r.getMinY())),
                                       static_cast<int>(std::ceil(r.getMaxX())), static_cast<int>(std::ceil(r.getMaxY()))}
                                 .intersect({0, 0, kW, kH});
    span::drawQuad({frame.data(), kW}, bounds, toDevice.inverse(), static_cast<float>(size), static_cast<float>(size), &src, 0,
                   span::Tint{}, span::Op::Over, BlendFunc::normal());
  }
  uint64_t sum = 0;
  for (uint32_t p : frame) sum += p;
  std::printf("%s %d sprites of %d: checksum %llu\n", span::kernelName(kernel), count, size, static_cast<unsigned long long>(sum));
  return 0;
}
