#pragma once
// The device's total system memory, for the low-memory switch that keeps banners off small
// devices. The back end asks the OS; a test or the "memoryMegabytes" setting fixes the answer.
namespace bv {

class SystemMemory {
 public:
  virtual ~SystemMemory() = default;
  // Megabytes; 0 when the device cannot tell.
  virtual int totalMegabytes() const = 0;
};

class FixedSystemMemory final : public SystemMemory {
 public:
  explicit FixedSystemMemory(int megabytes) : megabytes_(megabytes) {}
  int totalMegabytes() const override { return megabytes_; }

 private:
  int megabytes_;
};

}  // namespace bv
