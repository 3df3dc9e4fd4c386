// The key decoder over any bytes a terminal may send, with an escape wait
// taken from the first byte: every call either
// reports that nothing is waiting (only when nothing is) or consumes at
// least one byte, gives back at most the one byte it read ahead, and a key
// it decodes is an ordinary character with its scan code or an extended key
// (character 0) with a scan code that is not 0; no byte is waited for
// longer than the escape wait.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_check.h"
#include "linux/key_decoder.h"

namespace {

using quil::fuzz::check;

class BytesSource final : public quil::host::KeyByteSource {
public:
    BytesSource(const uint8_t* data, size_t size, int escapeWait) : data_(data), size_(size), escapeWait_(escapeWait) {}
    bool nextByte(uint8_t& byte, int milliseconds) override {
        check(milliseconds >= 0 && milliseconds <= escapeWait_, "a wait longer than the escape wait");
        if (pushedBack_) {
            pushedBack_ = false;
            byte = data_[position_ - 1];
            return true;
        }
        if (position_ == size_) return false;
        byte = data_[position_++];
        return true;
    }
    void pushBack(uint8_t byte) override {
        check(!pushedBack_, "two bytes given back");
        check(position_ > 0 && data_[position_ - 1] == byte, "a byte given back that was not the last one read");
        pushedBack_ = true;
    }
    size_t consumed() const { return position_ - (pushedBack_ ? 1 : 0); }
    bool exhausted() const { return consumed() == size_; }

private:
    const uint8_t* data_;
    size_t size_;
    int escapeWait_;
    size_t position_ = 0;
    bool pushedBack_ = false;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using quil::host::KeyDecodeResult;
    if (size == 0) return 0;
    int escapeWait = data[0];
    BytesSource source(data + 1, size - 1, escapeWait);
    for (;;) {
        size_t before = source.consumed();
        bool wasExhausted = source.exhausted();
        quil::host::PcKey key{};
        KeyDecodeResult result = quil::host::decodeKey(source, key, escapeWait);
        if (result == KeyDecodeResult::Empty) {
            check(wasExhausted, "nothing waiting reported while bytes were waiting");
            return 0;
        }
        check(source.consumed() > before, "a key decoded from no bytes");
        if (result == KeyDecodeResult::Key && key.ascii == 0)
            check(key.scan != 0, "an extended key without a scan code");
    }
}
