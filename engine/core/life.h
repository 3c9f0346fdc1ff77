#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

namespace engine {

/// Shared between an object (or component) and every reference to it. The
/// owner marks it dead when it goes; the block itself lives until the last
/// reference lets go, so a reference can always ask whether its target lives.
/// Single-threaded: the whole engine runs on one loop.
class LifeBlock {
 public:
  static LifeBlock* create() { return new LifeBlock(); }

  void retain() { ++refs_; }
  void release() {
    if (--refs_ == 0) destroy(this);
  }
  bool alive() const { return alive_; }
  void kill() { alive_ = false; }

 private:
  LifeBlock() = default;
  // Out of line on purpose: where several references to one block end
  // together, g++ 12 cannot follow the count through the inlined copies and
  // reports a use after free (an error under -Werror) in the caller's code.
  static void destroy(LifeBlock* block);
  std::uint32_t refs_ = 1;
  bool alive_ = true;
};

/// An owning handle on a LifeBlock, held by the object or component itself.
class Life {
 public:
  Life() : block_(LifeBlock::create()) {}
  ~Life() {
    block_->kill();
    block_->release();
  }
  Life(const Life&) = delete;
  Life& operator=(const Life&) = delete;

  LifeBlock* block() const { return block_; }
  bool alive() const { return block_->alive(); }
  void kill() { block_->kill(); }

 private:
  LifeBlock* block_;
};

/// A stored reference to an object or component. It reads as empty once its
/// target has been removed; it never dangles. Obtain the pointer with get()
/// and use it for the duration of a call only.
template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target, LifeBlock* life) : target_(target), life_(life) {
    if (life_) life_->retain();
  }
  Ref(const Ref& other) : Ref(other.target_, other.life_) {}
  Ref(Ref&& other) noexcept
      : target_(std::exchange(other.target_, nullptr)), life_(std::exchange(other.life_, nullptr)) {}
  template <typename U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.rawTarget(), other.rawLife()) {}
  ~Ref() {
    if (life_) life_->release();
  }
  Ref& operator=(const Ref& other) {
    if (this != &other) {
      Ref copy(other);
      swap(copy);
    }
    return *this;
  }
  Ref& operator=(Ref&& other) noexcept {
    Ref moved(std::move(other));
    swap(moved);
    return *this;
  }
  Ref& operator=(std::nullptr_t) {
    Ref empty;
    swap(empty);
    return *this;
  }

  T* get() const { return life_ && life_->alive() ? target_ : nullptr; }
  T* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& other) const { return get() == other.get(); }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }

  void swap(Ref& other) noexcept {
    std::swap(target_, other.target_);
    std::swap(life_, other.life_);
  }

  // For conversions between reference types only.
  T* rawTarget() const { return target_; }
  LifeBlock* rawLife() const { return life_; }

 private:
  T* target_ = nullptr;
  LifeBlock* life_ = nullptr;
};

}  // namespace engine
